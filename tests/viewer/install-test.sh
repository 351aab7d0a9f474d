#!/usr/bin/env bash
# `make install` into a scratch prefix: the program and its libraries side by side, the command
# in bin, the desktop entry, the icons, the AppStream description and the manual pages, an
# installed program that runs from there, the same under DESTDIR, and `make uninstall`.
#   install-test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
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
check "desktop entry has its Japanese name" grep -q '^Name\[ja\]=.' "$entry"
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    icon=$prefix/share/icons/hicolor/$size/apps/quib.png
    check "icon $size installed" test -f "$icon"
    [ -f "$icon" ] && check "icon $size is $size" test "$(png_size "$icon")" = "$size"
done
# The small pictures are the program's own icon, the large ones its design: the 256 pixel one
# brought down to 32 differs from the 32 pixel one in a sixth of its pixels (the design's smooth
# edges); a mirrored one would differ in nearly a third.
if command -v compare >/dev/null 2>&1 && [ -f "$prefix/share/icons/hicolor/256x256/apps/quib.png" ]; then
    convert "$prefix/share/icons/hicolor/256x256/apps/quib.png" -filter box -resize 32x32 "$prefix.small.png"
    ae=$(compare -metric AE -fuzz 25% "$prefix/share/icons/hicolor/32x32/apps/quib.png" "$prefix.small.png" null: 2>&1)
    rm -f "$prefix.small.png"
    check "the 256 pixel icon is the 32 pixel one's design (AE ${ae%% *} of 1024 pixels)" \
        test "${ae%% *}" -le 220
fi
metainfo=$prefix/share/metainfo/org.quib.Quib.metainfo.xml
check "AppStream metainfo installed" test -f "$metainfo"
check "  ...launching the desktop entry" grep -q '<launchable type="desktop-id">quib.desktop</launchable>' "$metainfo"
if command -v appstreamcli >/dev/null 2>&1; then
    check "  ...valid (appstreamcli validate)" sh -c "appstreamcli validate --no-net '$metainfo' >/dev/null 2>&1"
fi
version=$(sed -n 's/^project(Quib VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
for page in quib quib-headless; do
    man=$prefix/share/man/man1/$page.1
    check "manual page $page(1) installed" test -f "$man"
    if command -v man >/dev/null 2>&1; then
        check "  ...reads, with the options and the version" \
            sh -c "MANWIDTH=100 man -l '$man' 2>&1 | grep -q -- '--help' && grep -q 'Quib $version' '$man'"
    else
        check "  ...has the options and the version" \
            sh -c "grep -q '^\\.SH OPTIONS' '$man' && grep -q 'Quib $version' '$man'"
    fi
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

# `make uninstall` takes all of it away again, and DESTDIR stages the same files under a root.
make -s -C "$source_dir" uninstall BUILD="$build" >"$prefix.log" 2>&1 ||
    { echo "install: make uninstall failed:"; cat "$prefix.log"; failures=$((failures + 1)); }
left=$(find "$prefix" \( -type f -o -type l \) | sed "s|^$prefix/||" | sort | tr '\n' ' ')
check "make uninstall left no file behind${left:+ (left: $left)}" test -z "$left"
check "  ...nor the program's folder" test ! -e "$prefix/lib/quib"
stage=$(mktemp -d)
if DESTDIR="$stage" cmake --install "$build" --prefix /opt/quib >"$prefix.log" 2>&1; then
    check "DESTDIR: the files land under it" test -f "$stage/opt/quib/lib/quib/quib"
    check "  ...the desktop entry names the real place" grep -qx "Exec=/opt/quib/bin/quib" "$stage/opt/quib/share/applications/quib.desktop"
    check "  ...bin/quib points into lib/quib" test "$(readlink "$stage/opt/quib/bin/quib")" = ../lib/quib/quib
    make -s -C "$source_dir" uninstall BUILD="$build" DESTDIR="$stage" >"$prefix.log" 2>&1
    left=$(find "$stage" \( -type f -o -type l \) | sed "s|^$stage/||" | sort | tr '\n' ' ')
    check "  ...and make uninstall takes them away${left:+ (left: $left)}" test -z "$left"
else
    echo "install: DESTDIR install failed:"
    cat "$prefix.log"
    failures=$((failures + 1))
fi
rm -rf "$stage" "$prefix.log"
[ "$failures" -eq 0 ]
