#!/usr/bin/env bash
# build/quib under a real X server (Xvfb) with a window manager (openbox), driven the way a
# person would drive it, and held against build/quib-headless doing the same steps.
#
#   x11-test.sh BUILD_DIR SOURCE_DIR [CHECK...]
#
# Checks (all by default, in this order; QUIB_X11_CHECKS="..." also selects):
#   window  one X window titled "Quib" in the EWMH and the legacy properties, with 16 and 32 pixel
#           icons, resizable, the size the headless runner gives, and no debugger lines on stderr
#   frame   a first picture appears and matches the headless runner's first frame
#   keys    arrow, Page Up and digit taps move the camera as in the headless runner
#   resize  xdotool windowsize: the picture follows, matching a headless resize
#   drag    the window manager's corner grip dragged with the mouse: no capture meanwhile shows
#           the dialog face over the picture or black bands along the new edges
#   expose  another window passes over the viewer while it lacks the focus, and the About box
#           is moved about over it: what is uncovered is the last frame again
#   menu    the system menu opens as a popup on a right click (at the pointer), Shift+F10 and
#           Alt+Space, and Escape closes it
#   movesize  the menu's Move and Size by keyboard (the window manager's keyboard move): arrows
#           move and size the window, Enter keeps, Escape returns; the scene does not turn
#   about   Alt+Space and the mnemonic A open the About box, owned by the main window, its title
#           readable in WM_NAME
#   close   Alt+F4 (the window manager's close request) ends the program with exit code 0
# and then, each with a program of its own:
#   nowm    on an X server without a window manager: the windows get the keyboard, the menu opens
#           by right click, Shift+F10 and Alt+Space without taking it, the About box comes and
#           goes, Move and Size run the program's own loop, Escape quits
#   font    fontconfig without the IPA fonts: the main window and the menu keep their size
#   scale   QUIB_SCALE=2 (with QUIB_DEBUG_OUTPUT=1): the main window is 962 x 660, its pixels the
#           481 x 330 picture doubled, and a right click at a doubled place opens the menu there,
#           doubled; the debugger lines come out
#   dpi     Xft.dpi 192 gives the same doubled window, Xft.dpi 144 (1.5) the usual one
#
# Pictures are compared with ImageMagick (`compare -metric AE -fuzz 2%`, QUIB_X11_FUZZ): the
# count of pixels that differ by more than the fuzz must not exceed QUIB_X11_MAX_AE (default 0).
# Exit code: 0 all selected checks passed, 1 a check failed, 77 the X tools are missing and
# could not be installed (CTest reports a skip).
# Also: QUIB_X11_VERBOSE=1 times each stage, QUIB_X11_KEEP=1 keeps the screenshots and logs,
# QUIB_X11_TAP_GAP sets the pause between key taps (0.25 s), QUIB_X11_DEPTH=16 runs the X
# server (and the headless runner) at 16 bits per pixel instead of 24 (32).
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shift 2
quib=$build/quib
headless=$build/quib-headless
read -r -a checks <<<"${QUIB_X11_CHECKS:-${*:-window frame keys resize drag expose menu movesize about close nowm font scale dpi}}"
max_ae=${QUIB_X11_MAX_AE:-0}
tap_gap=${QUIB_X11_TAP_GAP:-0.25}  # seconds between taps: each lands in a tick of its own
depth=${QUIB_X11_DEPTH:-24}  # the X server's depth; the program works in 32 bits for 24, 16 for 16
headless_bpp=$([ "$depth" = 16 ] && echo 16 || echo 32)
# ImageMagick widens an X server's 5-bit channels to 8 bits otherwise than our PNG writer does
# (the raw pixels agree: compared with xwd), so 16 bits need a wider fuzz.
fuzz=${QUIB_X11_FUZZ:-$([ "$depth" = 16 ] && echo 5% || echo 2%)}

log() { echo "x11-test: $*"; }
start_ns=$(date +%s%N)
# QUIB_X11_VERBOSE=1: what happens when, in seconds since the start.
trace() {
    [ -n "${QUIB_X11_VERBOSE:-}" ] || return 0
    printf 'x11-test: %6.2f s  %s\n' "$(awk -v a="$(date +%s%N)" -v b="$start_ns" 'BEGIN { print (a - b) / 1e9 }')" "$*"
}

# --- tools ----------------------------------------------------------------------------------
tools=(Xvfb xdotool import compare convert identify openbox xprop xwininfo xlogo)
have_tools() {
    local t
    for t in "${tools[@]}"; do command -v "$t" >/dev/null 2>&1 || return 1; done
}
if ! have_tools; then
    bash "$source_dir/scripts/deps.sh" --desktop-test || true
    if ! have_tools; then
        log "skipped: the X test tools are missing (scripts/deps.sh --desktop-test installs them)"
        exit 77
    fi
fi
if [ ! -x "$quib" ]; then
    log "no $quib"
    exit 1
fi

# --- scratch, X server, window manager; all torn down on exit -------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/quib-x11.XXXXXX")
xvfb_pid="" wm_pid="" quib_pid="" bare_pid=""
cleanup() {
    local pid
    for pid in "$quib_pid" "$wm_pid" "$xvfb_pid" "$bare_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    if [ -n "${QUIB_X11_KEEP:-}" ]; then log "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 "1280x1024x$depth" -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb_pid=$!
display=""
for _ in $(seq 200); do
    read -r display <"$work/display" 2>/dev/null && [ -n "$display" ] && break
    sleep 0.05
done
if [ -z "$display" ]; then
    log "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
# A second one stays without a window manager.
Xvfb -displayfd 3 -screen 0 "1280x1024x$depth" -nolisten tcp -noreset \
    >"$work/xvfb-bare.log" 2>&1 3>"$work/display-bare" &
bare_pid=$!
bare_display=""
for _ in $(seq 200); do
    read -r bare_display <"$work/display-bare" 2>/dev/null && [ -n "$bare_display" ] && break
    sleep 0.05
done
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER QUIB_SCALE GDK_SCALE QUIB_DEBUG_OUTPUT

# openbox binds Alt+Space to its own window menu; the program's system menu needs the key.
sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$work/rc.xml"
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

# Leaks inside the X, SDL and D-Bus libraries are theirs, not ours (sanitizer builds).
export LSAN_OPTIONS="suppressions=$source_dir/tests/viewer/lsan-desktop.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# --- helpers --------------------------------------------------------------------------------
declare -A result detail
fail() { result[$1]=FAIL; detail[$1]=$2; }
pass() { result[$1]=PASS; detail[$1]=$2; }
selected() {
    local c
    for c in "${checks[@]}"; do [ "$c" = "$1" ] && return 0; done
    return 1
}
alive() { kill -0 "$quib_pid" 2>/dev/null; }

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds or SECONDS passed.
wait_for() {
    local deadline
    deadline=$(($(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1e9 }')))
    shift
    while :; do
        "$@" && return 0
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# windows_of_quib TITLE_PREFIX: the program's visible windows whose title starts so (xdotool
# matches titles regardless of case, so the message boxes' "quib" would pass for "Quib").
windows_of_quib() {
    local wid title
    for wid in $(xdotool search --all --onlyvisible --pid "$quib_pid" --name "^$1" 2>/dev/null); do
        title=$(xprop -id "$wid" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
        [[ "$title" == "$1"* ]] && echo "$wid"
    done
}
main_windows() { windows_of_quib Quib | while read -r w; do
    [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = '_NET_WM_NAME(UTF8_STRING) = "Quib"' ] && echo "$w"
done; }
find_main() { main_wid=$(main_windows | head -1); [ -n "$main_wid" ]; }
# A message box (caption "quib", the program's name) says something went wrong.
message_box_open() { [ -n "$(windows_of_quib quib)" ]; }

capture() {  # capture WID FILE: the client area (the program's own X window)
    timeout 10 import -window "$1" "$2" 2>/dev/null
}
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
colours_of() { identify -format '%k' "$1" 2>/dev/null; }

# same_picture A B: sets ae; true when sizes agree and at most max_ae pixels differ.
same_picture() {
    ae="size $(size_of "$1") vs $(size_of "$2")"
    [ "$(size_of "$1")" = "$(size_of "$2")" ] || return 1
    ae=$(compare -metric AE -fuzz "$fuzz" "$1" "$2" null: 2>&1 >/dev/null)
    ae=${ae%% *}
    [[ "$ae" =~ ^[0-9.e+]+$ ]] || return 1
    awk -v a="$ae" -v m="$max_ae" 'BEGIN { exit !(a <= m) }'
}

# pixels_of IMAGE COLOUR [CROP]: how many pixels (of the crop, WxH+X+Y) are exactly COLOUR.
pixels_of() {
    convert "$1" ${3:+-crop "$3" +repage} -alpha off -fill '#FF00FF' -opaque "$2" \
        -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# black_line IMAGE CROP columns|rows: true when one whole column (or row) of the crop is black.
black_line() {
    local w=${2%%x*} rest=${2#*x}
    local h=${rest%%+*} scale
    [ "$3" = columns ] && scale="${w}x1!" || scale="1x${h}!"
    [ "$(convert "$1" -crop "$2" +repage -alpha off -scale "$scale" -format '%[fx:minima == 0]' info: 2>/dev/null)" = 1 ]
}
# geometry WID: x y width height of a window on the screen.
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}
# frame_of WID: the window manager's frame around a client window (the client itself without one).
frame_of() {
    local parent
    parent=$(xwininfo -id "$1" -tree 2>/dev/null | awk '/Parent window id/ { print $4 }')
    if [ -n "$parent" ] && [ "$(xwininfo -id "$parent" 2>/dev/null | grep -c 'the root window')" = 0 ]; then
        echo "$parent"
    else
        echo "$1"
    fi
}
face='#D4D0C8'  # the dialog face

# The program's windows that are shown now, menus included.
shown_windows() { xdotool search --all --onlyvisible --pid "$quib_pid" --class quib 2>/dev/null | sort; }
# open_menu right-click|KEYS [X Y]: opens the program's menu; sets popup_wid (empty: none came).
open_menu() {
    local before
    before=$(shown_windows)
    popup_wid=""
    new_popup() {
        popup_wid=$(comm -13 <(echo "$before") <(shown_windows) | head -1)
        [ -n "$popup_wid" ]
    }
    if [ "$1" = right-click ]; then
        xdotool mousemove --window "$main_wid" "${2:-120}" "${3:-90}" click 3
    else
        xdotool key "$1"
    fi
    wait_for 3 new_popup
}
menu_gone() { ! xwininfo -id "$popup_wid" 2>/dev/null | grep -q IsViewable; }
# focus_main: gives the main window the keyboard (the window manager's way when there is one).
focus_main() {
    if [ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -c 'window id')" = 1 ] && [ -n "$wm_pid" ] &&
        [ "$DISPLAY" = ":$display" ]; then
        xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
    else
        xdotool windowfocus --sync "$main_wid" >/dev/null 2>&1
    fi
    sleep 0.3
}

# move_and_size MODE: the menu's Move and Size by keyboard on the main window; adds to why, sets
# moved_by and sized_by. MODE own: the program's own loop, whose steps are exactly 8 pixels;
# window-manager: the window manager's, whose steps are its own.
move_and_size() {
    local mode=$1 x0 y0 w0 h0 x1 y1 w1 h1 x y w h
    moved_by="" sized_by=""
    focus_main
    capture "$main_wid" "$work/m-before.png"
    read -r x0 y0 w0 h0 < <(geometry "$main_wid")
    choose() {  # choose LETTER: the menu by Shift+F10, then the item by its mnemonic
        if ! open_menu shift+F10; then
            why+="no menu for ($1); "
            return 1
        fi
        xdotool key "$1"
        wait_for 3 menu_gone
        sleep 0.3
    }
    steps_ok() {  # steps_ok DX DY: as the mode's steps should be for two right and one down
        if [ "$mode" = own ]; then [ "$1" = "$2" ]; else [ "$1" -gt 0 ]; fi
    }
    if choose m; then
        xdotool key Right Right Down
        sleep 0.4
        xdotool key Return
        sleep 0.4
        read -r x1 y1 w1 h1 < <(geometry "$main_wid")
        moved_by="Move: Right Right Down moved it by $((x1 - x0)),$((y1 - y0))"
        if [ "$mode" = own ]; then
            [ "$((x1 - x0)),$((y1 - y0))" = 16,8 ] || why+="$moved_by, not 16,8; "
        else
            [ $((x1 - x0)) -gt 0 ] && [ $((y1 - y0)) -gt 0 ] || why+="$moved_by; "
        fi
        [ "${w1}x$h1" = "${w0}x$h0" ] || why+="moving changed the size to ${w1}x$h1; "
        sleep 0.3
        capture "$main_wid" "$work/m-moved.png"
        same_picture "$work/m-moved.png" "$work/m-before.png" ||
            why+="the scene changed while moving (AE $ae): the arrows reached the viewer; "
    fi
    if choose m; then
        xdotool key Left Left Up
        sleep 0.4
        read -r x y _ _ < <(geometry "$main_wid")
        [ "$x,$y" != "$x1,$y1" ] || why+="Left Left Up did not move it; "
        xdotool key Escape
        sleep 0.4
        read -r x y _ _ < <(geometry "$main_wid")
        [ "$x,$y" = "$x1,$y1" ] || why+="Escape left it at $x,$y, not at $x1,$y1; "
    fi
    if choose s; then
        xdotool key Right Right Down Down
        sleep 0.4
        xdotool key Return
        sleep 0.5
        read -r x y w h < <(geometry "$main_wid")
        sized_by="Size: Right Right Down Down sized it by $((w - w1))x$((h - h1))"
        if [ "$mode" = own ]; then
            [ "$((w - w1))x$((h - h1))" = 8x8 ] || why+="$sized_by, not 8x8; "
        else
            [ $((w - w1)) -gt 0 ] && [ $((h - h1)) -gt 0 ] || why+="$sized_by; "
        fi
        [ "$x,$y" = "$x1,$y1" ] || why+="sizing by the right and bottom edges moved it; "
        w1=$w h1=$h
    fi
    if choose s; then
        xdotool key Left Left Up Up
        sleep 0.4
        read -r _ _ w h < <(geometry "$main_wid")
        [ "${w}x$h" != "${w1}x$h1" ] || why+="Left Left Up Up did not size it; "
        xdotool key Escape
        sleep 0.5
        read -r x y w h < <(geometry "$main_wid")
        [ "${w}x$h" = "${w1}x$h1" ] && [ "$x,$y" = "$x1,$y1" ] ||
            why+="Escape left it ${w}x$h at $x,$y, not ${w1}x$h1 at $x1,$y1; "
    fi
    alive || why+="the program ended; "
}

# launch NAME [VAR=VALUE...]: build/quib on $DISPLAY with those settings; sets quib_pid and
# main_wid (empty when no main window came within 10 s); its output in $work/NAME.out and .err.
launch() {
    local name=$1
    shift
    (cd "$work" && exec env "$@" "$quib") >"$work/$name.out" 2>"$work/$name.err" </dev/null &
    quib_pid=$!
    main_wid=""
    wait_for 10 find_main || return 1
    first_picture() { capture "$main_wid" "$work/$name-start.png" && [ "$(colours_of "$work/$name-start.png")" -gt 1 ]; }
    wait_for 6 first_picture
}
# finish: Escape in the main window ends the program; sets code (or kills it and sets it to
# "running").
finish() {
    code=running
    if alive; then
        focus_main
        xdotool key Escape
        ended() { ! alive; }
        if wait_for 5 ended; then
            wait "$quib_pid"
            code=$?
        else
            kill "$quib_pid" 2>/dev/null
            wait "$quib_pid" 2>/dev/null
        fi
    else
        wait "$quib_pid"
        code=$?
    fi
    quib_pid=""
}

# tap KEY: one press and release with nothing between, so it is one step of the camera.
tap() {
    xdotool key --delay 0 "$1"
    sleep "$tap_gap"
}

# The headless runner's key names for the xdotool keys used here.
headless_key() {
    case $1 in
    Left | Right | Up | Down) echo "${1^^}" ;;
    Prior | Next) echo "${1^^}" ;;
    [0-9]) echo "$1" ;;
    [a-z]) echo "${1^^}" ;;
    *) echo "$1" ;;
    esac
}

trace "X server and window manager up"
# --- the steps, once for the headless runner --------------------------------------------------
keys=(Left Left Up Prior Prior 2 Right)
resize_w=640 resize_h=480
headless_ok=0
if [ -x "$headless" ]; then
    {
        echo "frames 3"
        echo "capture-client $work/h-start.png"
        for k in "${keys[@]}"; do
            echo "key $(headless_key "$k") tap"
            echo "frames 1"
        done
        echo "frames 2"
        echo "capture-client $work/h-keys.png"
        echo "resize $resize_w $resize_h"
        echo "frames 3"
        echo "capture-client $work/h-resize.png"
        echo "close"
    } >"$work/headless.script"
    if (cd "$work" && "$headless" --screen "1280x1024x$headless_bpp" --script "$work/headless.script") \
        >"$work/headless.out" 2>&1; then
        headless_ok=1
    else
        log "the headless runner failed:"
        sed 's/^/  /' "$work/headless.out"
    fi
    # The About box on its own run: capture-active is a newer step of the runner.
    printf '%s\n' "frames 3" "syscommand 16" "capture-active $work/h-about.png" "key ESCAPE tap" \
        "frames 1" "close" >"$work/headless-about.script"
    (cd "$work" && "$headless" --screen "1280x1024x$headless_bpp" --script "$work/headless-about.script") \
        >"$work/headless-about.out" 2>&1 || rm -f "$work/h-about.png"
else
    log "no $headless: nothing to compare pictures with"
fi
headless_has() { [ "$headless_ok" = 1 ] && [ -s "$work/$1" ]; }

trace "headless runner done"
# --- and on the desktop ----------------------------------------------------------------------
(cd "$work" && exec "$quib") >"$work/quib.out" 2>"$work/quib.err" </dev/null &
quib_pid=$!
main_wid=""
if ! wait_for 10 find_main; then
    log "no window titled Quib appeared"
    sed 's/^/  stderr: /' "$work/quib.err"
    for c in "${checks[@]}"; do fail "$c" "no window"; done
else
    trace "main window found"
    xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1

    # A first picture: anything but one flat colour, once it stays put.
    first_frame() {
        capture "$main_wid" "$work/d-start.png" && [ "$(colours_of "$work/d-start.png")" -gt 1 ]
    }
    got_frame=0
    wait_for 6 first_frame && got_frame=1
    sleep 0.5
    capture "$main_wid" "$work/d-start.png"

    trace "first frame wait over"
    if selected window; then
        why=""
        name=$(xprop -id "$main_wid" _NET_WM_NAME 2>/dev/null)
        [[ "$name" == *'"Quib"'* ]] || why+="title is [$name]; "
        legacy=$(xprop -id "$main_wid" WM_NAME WM_ICON_NAME 2>/dev/null | tr '\n' ' ')
        [ "$legacy" = 'WM_NAME(STRING) = "Quib" WM_ICON_NAME(STRING) = "Quib" ' ] ||
            why+="legacy titles are [$legacy]; "
        icons=$(xprop -id "$main_wid" _NET_WM_ICON 2>/dev/null | grep -ao 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
        [ "$icons" = "Icon (32 x 32) Icon (16 x 16) " ] || why+="icons are [$icons]; "
        grep -q 'D3Z:' "$work/quib.err" && why+="debugger lines on stderr without QUIB_DEBUG_OUTPUT; "
        hints=$(xprop -id "$main_wid" WM_NORMAL_HINTS 2>/dev/null)
        if [[ "$hints" == *"program specified minimum size"* && "$hints" == *"program specified maximum size"* ]]; then
            min=$(sed -n 's/.*minimum size: \(.*\)/\1/p' <<<"$hints")
            max=$(sed -n 's/.*maximum size: \(.*\)/\1/p' <<<"$hints")
            [ "$min" = "$max" ] && why+="not resizable (min = max = $min); "
        fi
        [ "$(main_windows | wc -l)" -eq 1 ] || why+="more than one Quib window; "
        # SDL may swap the X window for a GL one behind our back; the id must stay.
        sleep 0.5
        find_main
        [ "$main_wid" = "$(main_windows | head -1)" ] || why+="the X window was replaced; "
        size=$(size_of "$work/d-start.png")
        if headless_has h-start.png; then
            [ "$size" = "$(size_of "$work/h-start.png")" ] ||
                why+="client $size, headless $(size_of "$work/h-start.png"); "
        fi
        message_box_open && why+="a message box is open (see the program's stderr); "
        if [ -z "$why" ]; then pass window "title Quib in _NET_WM_NAME and WM_NAME, 32 and 16 pixel icons, resizable, one X window, client $size, no debugger lines"
        else fail window "${why%; }"; fi
    fi

    trace "window checked"
    if selected frame; then
        if [ "$got_frame" != 1 ]; then
            fail frame "the client area stayed one flat colour: no picture"
        elif ! headless_has h-start.png; then
            fail frame "a picture appeared, but no headless capture to compare with"
        elif same_picture "$work/d-start.png" "$work/h-start.png"; then
            pass frame "first frame, AE $ae against headless"
        else
            fail frame "first frame differs from the headless one: AE $ae"
        fi
    fi

    trace "frame checked"
    if selected keys; then
        for k in "${keys[@]}"; do tap "$k"; done
        sleep 0.5
        capture "$main_wid" "$work/d-keys.png"
        if ! headless_has h-keys.png; then
            fail keys "no headless capture to compare with"
        elif same_picture "$work/d-keys.png" "$work/h-keys.png"; then
            keys_ae=$ae
            moved="the picture moved"
            same_picture "$work/d-keys.png" "$work/d-start.png" && moved="the picture did not move"
            pass keys "${keys[*]}: AE $keys_ae against headless ($moved)"
        else
            fail keys "after ${keys[*]}: AE $ae against headless"
        fi
    fi

    trace "keys checked"
    if selected resize; then
        xdotool windowsize "$main_wid" "$resize_w" "$resize_h"
        resized() {
            capture "$main_wid" "$work/d-resize.png" &&
                [ "$(size_of "$work/d-resize.png")" = "${resize_w}x${resize_h}" ]
        }
        if ! wait_for 5 resized; then
            fail resize "the client area is $(size_of "$work/d-resize.png"), not ${resize_w}x${resize_h}"
        else
            sleep 0.7
            capture "$main_wid" "$work/d-resize.png"
            if ! headless_has h-resize.png; then
                fail resize "resized to ${resize_w}x${resize_h}; no headless capture to compare with"
            elif same_picture "$work/d-resize.png" "$work/h-resize.png"; then
                pass resize "${resize_w}x${resize_h}, AE $ae against headless"
            else
                fail resize "${resize_w}x${resize_h}, AE $ae against headless"
            fi
        fi
    fi

    trace "resize checked"
    if selected drag; then
        xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
        sleep 0.5
        read -r _ _ start_w start_h < <(geometry "$main_wid")
        main_frame=$(frame_of "$main_wid")
        read -r fx fy fw fh < <(geometry "$main_frame")
        # The frame follows the client a moment later; until it does, part of the client is
        # outside it and a capture shows that part black, whatever the program drew.
        settled() {
            local cw ch w h
            read -r _ _ cw ch < <(geometry "$main_wid")
            read -r _ _ w h < <(geometry "$main_frame")
            [ $((w - cw)) = $((fw - start_w)) ] && [ $((h - ch)) = $((fh - start_h)) ]
        }
        why="" steps=12
        # The bottom-right corner of the frame is the window manager's grip for both edges.
        xdotool mousemove $((fx + fw - 2)) $((fy + fh - 2)) mousedown 1
        sleep 0.2
        for i in $(seq "$steps"); do
            xdotool mousemove_relative -- 12 9
            wait_for 1 settled
            capture "$main_wid" "$work/d-drag-$i.png"
            # A black band must not outlast the window manager's redraw of its frame: until
            # then the capture of a part outside the old frame is black whatever was drawn.
            read -r w h < <(identify -format '%w %h' "$work/d-drag-$i.png" 2>/dev/null)
            if [ -n "${w:-}" ] && { { [ "$w" -gt "$start_w" ] && black_line "$work/d-drag-$i.png" "$((w - start_w))x${h}+${start_w}+0" columns; } ||
                { [ "$h" -gt "$start_h" ] && black_line "$work/d-drag-$i.png" "${w}x$((h - start_h))+0+${start_h}" rows; }; }; then
                sleep 0.1
                capture "$main_wid" "$work/d-drag-$i.png"
            fi
        done
        xdotool mouseup 1
        for i in $(seq "$steps"); do
            shot=$work/d-drag-$i.png
            [ -s "$shot" ] || { why+="capture $i failed; "; continue; }
            read -r w h < <(identify -format '%w %h' "$shot")
            # Where the picture was before the drag it stays (the scene itself has a few
            # pixels of that exact grey): never the dialog face all over.
            grey=$(pixels_of "$shot" "$face" "${start_w}x${start_h}+0+0")
            [ "${grey:-0}" -le $((start_w * start_h / 100)) ] ||
                why+="capture $i ($w x $h): $grey pixels of dialog face over the picture; "
            if [ "$w" -gt "$start_w" ] && black_line "$shot" "$((w - start_w))x${h}+${start_w}+0" columns; then
                why+="capture $i ($w x $h): a black column along the right edge; "
            fi
            if [ "$h" -gt "$start_h" ] && black_line "$shot" "${w}x$((h - start_h))+0+${start_h}" rows; then
                why+="capture $i ($w x $h): a black row along the bottom edge; "
            fi
        done
        read -r _ _ end_w end_h < <(geometry "$main_wid")
        [ "$end_w" -gt "$start_w" ] && [ "$end_h" -gt "$start_h" ] ||
            why+="the window did not grow (${start_w}x$start_h to ${end_w}x$end_h); "
        if [ -z "$why" ]; then pass drag "$steps captures while dragging ${start_w}x$start_h to ${end_w}x$end_h: picture or face, never black or all face"
        else fail drag "${why%; }"; fi
    fi

    trace "drag checked"
    if selected expose; then
        why=""
        xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
        sleep 0.5
        read -r mx my mw mh < <(geometry "$main_wid")
        capture "$main_wid" "$work/x-last.png"  # the last frame, as long as nothing is pressed
        # Another program's window takes the focus over the viewer and is dragged across it.
        xlogo -geometry "200x150+$((mx + 20))+$((my + 20))" >/dev/null 2>&1 &
        logo_pid=$!
        find_logo() { logo_wid=$(xdotool search --onlyvisible --class xlogo 2>/dev/null | head -1); [ -n "$logo_wid" ]; }
        logo_wid=""
        if ! wait_for 5 find_logo; then
            why+="no xlogo window; "
        else
            xdotool windowactivate --sync "$logo_wid" >/dev/null 2>&1
            sleep 0.3
            [ "$(xdotool getwindowfocus)" != "$main_wid" ] || why+="the viewer kept the focus; "
            for x in 80 160 240 320 $((mx + mw + 40)); do
                xdotool windowmove "$logo_wid" "$x" "$((my + 40))"
                sleep 0.1
            done
            sleep 0.5
            capture "$main_wid" "$work/x-uncovered.png"
            same_picture "$work/x-uncovered.png" "$work/x-last.png" ||
                why+="uncovered without the focus: AE $ae against the last frame; "
        fi
        kill "$logo_pid" 2>/dev/null
        wait "$logo_pid" 2>/dev/null
        # The About box opens over the viewer and is moved across it: no frames are drawn
        # meanwhile, and what it uncovers must be the last frame again.
        xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
        sleep 0.5
        capture "$main_wid" "$work/x-last.png"
        # The mnemonic only once the menu is there: before, it would reach the viewer.
        open_menu alt+space || why+="no menu after Alt+Space; "
        xdotool key a
        find_about() { about_wid=$(windows_of_quib Sorvel | head -1); [ -n "$about_wid" ]; }
        about_wid=""
        if ! wait_for 3 find_about; then
            why+="no About box; "
        else
            about_frame=$(frame_of "$about_wid")
            for x in 0 90 180 60; do
                xdotool windowmove "$about_frame" "$((mx + x))" "$((my + x / 2))"
                sleep 0.15
            done
            sleep 0.4
            read -r ax ay aw ah < <(geometry "$about_frame")
            import -window root "$work/x-root.png"
            # The main window's client area from the screen, the About box blacked out in both.
            mask="rectangle $((ax - mx)),$((ay - my)) $((ax - mx + aw - 1)),$((ay - my + ah - 1))"
            convert "$work/x-root.png" -crop "${mw}x${mh}+${mx}+${my}" +repage -fill black -draw "$mask" "$work/x-under-about.png"
            convert "$work/x-last.png" -fill black -draw "$mask" "$work/x-last-masked.png"
            same_picture "$work/x-under-about.png" "$work/x-last-masked.png" ||
                why+="beside the About box: AE $ae against the last frame; "
            xdotool key Escape
            gone() { ! find_about; }
            wait_for 3 gone || why+="Escape left the About box open; "
        fi
        if [ -z "$why" ]; then pass expose "uncovered by another program's window and by the About box: the last frame, AE 0"
        else fail expose "${why%; }"; fi
    fi

    trace "expose checked"
    if selected menu; then
        # The program's windows that are shown now, menus included.
        shown_windows() { xdotool search --all --onlyvisible --pid "$quib_pid" --class quib 2>/dev/null | sort; }
        before=$(shown_windows)
        new_window() {
            popup_wid=$(comm -13 <(echo "$before") <(shown_windows) | head -1)
            [ -n "$popup_wid" ]
        }
        popup_at() {  # the popup's top-left corner on the screen
            xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x "," y }'
        }
        why="" opened=""
        for trigger in right-click shift+F10 alt+space; do
            xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
            sleep 0.2
            popup_wid=""
            if [ "$trigger" = right-click ]; then
                xdotool mousemove --window "$main_wid" 120 90 click 3
                pointer=$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s%s", sep, $2; sep = "," }')
            else
                xdotool key "$trigger"
            fi
            if ! wait_for 3 new_window; then
                why+="no menu after $trigger; "
                continue
            fi
            xwininfo -id "$popup_wid" | grep -q 'Override Redirect State: yes' ||
                why+="the menu after $trigger is managed by the window manager; "
            if [ "$trigger" = right-click ] && [ "$(popup_at "$popup_wid")" != "$pointer" ]; then
                why+="the right-click menu is at $(popup_at "$popup_wid"), the pointer at $pointer; "
            fi
            opened+="$trigger "
            if [ "$trigger" = right-click ]; then
                read -r _ _ menu_w menu_h < <(geometry "$popup_wid")
                capture "$popup_wid" "$work/d-menu.png"
            fi
            xdotool key Escape
            closed() { [ "$(shown_windows)" = "$before" ]; }
            wait_for 3 closed || why+="Escape left the menu after $trigger open; "
        done
        alive || why+="the program ended; "
        if [ -z "$why" ]; then pass menu "opened by ${opened% } as a popup, closed by Escape"
        else fail menu "${why%; }"; fi
    fi
    trace "menu checked"
    if selected movesize; then
        why=""
        move_and_size window-manager
        if [ -z "$why" ]; then pass movesize "by the window manager: $moved_by, $sized_by; Escape returned, the scene did not turn"
        else fail movesize "${why%; }"; fi
    fi
    trace "movesize checked"
    if selected about; then
        xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
        sleep 0.2
        menu_after=""
        open_menu alt+space || menu_after=" (no menu came after Alt+Space)"
        xdotool key a
        find_about() { about_wid=$(windows_of_quib Sorvel | head -1); [ -n "$about_wid" ]; }
        about_wid=""
        if ! wait_for 3 find_about; then
            fail about "no About box after Alt+Space, A$menu_after"
        else
            why=""
            transient=$(xprop -id "$about_wid" WM_TRANSIENT_FOR 2>/dev/null)
            [[ "$transient" == *"$(printf '0x%x' "$main_wid")"* ]] || why+="not owned by the main window ($transient); "
            legacy=$(LC_ALL=C.UTF-8 xprop -id "$about_wid" WM_NAME 2>/dev/null)
            [ "$legacy" = 'WM_NAME(COMPOUND_TEXT) = "Sorvelのﾊﾞｰｼﾞｮﾝ情報"' ] ||
                why+="WM_NAME reads [$legacy]; "
            type=$(xprop -id "$about_wid" _NET_WM_WINDOW_TYPE 2>/dev/null)
            [[ "$type" == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || why+="not a dialog to the window manager ($type); "
            sleep 0.5
            capture "$about_wid" "$work/d-about.png"
            about_size=$(size_of "$work/d-about.png")
            [ "$(colours_of "$work/d-about.png")" -gt 1 ] || why+="the About box is one flat colour; "
            about_ae="not compared: the headless runner has no capture-active step"
            if headless_has h-about.png; then
                if same_picture "$work/d-about.png" "$work/h-about.png"; then
                    about_ae="AE $ae against headless"
                else
                    why+="differs from the headless About box ($ae); "
                fi
            fi
            xdotool key Escape
            gone() { ! find_about; }
            wait_for 3 gone || why+="Escape did not close it; "
            alive || why+="the program ended with the About box; "
            if [ -z "$why" ]; then pass about "About box $about_size, owned by the main window, $about_ae, closed by Escape"
            else fail about "${why%; }"; fi
        fi
    fi

    trace "about checked"
    if selected close; then
        xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
        sleep 0.2
        xdotool key alt+F4
        ended() { ! alive; }
        if wait_for 5 ended; then
            wait "$quib_pid"
            code=$?
            quib_pid=""
            if [ "$code" -eq 0 ]; then pass close "Alt+F4 ended the program, exit code 0"
            else fail close "Alt+F4 ended the program with exit code $code"; fi
        else
            fail close "the program still runs 5 s after Alt+F4"
        fi
    fi
fi

trace "close checked"
# --- each of the rest with a program of its own ---------------------------------------------
if selected nowm; then
    DISPLAY=":$bare_display"
    why=""
    if ! launch nowm; then
        why+="no main window with a first picture; "
    else
        [ "$(xdotool getwindowfocus)" = "$main_wid" ] || why+="the main window did not get the keyboard; "
        for trigger in right-click shift+F10 alt+space; do
            if ! open_menu "$trigger"; then
                why+="no menu after $trigger; "
                continue
            fi
            sleep 0.3
            menu_gone && why+="the menu after $trigger closed by itself; "
            [ "$(xdotool getwindowfocus)" = "$main_wid" ] || why+="the menu after $trigger took the keyboard; "
            xdotool key Escape
            wait_for 3 menu_gone || why+="Escape left the menu after $trigger open; "
            sleep 0.2
        done
        [ "$(xdotool getwindowfocus)" = "$main_wid" ] || why+="the keyboard left the main window after the menus; "
        if open_menu alt+space; then
            xdotool key a
            find_about() { about_wid=$(windows_of_quib Sorvel | head -1); [ -n "$about_wid" ]; }
            about_wid=""
            if wait_for 3 find_about; then
                sleep 0.3
                [ "$(xdotool getwindowfocus)" = "$about_wid" ] || why+="the About box did not get the keyboard; "
                xdotool key Escape
                gone() { ! find_about; }
                wait_for 3 gone || why+="Escape did not close the About box; "
                sleep 0.3
                [ "$(xdotool getwindowfocus)" = "$main_wid" ] || why+="the keyboard did not come back from the About box; "
            else
                why+="no About box; "
            fi
        fi
        move_and_size own
        nowm_moves="$moved_by, $sized_by"
    fi
    finish
    [ "$code" = 0 ] || why+="Escape ended the program with $code; "
    if [ -z "$why" ]; then pass nowm "the keyboard follows the windows, menus by right click, Shift+F10 and Alt+Space, About and back; own loop: $nowm_moves; Escape returned; Escape quit (0)"
    else fail nowm "${why%; }"; fi
    DISPLAY=":$display"
fi

trace "nowm checked"
if selected font; then
    why=""
    cat >"$work/no-ipa.conf" <<CONF
<?xml version="1.0"?>
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>
    <pattern><patelt name="family"><string>IPAPGothic</string></patelt></pattern>
    <pattern><patelt name="family"><string>IPAGothic</string></patelt></pattern>
  </rejectfont></selectfont>
  <cachedir>$work/fontconfig-cache</cachedir>
</fontconfig>
CONF
    if ! launch font FONTCONFIG_FILE="$work/no-ipa.conf"; then
        why+="no main window with a first picture; "
    else
        read -r _ _ w h < <(geometry "$main_wid")
        near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }
        near "$w" 481 && near "$h" 330 || why+="the main window is ${w}x$h; "
        grep -q 'no installed font has Japanese glyphs' "$work/font.err" || why+="no warning about the missing font; "
        focus_main
        if open_menu shift+F10; then
            read -r _ _ mw mh < <(geometry "$popup_wid")
            [ -z "${menu_h:-}" ] || { near "$mw" "$menu_w" && near "$mh" "$menu_h"; } ||
                why+="the menu is ${mw}x$mh, usually ${menu_w}x$menu_h; "
            xdotool key Escape
            wait_for 3 menu_gone
        else
            why+="no menu; "
        fi
    fi
    finish
    if [ -z "$why" ]; then pass font "without the IPA fonts: main window ${w}x$h, menu ${mw:-?}x${mh:-?} (usually ${menu_w:-?}x${menu_h:-?})"
    else fail font "${why%; }"; fi
fi

trace "font checked"
# doubled IMAGE SMALL: the picture is SMALL with every pixel a 2 x 2 block.
doubled() {
    convert "$1" -sample 50% "$work/half.png" && convert "$work/half.png" -sample 200% "$work/again.png" &&
        same_picture "$work/half.png" "$2" && same_picture "$1" "$work/again.png"
}
# scaled_run NAME WHY_PREFIX SETTINGS...: the program at a scale of 2 must show the usual first
# picture doubled, its menu at a doubled place doubled; sets why.
scaled_run() {
    local name=$1
    shift
    if ! launch "$name" "$@"; then
        why+="no main window with a first picture; "
        return
    fi
    focus_main
    sleep 0.5
    read -r _ _ w h < <(geometry "$main_wid")
    [ "${w}x$h" = 962x660 ] || why+="the main window is ${w}x$h, not 962x660; "
    capture "$main_wid" "$work/$name-start.png"
    if [ -s "$work/d-start.png" ]; then
        doubled "$work/$name-start.png" "$work/d-start.png" || why+="not the usual first picture doubled (AE $ae); "
    fi
    if open_menu right-click 240 180; then
        pointer=$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s%s", sep, $2; sep = " " }')
        read -r px py pw ph < <(geometry "$popup_wid")
        [ "$px $py" = "$pointer" ] || why+="the menu opened at $px,$py, the pointer is at ${pointer/ /,}; "
        [ -z "${menu_w:-}" ] || [ "${pw}x$ph" = "$((menu_w * 2))x$((menu_h * 2))" ] ||
            why+="the menu is ${pw}x$ph, not twice ${menu_w}x$menu_h; "
        if [ -s "$work/d-menu.png" ]; then
            capture "$popup_wid" "$work/$name-menu.png"
            doubled "$work/$name-menu.png" "$work/d-menu.png" || why+="not the usual menu doubled (AE $ae); "
        fi
        xdotool key Escape
        wait_for 3 menu_gone || why+="Escape left the menu open; "
    else
        why+="no menu after a right click; "
    fi
    finish
    [ "$code" = 0 ] || why+="Escape ended the program with $code; "
}

if selected scale; then
    why=""
    scaled_run scale QUIB_SCALE=2 QUIB_DEBUG_OUTPUT=1
    grep -q '^D3Z:' "$work/scale.err" || why+="no debugger lines with QUIB_DEBUG_OUTPUT=1; "
    if [ -z "$why" ]; then pass scale "QUIB_SCALE=2: 962x660, the first picture and the menu doubled, the menu at the pointer; debugger lines on stderr"
    else fail scale "${why%; }"; fi
fi

trace "scale checked"
if selected dpi; then
    why=""
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
    scaled_run dpi192 -u QUIB_SCALE -u GDK_SCALE
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	144"
    if launch dpi144 -u QUIB_SCALE -u GDK_SCALE; then
        read -r _ _ w h < <(geometry "$main_wid")
        [ "${w}x$h" = 481x330 ] || why+="at Xft.dpi 144 the main window is ${w}x$h, not 481x330; "
    else
        why+="no main window at Xft.dpi 144; "
    fi
    finish
    xprop -root -remove RESOURCE_MANAGER
    if [ -z "$why" ]; then pass dpi "Xft.dpi 192: 962x660, picture and menu doubled; Xft.dpi 144: 481x330"
    else fail dpi "${why%; }"; fi
fi

trace "dpi checked"
# --- report ---------------------------------------------------------------------------------
status=0
for c in "${checks[@]}"; do
    printf 'x11-test: %-6s %s  %s\n' "$c" "${result[$c]:-FAIL}" "${detail[$c]:-not run}"
    [ "${result[$c]:-FAIL}" = PASS ] || status=1
done
if [ "$status" -ne 0 ] && [ -s "$work/quib.err" ]; then
    log "the program's stderr:"
    head -40 "$work/quib.err" | sed 's/^/  /'
fi
exit "$status"
