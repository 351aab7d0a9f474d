#!/bin/bash
# Makes the reference pictures of the window drawing again, from the headless viewer:
#
#   make-references.sh HEADLESS
#
# Run it on purpose only (make ui-references), after a change that is meant to change the
# pictures, and look at every picture before committing it.
set -eu
headless=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# NAME SCRIPT [VARIABLE=VALUE ...]: the script writes NAME.png
while read -r name script env; do
    [ -z "$name" ] && continue
    echo "ui reference: $name.png"
    rm -f "$name.png"
    env $env "$headless" --script "$here/scripts/$script" >/dev/null 2>errors.txt || true
    if [ ! -f "$name.png" ]; then
        grep -v '^D3Z:' errors.txt >&2 || true
        echo "make-references.sh: $script wrote no $name.png" >&2
        exit 1
    fi
    cp "$name.png" "$here/reference/$name.png"
done <<'LIST'
about about.txt
sysmenu sysmenu.txt
messagebox messagebox.txt QUIB_DDRAW_FAIL=CreateSurface:1:0x8876017C
LIST
