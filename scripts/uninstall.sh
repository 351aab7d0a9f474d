#!/usr/bin/env bash
# uninstall.sh MANIFEST: removes what `make install` put in place, as its install manifest lists
# it, under $DESTDIR when the install was staged there, then the program's own folder lib/quib
# once it is empty.
set -euo pipefail
manifest=$1
if [ ! -f "$manifest" ]; then
  echo "uninstall: no $manifest: nothing was installed from this build" >&2
  exit 1
fi
folders=()
root=${DESTDIR:-}
while IFS= read -r listed || [ -n "$listed" ]; do  # the last line has no newline
  [ -n "$listed" ] || continue
  path=$root$listed
  if [ -e "$path" ] || [ -L "$path" ]; then
    rm -f -- "$path"
    echo "uninstall: removed $path"
  fi
  case $path in */lib/quib/*) folders+=("$(dirname "$path")") ;; esac
done <"$manifest"
for folder in "${folders[@]}"; do
  rmdir -- "$folder" 2>/dev/null && echo "uninstall: removed $folder/" || true
done
