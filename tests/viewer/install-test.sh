#!/usr/bin/env bash
# `make install` into a scratch prefix: the program and its libraries side by side, the command
# in bin, the desktop entry and the icons, and an installed program that runs from there.
#   install-test.sh BUILD_DIR
set -u
build=$1
# Leaks inside the X, SDL and D-Bus libraries are theirs, not ours (sanitizer builds).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-desktop.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0

check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "install: $what: ok"
    else
        echo "install: $what: FAILED"
        failures=$((failures + 1))
    fi
}

# PNG width and height from the IHDR chunk.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    echo "install: cmake --install failed:"
    cat "$prefix.log"
    rm -f "$prefix.log"
    exit 1
fi
rm -f "$prefix.log"

lib=$prefix/lib/quib
for f in quib libquib_platform.so libddraw.so libd3drm.so; do
    check "lib/quib/$f installed" test -f "$lib/$f"
done
check "bin/quib points into lib/quib" test "$(readlink "$prefix/bin/quib")" = ../lib/quib/quib
check "bin/quib runs the installed program" test "$(readlink -f "$prefix/bin/quib")" = "$(readlink -f "$lib/quib")"
check "the program looks for its libraries beside itself" \
    sh -c "readelf -d '$lib/quib' | grep -q 'R.*PATH.*\[\\\$ORIGIN\]'"
check "the installed program links the installed platform library" \
    sh -c "ldd '$lib/quib' | grep libquib_platform.so | grep -q '$lib/libquib_platform.so'"

entry=$prefix/share/applications/quib.desktop
check "desktop entry installed" test -f "$entry"
check "desktop entry runs bin/quib" grep -qx "Exec=$prefix/bin/quib" "$entry"
check "desktop entry names the icon" grep -qx "Icon=quib" "$entry"
check "desktop entry is an application called Quib" \
    sh -c "grep -qx 'Type=Application' '$entry' && grep -qx 'Name=Quib' '$entry'"
for size in 16x16 32x32; do
    icon=$prefix/share/icons/hicolor/$size/apps/quib.png
    check "icon $size installed" test -f "$icon"
    [ -f "$icon" ] && check "icon $size is $size" test "$(png_size "$icon")" = "$size"
done

# Without a display the installed program points to the installed headless runner.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$prefix/bin/quib" 2>&1 </dev/null)
code=$?
check "installed program starts and refuses to run without a display" test "$code" -eq 1
check "  ...naming $prefix/bin/quib-headless" test "$out" = \
    "quib: no display found (DISPLAY and WAYLAND_DISPLAY are unset); $prefix/bin/quib-headless runs without one"
if [ -e "$prefix/bin/quib-headless" ]; then
    check "the installed headless runner runs" sh -c "'$prefix/bin/quib-headless' >/dev/null 2>&1 </dev/null"
fi
[ "$failures" -eq 0 ]
