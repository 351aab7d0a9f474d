#!/usr/bin/env bash
# build/quib on a real X server (Xvfb) under openbox, icewm, xfwm4 and no window manager, one
# after another on the same server, then on weston (its X11 backend inside that Xvfb), natively
# through SDL's Wayland driver and through Xwayland; driven the way a person would drive it and
# held against build/quib-headless doing the same steps.
#
#   x11-test.sh BUILD_DIR SOURCE_DIR [SETUP...]
#
# Set-ups (all by default, in this order; QUIB_X11_SETUPS="..." also selects):
#   openbox icewm xfwm4 nowm   a program of its own under each, through these phases:
#     start     one window titled Quib (EWMH and legacy titles, 16 and 32 pixel icons,
#               resizable), the headless runner's size and first picture, no debugger lines
#     keys      arrow, Page Up and digit taps move the camera as in the headless runner
#     resize    sized from outside, the picture follows as a headless resize does
#     menu      right-click opens the menu at the pointer, Shift+F10 at the client area's corner
#               (where the window really is), Alt+Space where the window manager leaves it free;
#               an override-redirect popup; Escape closes it
#     about     the menu's A opens the About box, owned by the main window, as the headless runner
#               draws it; Escape closes it and the keyboard comes back to the main window
#     movesize  Move and Size, picked by arrows and by mnemonic: the window manager's keyboard
#               move (without one the program's own loop, steps of 8) moves and sizes by arrows,
#               Enter keeps, Escape returns; the camera does not move, not even while the S
#               that picked Size is held
#     drag      the window manager's corner grip dragged (with one): no black bands, no dialog
#               face over the picture
#     maximize  maximised and restored three times from the menu: back at exactly its place
#     minimize  minimised from the menu and restored by the window manager: its size and place,
#               and the picture comes back (without one the window stays as it is)
#     expose    another program's window passes over it: what it uncovers is the last frame
#     escape    Escape ends the program with exit code 0 (the time until it is gone is shown)
#   once, without a window manager:
#     font      fontconfig without the IPA fonts: the main window and the menu keep their size
#     scale     QUIB_SCALE=2: the window and its menu doubled, the menu where the pointer is
#     dpi       Xft.dpi 192 doubles too, Xft.dpi 144 (1.5) does not
#     lost      the X server ending ends the program with exit code 1 and a line on stderr
#   wayland    weston, SDL's Wayland driver: the first picture, a key, the menu at the pointer,
#              the About box, Escape; then the compositor ending ends the program (exit code 1)
#   xwayland   weston's Xwayland: the menu at the window's real place and at the pointer, the
#              About box, Escape
#
# Pictures are compared with ImageMagick (`compare -metric AE -fuzz 2%`, QUIB_X11_FUZZ): the
# count of pixels that differ by more than the fuzz must not exceed QUIB_X11_MAX_AE (default 0).
# Exit code: 0 all selected set-ups passed, 1 a phase failed, 77 the tools are missing and could
# not be installed (CTest reports a skip). QUIB_X11_VERBOSE=1 times each phase, QUIB_X11_KEEP=1
# keeps the screenshots and logs, QUIB_X11_DEPTH=16 runs the X server (and the headless runner)
# at 16 bits per pixel.
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shift 2
quib=$build/quib
headless=$build/quib-headless
read -r -a setups <<<"${QUIB_X11_SETUPS:-${*:-openbox icewm xfwm4 nowm once wayland xwayland}}"
max_ae=${QUIB_X11_MAX_AE:-0}
depth=${QUIB_X11_DEPTH:-24}
headless_bpp=$([ "$depth" = 16 ] && echo 16 || echo 32)
# ImageMagick widens an X server's 5-bit channels otherwise than our PNG writer does.
fuzz=${QUIB_X11_FUZZ:-$([ "$depth" = 16 ] && echo 5% || echo 2%)}

log() { echo "x11-test: $*"; }
start_ns=$(date +%s%N)
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
trace() { [ -z "${QUIB_X11_VERBOSE:-}" ] || printf 'x11-test: %6.2f s  %s\n' "$(awk -v t="$(ms_since "$start_ns")" 'BEGIN { print t / 1000 }')" "$*"; }
selected() {
    local s
    for s in "${setups[@]}"; do [ "$s" = "$1" ] && return 0; done
    return 1
}

# --- tools ----------------------------------------------------------------------------------
tools=(Xvfb xdotool import compare convert identify xprop xwininfo xlogo wmctrl openbox icewm xfwm4
    dbus-run-session weston Xwayland)
have_tools() {
    local t
    for t in "${tools[@]}"; do command -v "$t" >/dev/null 2>&1 || return 1; done
}
if ! have_tools; then
    bash "$source_dir/scripts/deps.sh" --desktop-test || true
    if ! have_tools; then
        log "skipped: the desktop test tools are missing (scripts/deps.sh --desktop-test installs them)"
        exit 77
    fi
fi
[ -x "$quib" ] || { log "no $quib"; exit 1; }

# --- scratch, the X server; everything torn down on exit ------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/quib-x11.XXXXXX")
xvfb_pid="" wm_pid="" quib_pid="" logo_pid="" weston_pid="" lost_pid=""
cleanup() {
    local pid
    for pid in "$quib_pid" "$logo_pid" "$wm_pid" "$weston_pid" "$lost_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    if [ -n "${QUIB_X11_KEEP:-}" ]; then log "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# start_xvfb FILE: an X server on a free display; sets started_pid and started_display.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "1280x1024x$depth" -nolisten tcp -noreset \
        >"$work/$1.log" 2>&1 3>"$work/$1.display" &
    started_pid=$! started_display=""
    local _
    for _ in $(seq 200); do
        read -r started_display <"$work/$1.display" 2>/dev/null && [ -n "$started_display" ] && return 0
        sleep 0.05
    done
    return 1
}
if ! start_xvfb xvfb; then
    log "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
xvfb_pid=$started_pid
screen_display=":$started_display"
export DISPLAY=$screen_display
unset WAYLAND_DISPLAY SDL_VIDEODRIVER QUIB_SCALE GDK_SCALE QUIB_DEBUG_OUTPUT
# Leaks inside the X, Wayland, SDL, D-Bus and font libraries are theirs (sanitizer builds).
export LSAN_OPTIONS="suppressions=$source_dir/tests/viewer/lsan-desktop.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# GTK window managers would start the accessibility bus otherwise.
export NO_AT_BRIDGE=1

# --- results --------------------------------------------------------------------------------
declare -A result detail
order=()
note() {  # note SETUP PHASE WHY DETAIL: passes when WHY is empty
    order+=("$1 $2")
    if [ -z "$3" ]; then result["$1 $2"]=PASS detail["$1 $2"]=$4
    else result["$1 $2"]=FAIL detail["$1 $2"]=${3%; }; fi
}

# --- helpers --------------------------------------------------------------------------------
alive() { [ -n "$quib_pid" ] && kill -0 "$quib_pid" 2>/dev/null; }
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
# The program's visible windows whose title starts so (xdotool matches titles regardless of
# case, so the message boxes' "quib" would pass for "Quib").
windows_of_quib() {
    local wid title
    for wid in $(xdotool search --all --onlyvisible --pid "$quib_pid" --name "^$1" 2>/dev/null); do
        title=$(xprop -id "$wid" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
        [[ "$title" == "$1"* ]] && echo "$wid"
    done
}
main_windows() {
    windows_of_quib Quib | while read -r w; do
        [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = '_NET_WM_NAME(UTF8_STRING) = "Quib"' ] && echo "$w"
    done
}
find_main() { main_wid=$(main_windows | head -1); [ -n "$main_wid" ]; }
find_about() { about_wid=$(windows_of_quib Sorvel | head -1); [ -n "$about_wid" ]; }
about_gone() { ! find_about; }

capture() { timeout 10 import -window "$1" "$2" 2>/dev/null; }  # the client area of window $1
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
colours_of() { identify -format '%k' "$1" 2>/dev/null; }
# same_picture A B: sets ae; true when the sizes agree and at most max_ae pixels differ.
same_picture() {
    ae="size $(size_of "$1") vs $(size_of "$2")"
    [ "$(size_of "$1")" = "$(size_of "$2")" ] || return 1
    ae=$(compare -metric AE -fuzz "$fuzz" "$1" "$2" null: 2>&1 >/dev/null)
    ae=${ae%% *}
    [[ "$ae" =~ ^[0-9.e+]+$ ]] || return 1
    awk -v a="$ae" -v m="$max_ae" 'BEGIN { exit !(a <= m) }'
}
# shows WID FILE REFERENCE: the window's client area, captured until it matches (6 s at most:
# a sanitizer build on a busy machine takes that long to rebuild its renderer).
shows() {
    local wid=$1 file=$2 reference=$3
    matches() { capture "$wid" "$file" && same_picture "$file" "$reference"; }
    wait_for 6 matches
}
pixels_of() {  # pixels_of IMAGE COLOUR [CROP]: how many pixels (of the crop) are exactly COLOUR
    convert "$1" ${3:+-crop "$3" +repage} -alpha off -fill '#FF00FF' -opaque "$2" \
        -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
black_line() {  # black_line IMAGE CROP columns|rows: one whole column (row) of the crop is black
    local w=${2%%x*} rest=${2#*x}
    local h=${rest%%+*} scale
    [ "$3" = columns ] && scale="${w}x1!" || scale="1x${h}!"
    [ "$(convert "$1" -crop "$2" +repage -alpha off -scale "$scale" -format '%[fx:minima == 0]' info: 2>/dev/null)" = 1 ]
}
geometry() {  # geometry WID: x y width height of a window on the screen
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
frame_of() {  # the window manager's frame around a client window (the client itself without one)
    local at=$1 parent
    while parent=$(xwininfo -id "$at" -tree 2>/dev/null | awk '/Parent window id/ { print $4 }') &&
        [ -n "$parent" ] && [ "$(xwininfo -id "$parent" 2>/dev/null | grep -c 'the root window')" = 0 ]; do
        at=$parent
    done
    echo "$at"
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
menu_gone() { ! mapped "$popup_wid"; }
has_wm() { [ -n "$wm" ]; }
# focus_main: gives the main window the keyboard (the window manager's way when there is one).
focus_main() {
    if has_wm; then
        xdotool windowactivate --sync "$main_wid" >/dev/null 2>&1
    else
        xdotool windowfocus --sync "$main_wid" >/dev/null 2>&1
    fi
    has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_wid" ]; }
    wait_for 2 has_focus
}
# tap KEY: one press and release, then a moment for a frame to take it.
tap() {
    xdotool key --delay 0 "$1"
    sleep "${QUIB_X11_TAP_GAP:-0.15}"
}
# still_scene: two captures a moment apart come out the same, within 6 s (the program may still
# be drawing the sizes a window manager just went through): nothing moves the camera. The scene
# is in them (a camera gone off into the void shows one colour, still or not).
still_scene() {
    two_alike() {
        capture "$main_wid" "$work/still-a.png" && sleep 0.3 && capture "$main_wid" "$work/still-b.png" &&
            same_picture "$work/still-a.png" "$work/still-b.png"
    }
    wait_for 6 two_alike || return 1
    ae="the same, but all one colour"
    [ "$(colours_of "$work/still-b.png")" -gt 1 ]
}

# launch NAME [VAR=VALUE...]: build/quib with those settings; sets quib_pid and main_wid (empty
# when no main window with a first picture came); its output in $work/NAME.out and .err.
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
# finish: Escape in the main window ends the program; sets code ("running": it had to be
# killed) and escape_ms, the time from Escape to the process's end.
finish() {
    code=running escape_ms=""
    if alive; then
        focus_main
        local t0
        t0=$(date +%s%N)
        xdotool key Escape
        local deadline=$(($(date +%s%N) + 5000000000))
        while alive && [ "$(date +%s%N)" -lt "$deadline" ]; do
            # A process that is gone but not yet waited for is a zombie.
            [ "$(awk '{ print $3 }' "/proc/$quib_pid/stat" 2>/dev/null)" = Z ] && break
            sleep 0.002
        done
        escape_ms=$(ms_since "$t0")
        if alive && [ "$(awk '{ print $3 }' "/proc/$quib_pid/stat" 2>/dev/null)" != Z ]; then
            kill "$quib_pid" 2>/dev/null
            wait "$quib_pid" 2>/dev/null
        else
            wait "$quib_pid"
            code=$?
        fi
    else
        wait "$quib_pid"
        code=$?
    fi
    quib_pid=""
}

# escape_ends SETUP DISPLAY: Escape, sent through DISPLAY, ends the program with exit code 0
# within 5 s; noted as SETUP's escape check (the compositor's sessions, which finish cannot focus).
escape_ends() {
    local why="" t0
    t0=$(date +%s%N)
    DISPLAY=$2 xdotool key Escape
    ended() { ! alive || [ "$(awk '{ print $3 }' "/proc/$quib_pid/stat" 2>/dev/null)" = Z ]; }
    escape_ms=""
    if wait_for 5 ended; then
        escape_ms=$(ms_since "$t0")
        wait "$quib_pid"
        code=$?
        [ "$code" = 0 ] || why+="exit code $code; "
        escape_times+="$1 ${escape_ms}ms, "
    else
        why+="still running 5 s after Escape; "
        kill "$quib_pid"
    fi
    quib_pid=""
    note "$1" escape "$why" "exit code 0, gone ${escape_ms:-?} ms after Escape"
}

# --- the headless runner's pictures ---------------------------------------------------------
# Key taps in an order where no key follows itself, so that each lands in a tick of its own.
keys=(Left Up Left Prior 2 Prior Right)
headless_key() {
    case $1 in
    Left | Right | Up | Down | Prior | Next) echo "${1^^}" ;;
    *) echo "${1^^}" ;;
    esac
}
resize_w=640 resize_h=480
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
    echo "syscommand 16"
    echo "capture-active $work/h-about.png"
    echo "key ESCAPE tap"
    echo "frames 1"
    echo "close"
} >"$work/headless.script"
if ! (cd "$work" && "$headless" --screen "1280x1024x$headless_bpp" --script "$work/headless.script") \
    >"$work/headless.out" 2>&1; then
    log "the headless runner failed:"
    sed 's/^/  /' "$work/headless.out"
    exit 1
fi
trace "headless pictures"

# --- window managers ------------------------------------------------------------------------
wm=""
wm_running() { [ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -c 'window id')" = 1 ]; }
start_wm() {
    wm=$1
    case $wm in
    openbox)
        # openbox binds Alt+Space to its own window menu; the program's menu needs the key.
        sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$work/rc.xml"
        openbox --config-file "$work/rc.xml" >"$work/$wm.log" 2>&1 &
        wm_pid=$!
        ;;
    icewm)
        icewm >"$work/$wm.log" 2>&1 &
        wm_pid=$!
        ;;
    xfwm4)
        # xfwm4 reads its settings over D-Bus: a session bus of its own.
        dbus-run-session -- sh -c "echo \$\$ >'$work/xfwm4.pid'; exec xfwm4 --compositor=off --sm-client-disable" \
            >"$work/$wm.log" 2>&1 &
        wait_for 5 test -s "$work/xfwm4.pid"
        wm_pid=$(cat "$work/xfwm4.pid")
        ;;
    esac
    wait_for 10 wm_running
}
stop_wm() {
    [ -n "$wm_pid" ] || return 0
    kill "$wm_pid" 2>/dev/null
    wm_gone() { ! kill -0 "$wm_pid" 2>/dev/null; }
    wait_for 5 wm_gone
    wait "$wm_pid" 2>/dev/null
    wm_pid="" wm=""
    # The next one must not find the last one's check window.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
}

# --- the phases -----------------------------------------------------------------------------
phase_start() {
    local why="" name legacy icons hints min max size
    name=$(xprop -id "$main_wid" _NET_WM_NAME 2>/dev/null)
    [[ "$name" == *'"Quib"'* ]] || why+="title is [$name]; "
    legacy=$(xprop -id "$main_wid" WM_NAME WM_ICON_NAME 2>/dev/null | tr '\n' ' ')
    [ "$legacy" = 'WM_NAME(STRING) = "Quib" WM_ICON_NAME(STRING) = "Quib" ' ] || why+="legacy titles are [$legacy]; "
    icons=$(xprop -id "$main_wid" _NET_WM_ICON 2>/dev/null | grep -ao 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    [ "$icons" = "Icon (32 x 32) Icon (16 x 16) " ] || why+="icons are [$icons]; "
    hints=$(xprop -id "$main_wid" WM_NORMAL_HINTS 2>/dev/null)
    if [[ "$hints" == *"program specified minimum size"* && "$hints" == *"program specified maximum size"* ]]; then
        min=$(sed -n 's/.*minimum size: \(.*\)/\1/p' <<<"$hints")
        max=$(sed -n 's/.*maximum size: \(.*\)/\1/p' <<<"$hints")
        [ "$min" = "$max" ] && why+="not resizable (min = max = $min); "
    fi
    [ "$(main_windows | wc -l)" -eq 1 ] || why+="more than one Quib window; "
    grep -q 'D3Z:' "$work/$setup.err" && why+="debugger lines on stderr without QUIB_DEBUG_OUTPUT; "
    shows "$main_wid" "$work/$setup-start.png" "$work/h-start.png" || why+="first picture: AE $ae against headless; "
    size=$(size_of "$work/$setup-start.png")
    note "$setup" start "$why" "client $size, titles, icons, resizable; first picture AE ${ae:-?} against headless"
}

phase_keys() {
    local why="" k
    focus_main || why+="the main window did not get the keyboard; "
    for k in "${keys[@]}"; do tap "$k"; done
    shows "$main_wid" "$work/$setup-keys.png" "$work/h-keys.png" || why+="after ${keys[*]}: AE $ae against headless; "
    note "$setup" keys "$why" "${keys[*]}: AE ${ae:-?} against headless"
}

phase_resize() {
    local why=""
    xdotool windowsize "$main_wid" "$resize_w" "$resize_h"
    shows "$main_wid" "$work/$setup-resize.png" "$work/h-resize.png" ||
        why+="client $(size_of "$work/$setup-resize.png"), AE $ae against headless ${resize_w}x$resize_h; "
    note "$setup" resize "$why" "${resize_w}x$resize_h, AE ${ae:-?} against headless"
}

phase_menu() {
    local why="" opened="" trigger pointer at mx my
    local triggers=(right-click shift+F10)
    # icewm and xfwm4 keep Alt+Space for their own window menu.
    [ "$setup" = openbox ] || [ "$setup" = nowm ] && triggers+=(alt+space)
    for trigger in "${triggers[@]}"; do
        focus_main
        if ! open_menu "$trigger"; then
            why+="no menu after $trigger; "
            continue
        fi
        opened+="$trigger "
        xwininfo -id "$popup_wid" | grep -q 'Override Redirect State: yes' ||
            why+="the menu after $trigger is managed by the window manager; "
        read -r at_x at_y _ _ < <(geometry "$popup_wid")
        if [ "$trigger" = right-click ]; then
            pointer=$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s%s", sep, $2; sep = "," }')
            [ "$at_x,$at_y" = "$pointer" ] || why+="the right-click menu is at $at_x,$at_y, the pointer at $pointer; "
            capture "$popup_wid" "$work/$setup-menu.png"
            [ -s "$work/menu.png" ] || cp "$work/$setup-menu.png" "$work/menu.png"
        else
            read -r mx my _ _ < <(geometry "$main_wid")
            [ "$at_x,$at_y" = "$mx,$my" ] || why+="the menu after $trigger is at $at_x,$at_y, the client area at $mx,$my; "
        fi
        [ "$(xdotool getwindowfocus)" = "$main_wid" ] || why+="the menu after $trigger took the keyboard; "
        xdotool key Escape
        wait_for 3 menu_gone || why+="Escape left the menu after $trigger open; "
    done
    alive || why+="the program ended; "
    note "$setup" menu "$why" "opened by ${opened% } as a popup at the pointer or the client corner, closed by Escape"
}

phase_about() {
    local why="" transient legacy type
    focus_main
    open_menu shift+F10 || why+="no menu; "
    xdotool key a
    about_wid=""
    if ! wait_for 3 find_about; then
        note "$setup" about "${why}no About box after the menu's A" ""
        return
    fi
    transient=$(xprop -id "$about_wid" WM_TRANSIENT_FOR 2>/dev/null)
    [[ "$transient" == *"$(printf '0x%x' "$main_wid")"* ]] || why+="not owned by the main window ($transient); "
    legacy=$(LC_ALL=C.UTF-8 xprop -id "$about_wid" WM_NAME 2>/dev/null)
    [ "$legacy" = 'WM_NAME(COMPOUND_TEXT) = "Sorvelのﾊﾞｰｼﾞｮﾝ情報"' ] || why+="WM_NAME reads [$legacy]; "
    type=$(xprop -id "$about_wid" _NET_WM_WINDOW_TYPE 2>/dev/null)
    [[ "$type" == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || why+="not a dialog to the window manager ($type); "
    shows "$about_wid" "$work/$setup-about.png" "$work/h-about.png" || why+="AE $ae against the headless About box; "
    xdotool key Escape
    wait_for 3 about_gone || why+="Escape did not close it; "
    back() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_wid" ]; }
    # Without a window manager the program gives the keyboard back itself.
    has_wm || wait_for 2 back || why+="the keyboard did not come back from the About box; "
    alive || why+="the program ended; "
    note "$setup" about "$why" "owned by the main window, a dialog, AE ${ae:-?} against headless, closed by Escape"
}

# choose HOW: picks the menu's Move (m) or Size (s) by its mnemonic, or by arrows (the first Down
# selects Restore, greyed but selectable as on the platform the program was written for).
choose() {
    # The pointer away from where the menu opens, or the item under it is the one chosen.
    xdotool mousemove 1270 1010
    if ! open_menu shift+F10; then
        why+="no menu for $1; "
        return 1
    fi
    case $1 in
    m | s) xdotool key "$1" ;;
    held-s) xdotool keydown s ;;  # and held until the caller lets it go
    arrows-m) xdotool key Down Down Return ;;
    arrows-s) xdotool key Down Down Down Return ;;
    esac
    wait_for 3 menu_gone
    # A window manager's keyboard move begins when it has read the program's request: keys
    # sent before go to the program.
    if has_wm; then sleep 0.3; fi
}
phase_movesize() {
    local why="" own x0 y0 w0 h0 x1 y1 w1 h1 x y w h moved=? sized=?
    has_wm && own=0 || own=1
    gone_to() {  # gone_to X Y W H: the window is at that place with that size
        local gx gy gw gh
        read -r gx gy gw gh < <(geometry "$main_wid")
        [ "$gx $gy $gw $gh" = "$1 $2 $3 $4" ]
    }
    differs_from() {  # the window is no longer at X Y W H
        ! gone_to "$@"
    }
    focus_main
    read -r x0 y0 w0 h0 < <(geometry "$main_wid")
    # Move by arrows: Right Right Down, Enter keeps.
    if choose arrows-m; then
        xdotool key Right Right Down
        wait_for 2 differs_from "$x0" "$y0" "$w0" "$h0"
        xdotool key Return
        sleep 0.3
        read -r x1 y1 w1 h1 < <(geometry "$main_wid")
        moved="$((x1 - x0)),$((y1 - y0))"
        if [ "$own" = 1 ]; then [ "$moved" = 16,8 ] || why+="Move by Right Right Down: $moved, not 16,8; "
        else [ $((x1 - x0)) -gt 0 ] && [ $((y1 - y0)) -gt 0 ] || why+="Move by Right Right Down: $moved; "; fi
        [ "${w1}x$h1" = "${w0}x$h0" ] || why+="moving changed the size to ${w1}x$h1; "
    fi
    # Move by mnemonic: Left Left Up, Escape returns.
    if choose m; then
        xdotool key Left Left Up
        wait_for 2 differs_from "$x1" "$y1" "$w1" "$h1" || why+="Left Left Up did not move it; "
        xdotool key Escape
        wait_for 2 gone_to "$x1" "$y1" "$w1" "$h1" || why+="Escape left it at $(geometry "$main_wid"), not at $x1 $y1; "
    fi
    # Size by mnemonic with the S held throughout (a camera key too): Right Right Down Down,
    # Escape returns, and the picture is the one before: the S never moved the camera.
    focus_main
    still_scene || why+="the scene does not settle before Size (AE $ae); "
    cp "$work/still-b.png" "$work/$setup-before-size.png"
    if choose held-s; then
        xdotool key Right Right Down Down
        wait_for 2 differs_from "$x1" "$y1" "$w1" "$h1" || why+="Right Right Down Down did not size it; "
        xdotool key Escape
        wait_for 2 gone_to "$x1" "$y1" "$w1" "$h1" || why+="Escape left it $(geometry "$main_wid"), not $x1 $y1 ${w1}x$h1; "
        focus_main
        shows "$main_wid" "$work/$setup-held-s.png" "$work/$setup-before-size.png" ||
            why+="the S that picked Size, held, moved the camera (AE $ae); "
    fi
    xdotool keyup s
    # Size by arrows: Right Right Down Down, Enter keeps.
    if choose arrows-s; then
        xdotool key Right Right Down Down
        wait_for 2 differs_from "$x1" "$y1" "$w1" "$h1" || why+="Right Right Down Down did not size it; "
        xdotool key Return
        sleep 0.3
        read -r x y w h < <(geometry "$main_wid")
        sized="$((w - w1))x$((h - h1))"
        if [ "$own" = 1 ]; then [ "$sized" = 8x8 ] || why+="Size by Right Right Down Down: $sized, not 8x8; "
        else [ $((w - w1)) -gt 0 ] && [ $((h - h1)) -gt 0 ] || why+="Size by Right Right Down Down: $sized; "; fi
        [ "$x,$y" = "$x1,$y1" ] || why+="sizing by the right and bottom edges moved it; "
    fi
    focus_main
    still_scene || why+="the scene moves after Move and Size (AE $ae); "
    alive || why+="the program ended; "
    note "$setup" movesize "$why" "$([ "$own" = 1 ] && echo "own loop" || echo "the window manager's"): moved $moved, sized $sized by arrows and mnemonics; Escape returned; the camera stayed"
}

phase_drag() {
    local why="" start_w start_h main_frame fx fy fw fh steps=8 i shot w h grey end_w end_h
    if ! has_wm; then
        note "$setup" drag "" "no frame to drag without a window manager"
        return
    fi
    focus_main
    read -r _ _ start_w start_h < <(geometry "$main_wid")
    main_frame=$(frame_of "$main_wid")
    read -r fx fy fw fh < <(geometry "$main_frame")
    # The frame follows the client a moment later; until it does, part of the client is outside
    # it and a capture shows that part black, whatever the program drew.
    settled() {
        local cw ch fw2 fh2
        read -r _ _ cw ch < <(geometry "$main_wid")
        read -r _ _ fw2 fh2 < <(geometry "$main_frame")
        [ $((fw2 - cw)) = $((fw - start_w)) ] && [ $((fh2 - ch)) = $((fh - start_h)) ]
    }
    # The bottom-right corner of the frame is the window manager's grip for both edges. A (a
    # camera key; the arrows would size the window) is held as the drag begins and let go of
    # during it: once the window manager has the keyboard (from the first motion on), the
    # program has no key held.
    xdotool keydown a
    xdotool mousemove $((fx + fw - 2)) $((fy + fh - 2)) mousedown 1
    sleep 0.2
    for i in $(seq "$steps"); do
        if [ "$i" = 2 ]; then
            still_scene || why+="the camera moves while the window manager has the keyboard, A held since before (AE $ae); "
            xdotool keyup a
        fi
        xdotool mousemove_relative -- 12 9
        wait_for 1 settled
        shot=$work/$setup-drag-$i.png
        capture "$main_wid" "$shot"
        read -r w h < <(identify -format '%w %h' "$shot" 2>/dev/null)
        # A black band must not outlast the window manager's redraw of its frame.
        if [ -n "${w:-}" ] && { { [ "$w" -gt "$start_w" ] && black_line "$shot" "$((w - start_w))x${h}+${start_w}+0" columns; } ||
            { [ "$h" -gt "$start_h" ] && black_line "$shot" "${w}x$((h - start_h))+0+${start_h}" rows; }; }; then
            sleep 0.1
            capture "$main_wid" "$shot"
        fi
    done
    xdotool mouseup 1
    for i in $(seq "$steps"); do
        shot=$work/$setup-drag-$i.png
        [ -s "$shot" ] || { why+="capture $i failed; "; continue; }
        read -r w h < <(identify -format '%w %h' "$shot")
        # Where the picture was before the drag it stays (the scene itself has a few pixels of
        # that exact grey): never the dialog face all over.
        grey=$(pixels_of "$shot" "$face" "${start_w}x${start_h}+0+0")
        [ "${grey:-0}" -le $((start_w * start_h / 100)) ] || why+="capture $i ($w x $h): $grey pixels of dialog face over the picture; "
        if [ "$w" -gt "$start_w" ] && black_line "$shot" "$((w - start_w))x${h}+${start_w}+0" columns; then
            why+="capture $i ($w x $h): a black column along the right edge; "
        fi
        if [ "$h" -gt "$start_h" ] && black_line "$shot" "${w}x$((h - start_h))+0+${start_h}" rows; then
            why+="capture $i ($w x $h): a black row along the bottom edge; "
        fi
    done
    read -r _ _ end_w end_h < <(geometry "$main_wid")
    [ "$end_w" -gt "$start_w" ] && [ "$end_h" -gt "$start_h" ] || why+="the window did not grow (${start_w}x$start_h to ${end_w}x$end_h); "
    focus_main
    still_scene || why+="the camera goes on moving after A was let go of during the drag (AE $ae); "
    note "$setup" drag "$why" "$steps captures while dragging ${start_w}x$start_h to ${end_w}x$end_h: picture or face, never black or all face; A let go of meanwhile"
}

phase_maximize() {
    local why="" cycle x0 y0 w0 h0 big=""
    read -r x0 y0 w0 h0 < <(geometry "$main_wid")
    at_start() { [ "$(geometry "$main_wid")" = "$x0 $y0 $w0 $h0" ]; }
    grown() { read -r _ _ mw mh < <(geometry "$main_wid"); [ "$mw" -gt "$w0" ] && [ "$mh" -gt "$h0" ]; }
    xdotool mousemove 1270 1010
    for cycle in 1 2 3; do
        focus_main
        open_menu shift+F10 || { why+="no menu in cycle $cycle; "; break; }
        xdotool key x
        wait_for 3 grown || { why+="Maximize did not grow it in cycle $cycle; "; break; }
        big=$(geometry "$main_wid")
        focus_main
        open_menu shift+F10 || { why+="no menu in cycle $cycle; "; break; }
        xdotool key r
        wait_for 3 at_start || { why+="cycle $cycle: restored to $(geometry "$main_wid"), not $x0 $y0 $w0 $h0; "; break; }
    done
    alive || why+="the program ended; "
    note "$setup" maximize "$why" "three times from the menu: maximised to ${big:-?}, back at exactly $x0,$y0 ${w0}x$h0"
}

phase_minimize() {
    local why="" x0 y0 w0 h0 how
    focus_main
    read -r x0 y0 w0 h0 < <(geometry "$main_wid")
    # The picture before, once the program has drawn the last size it was given.
    still_scene || why+="the scene does not settle before Minimize (AE $ae); "
    cp "$work/still-b.png" "$work/$setup-before-min.png"
    xdotool mousemove 1270 1010
    open_menu shift+F10 || why+="no menu; "
    xdotool key n
    unmapped() { ! mapped "$main_wid"; }
    if has_wm; then
        wait_for 3 unmapped || why+="Minimize left it on the screen; "
        wmctrl -i -a "$main_wid"
        how="restored by the window manager"
    else
        sleep 0.5  # nobody keeps a minimised window: it must simply stay
        how="without a window manager it stays"
    fi
    back() { mapped "$main_wid" && [ "$(geometry "$main_wid")" = "$x0 $y0 $w0 $h0" ]; }
    wait_for 3 back || why+="back as $(geometry "$main_wid"), not $x0 $y0 $w0 $h0; "
    # The picture is there, and frames come again: a key changes it.
    shows "$main_wid" "$work/$setup-after-min.png" "$work/$setup-before-min.png" || why+="not the picture it had (AE $ae); "
    focus_main
    tap 1
    changed() { capture "$main_wid" "$work/$setup-after-key.png" && ! same_picture "$work/$setup-after-key.png" "$work/$setup-before-min.png"; }
    wait_for 6 changed || why+="a key changes nothing afterwards: no frames; "
    alive || why+="the program ended; "
    note "$setup" minimize "$why" "minimised from the menu, $how: ${w0}x$h0 at $x0,$y0, drawing again"
}

phase_expose() {
    local why="" mx my mw mh x logo_wid=""
    focus_main
    read -r mx my mw mh < <(geometry "$main_wid")
    capture "$main_wid" "$work/$setup-last.png"  # the last frame, as long as nothing is pressed
    xlogo -geometry "200x150+$((mx + 20))+$((my + 20))" >/dev/null 2>&1 &
    logo_pid=$!
    find_logo() { logo_wid=$(xdotool search --onlyvisible --class xlogo 2>/dev/null | head -1); [ -n "$logo_wid" ]; }
    if ! wait_for 5 find_logo; then
        why+="no xlogo window; "
    else
        if has_wm; then xdotool windowactivate --sync "$logo_wid" >/dev/null 2>&1
        else xdotool windowfocus --sync "$logo_wid" >/dev/null 2>&1; fi
        for x in 120 240 $((mx + mw + 40)); do
            xdotool windowmove "$(frame_of "$logo_wid")" "$x" "$((my + 40))"
            sleep 0.1
        done
        shows "$main_wid" "$work/$setup-uncovered.png" "$work/$setup-last.png" || why+="uncovered: AE $ae against the last frame; "
    fi
    kill "$logo_pid" 2>/dev/null
    wait "$logo_pid" 2>/dev/null
    logo_pid=""
    note "$setup" expose "$why" "covered by another program's window and uncovered: the last frame, AE ${ae:-?}"
}

phase_escape() {
    local why=""
    finish
    [ "$code" = 0 ] || why+="Escape ended the program with $code; "
    escape_times+="$setup ${escape_ms}ms, "
    note "$setup" escape "$why" "exit code 0, gone ${escape_ms} ms after Escape"
}

escape_times=""
run_setup() {  # run_setup NAME: the program under that window manager (nowm: none)
    setup=$1
    [ "$setup" = nowm ] || start_wm "$setup" || { note "$setup" start "$setup did not start" ""; stop_wm; return; }
    if ! launch "$setup"; then
        note "$setup" start "no main window with a first picture (stderr: $(head -c 300 "$work/$setup.err"))" ""
        finish
        stop_wm
        return
    fi
    local first_wid=$main_wid p
    for p in start keys resize menu about movesize drag maximize minimize expose; do
        if ! alive; then
            note "$setup" "$p" "not run: the program had ended (exit code $(wait "$quib_pid"; echo $?))" ""
            continue
        fi
        "phase_$p"
        trace "$setup $p"
    done
    find_main
    [ "$main_wid" = "$first_wid" ] || note "$setup" window "the X window was replaced" ""
    phase_escape
    stop_wm
}

for s in openbox icewm xfwm4 nowm; do
    selected "$s" && run_setup "$s"
done

# --- once, without a window manager ---------------------------------------------------------
if selected once; then
    setup=once wm=""
    near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }
    # font: the window and the menu keep their size without the IPA fonts.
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
    why="" mw="" mh="" fw="" fh=""
    read -r menu_w menu_h < <(identify -format '%w %h' "$work/menu.png" 2>/dev/null)
    if ! launch font FONTCONFIG_FILE="$work/no-ipa.conf"; then
        why+="no main window with a first picture; "
    else
        read -r _ _ fw fh < <(geometry "$main_wid")
        near "$fw" 481 && near "$fh" 330 || why+="the main window is ${fw}x$fh; "
        grep -q 'no installed font has Japanese glyphs' "$work/font.err" || why+="no warning about the missing font; "
        focus_main
        if open_menu shift+F10; then
            read -r _ _ mw mh < <(geometry "$popup_wid")
            [ -z "${menu_h:-}" ] || { near "$mw" "$menu_w" && near "$mh" "$menu_h"; } || why+="the menu is ${mw}x$mh, usually ${menu_w}x$menu_h; "
            xdotool key Escape
            wait_for 3 menu_gone
        else
            why+="no menu; "
        fi
    fi
    finish
    note once font "$why" "without the IPA fonts: main window ${fw}x$fh, menu ${mw}x$mh (usually ${menu_w:-?}x${menu_h:-?})"

    # doubled IMAGE SMALL: the picture is SMALL with every pixel a 2 x 2 block.
    doubled() {
        convert "$1" -sample 50% "$work/half.png" && convert "$work/half.png" -sample 200% "$work/again.png" &&
            same_picture "$work/half.png" "$2" && same_picture "$1" "$work/again.png"
    }
    # scaled_run NAME SETTINGS...: at a scale of 2 the usual first picture doubled, and the menu
    # at a doubled place doubled; adds to why.
    scaled_run() {
        local name=$1 w h px py pw ph pointer
        shift
        if ! launch "$name" "$@"; then
            why+="no main window with a first picture; "
            finish
            return
        fi
        focus_main
        read -r _ _ w h < <(geometry "$main_wid")
        [ "${w}x$h" = 962x660 ] || why+="the main window is ${w}x$h, not 962x660; "
        doubled_start() { capture "$main_wid" "$work/$name-start.png" && doubled "$work/$name-start.png" "$work/h-start.png"; }
        wait_for 3 doubled_start || why+="not the first picture doubled (AE $ae); "
        if open_menu right-click 240 180; then
            pointer=$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s%s", sep, $2; sep = " " }')
            read -r px py pw ph < <(geometry "$popup_wid")
            [ "$px $py" = "$pointer" ] || why+="the menu opened at $px,$py, the pointer is at ${pointer/ /,}; "
            [ -z "${menu_w:-}" ] || [ "${pw}x$ph" = "$((menu_w * 2))x$((menu_h * 2))" ] || why+="the menu is ${pw}x$ph, not twice ${menu_w}x$menu_h; "
            if [ -s "$work/menu.png" ]; then
                capture "$popup_wid" "$work/$name-menu.png"
                doubled "$work/$name-menu.png" "$work/menu.png" || why+="not the usual menu doubled (AE $ae); "
            fi
            xdotool key Escape
            wait_for 3 menu_gone || why+="Escape left the menu open; "
        else
            why+="no menu after a right click; "
        fi
        finish
        [ "$code" = 0 ] || why+="Escape ended the program with $code; "
    }
    why=""
    scaled_run scale QUIB_SCALE=2 QUIB_DEBUG_OUTPUT=1
    grep -q '^D3Z:' "$work/scale.err" && ! grep -q 'ignoring' "$work/scale.err" || why+="no debugger lines with QUIB_DEBUG_OUTPUT=1, or a setting refused; "
    note once scale "$why" "QUIB_SCALE=2: 962x660, the first picture and the menu doubled, the menu at the pointer; debugger lines on stderr"
    why=""
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
    scaled_run dpi192 -u QUIB_SCALE -u GDK_SCALE
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	144"
    # A GDK_SCALE that is no whole number is passed over, and said so.
    if launch dpi144 -u QUIB_SCALE GDK_SCALE=1.5; then
        read -r _ _ w h < <(geometry "$main_wid")
        [ "${w}x$h" = 481x330 ] || why+="at Xft.dpi 144 the main window is ${w}x$h, not 481x330; "
        grep -qx "quib: ignoring GDK_SCALE='1.5': not a whole number from 1 to 8; using 1" "$work/dpi144.err" ||
            why+="no line for GDK_SCALE=1.5 ($(head -c 200 "$work/dpi144.err")); "
    else
        why+="no main window at Xft.dpi 144; "
    fi
    finish
    xprop -root -remove RESOURCE_MANAGER
    note once dpi "$why" "Xft.dpi 192: 962x660, picture and menu doubled; Xft.dpi 144 with GDK_SCALE=1.5 (said to be ignored): 481x330"

    # lost: the X server ends under the program.
    why=""
    if start_xvfb lost; then
        lost_pid=$started_pid
        DISPLAY=":$started_display" launch lost || why+="no main window on the second server; "
        kill "$lost_pid"
        wait "$lost_pid" 2>/dev/null
        lost_pid=""
        ended() { ! alive || [ "$(awk '{ print $3 }' "/proc/$quib_pid/stat" 2>/dev/null)" = Z ]; }
        if wait_for 5 ended; then
            wait "$quib_pid"
            code=$?
            [ "$code" = 1 ] || why+="exit code $code; "
            grep -qx 'quib: the connection to the X server was lost' "$work/lost.err" || why+="stderr: $(head -c 200 "$work/lost.err"); "
        else
            why+="still running 5 s after the X server ended; "
            kill "$quib_pid"
        fi
        quib_pid=""
    else
        why+="no second X server; "
    fi
    note once lost "$why" "the X server ended: exit code 1, 'the connection to the X server was lost'"
fi
trace "once"

# --- weston: natively through SDL's Wayland driver, and through Xwayland --------------------
if selected wayland || selected xwayland; then
    # Its X11 backend is a window on the Xvfb, through which xdotool's pointer and keys reach it.
    runtime=$(mktemp -d "$work/runtime.XXXXXX")
    chmod 700 "$runtime"
    socket=quib-test-$$
    # Smaller than the Xvfb, so that the pointer can leave its window (see weston_click).
    XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket="$socket" --width=1200 \
        --height=1000 --use-pixman --idle-time=0 --xwayland >"$work/weston.log" 2>&1 &
    weston_pid=$!
    wayland_up() { [ -S "$runtime/$socket" ] && grep -q 'xserver listening on display' "$work/weston.log"; }
    wait_for 10 wayland_up
    xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -1)
    # shot FILE: weston's whole screen.
    shot() { import -window root "$1" 2>/dev/null; }
    # changed_box A B: "W H X Y" of the part of the screen that differs, below weston's panel
    # (whose clock moves on).
    changed_box() {
        local panel="rectangle 0,0 1279,39"
        convert "$1" -fill black -draw "$panel" "$work/diff-a.png" &&
            convert "$2" -fill black -draw "$panel" "$work/diff-b.png" &&
            compare -metric AE -fuzz 1% "$work/diff-a.png" "$work/diff-b.png" -compose Src \
                -highlight-color white -lowlight-color black "$work/diff.png" 2>/dev/null
        # Nothing differs: ImageMagick trims to a pixel at -1,-1.
        convert "$work/diff.png" -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d + | awk '$3 >= 0'
    }
    # weston_click X Y [BUTTON]: the pointer leaves weston's window and comes back before a click,
    # or weston may not see it enter (and clicks where its pointer last was).
    weston_click() { xdotool mousemove 1270 1015 sleep 0.05 mousemove "$1" "$2" sleep 0.05 click "${3:-1}"; }
    # Its desktop drawn, and still: what a window is found against.
    drawn() {
        shot "$work/w-empty.png" && [ "$(colours_of "$work/w-empty.png")" -gt 1000 ] && sleep 0.3 &&
            shot "$work/w-empty-again.png" && [ -z "$(changed_box "$work/w-empty.png" "$work/w-empty-again.png")" ]
    }
    wait_for 10 drawn
fi
if selected wayland; then
    setup=wayland
    why="" cx="" cy=""
    (cd "$work" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
        SDL_VIDEODRIVER=wayland "$quib") >"$work/wayland.out" 2>"$work/wayland.err" </dev/null &
    quib_pid=$!
    # The window is where the screen changed; its client area inside the frame's shadow (alike
    # on the left, right and bottom) and title bar, the headless runner's first picture.
    read -r hw hh < <(identify -format '%w %h' "$work/h-start.png")
    found_window() {
        shot "$work/w-start.png" || return 1
        local bw bh bx by
        read -r bw bh bx by < <(changed_box "$work/w-empty.png" "$work/w-start.png")
        [ -n "${by:-}" ] && [ "$bw" -ge "$hw" ] && [ "$bh" -ge "$hh" ] || return 1
        cx=$((bx + (bw - hw) / 2)) cy=$((by + bh - hh - (bw - hw) / 2))
        convert "$work/w-start.png" -crop "${hw}x$hh+$cx+$cy" +repage "$work/w-client.png" &&
            same_picture "$work/w-client.png" "$work/h-start.png"
    }
    if ! wait_for 10 found_window; then
        note wayland start "no first picture on weston (AE ${ae:-?}; stderr: $(head -c 300 "$work/wayland.err"))" ""
    else
        note wayland start "" "the headless runner's first picture at $cx,$cy"
        weston_click $((cx + 100)) $((cy + 200))  # the keyboard to the window
        sleep 0.3
        shot "$work/w-before-key.png"
        xdotool key Left
        turned() { shot "$work/w-key.png" && ! same_picture "$work/w-key.png" "$work/w-before-key.png"; }
        wait_for 6 turned || why+="Left changed nothing; "
        note wayland keys "$why" "Left turned the scene"
        # The menu opens at the pointer, as the menu drawn on X11; Escape closes it.
        why=""
        px=$((cx + 120)) py=$((cy + 90))
        shot "$work/w-before-menu.png"
        weston_click "$px" "$py" 3
        read -r menu_w menu_h < <(identify -format '%w %h' "$work/menu.png" 2>/dev/null)
        menu_here() {
            # The pointer goes aside, out of the menu, so that neither it nor a highlight spoils it.
            xdotool mousemove $((px - 30)) $((py + 30))
            sleep 0.1
            shot "$work/w-menu.png" || return 1
            convert "$work/w-menu.png" -crop "${menu_w}x$menu_h+$px+$py" +repage "$work/w-menu-crop.png" &&
                same_picture "$work/w-menu-crop.png" "$work/menu.png"
        }
        if [ -z "${menu_w:-}" ]; then
            why+="no X11 menu capture to compare with; "
        elif ! wait_for 3 menu_here; then
            why+="no menu at the pointer $px,$py like the X11 one (AE $ae); "
        fi
        xdotool key Escape
        # Where the menu was, the picture is as before it (the pointer went aside, out of it).
        menu_closed() {
            shot "$work/w-after-menu.png" &&
                convert "$work/w-after-menu.png" -crop "${menu_w}x$menu_h+$px+$py" +repage "$work/w-after-crop.png" &&
                convert "$work/w-before-menu.png" -crop "${menu_w}x$menu_h+$px+$py" +repage "$work/w-before-crop.png" &&
                same_picture "$work/w-after-crop.png" "$work/w-before-crop.png"
        }
        wait_for 3 menu_closed || why+="Escape left the menu (AE $ae); "
        alive || why+="the program ended (stderr: $(head -c 300 "$work/wayland.err")); "
        note wayland menu "$why" "a popup of the main window at the pointer, the X11 menu's pixels, closed by Escape"
        # The About box from the menu's A: a window with the dialog face comes, and Escape takes it.
        why=""
        shot "$work/w-before-about.png"
        xdotool key shift+F10
        sleep 0.3
        xdotool key a
        about_box=""
        about_up() {
            shot "$work/w-about.png" || return 1
            local bw bh bx by
            read -r bw bh bx by < <(changed_box "$work/w-before-about.png" "$work/w-about.png")
            about_box="${bw:-0}x${bh:-0}+${bx:-0}+${by:-0}"
            [ -n "${by:-}" ] && [ "$bw" -ge 411 ] && [ "$bh" -ge 89 ] &&
                [ "$(pixels_of "$work/w-about.png" "$face" "$about_box")" -gt $((411 * 60)) ]
        }
        wait_for 5 about_up || why+="no About box; "
        xdotool key Escape
        # The dialog face it brought goes with it (the main window's title bar, which shows that
        # it lost the keyboard, may stay another colour).
        about_closed() {
            shot "$work/w-after-about.png" &&
                [ "$(pixels_of "$work/w-after-about.png" "$face" "$about_box")" -le \
                    $(($(pixels_of "$work/w-before-about.png" "$face" "$about_box") + 100)) ]
        }
        wait_for 3 about_closed || why+="Escape left the About box; "
        alive || why+="the program ended (stderr: $(head -c 300 "$work/wayland.err")); "
        note wayland about "$why" "opened by Shift+F10 and A, closed by Escape"
        # weston gives the keyboard back to nobody when a dialog goes: a click does.
        weston_click $((cx + 100)) $((cy + 200))
        sleep 0.3
        escape_ends wayland "$DISPLAY"
    fi
    [ -z "$quib_pid" ] || { kill "$quib_pid"; wait "$quib_pid"; quib_pid=""; }
fi
trace "wayland"
if selected xwayland; then
    setup=xwayland
    why=""
    if [ -z "$xwayland_display" ]; then
        note xwayland start "weston started no Xwayland" ""
    elif ! DISPLAY=$xwayland_display WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$runtime launch xwayland; then
        note xwayland start "no main window on Xwayland (stderr: $(head -c 300 "$work/xwayland.err"))" ""
        finish
    else
        export DISPLAY=$xwayland_display
        read -r mx my mw mh < <(geometry "$main_wid")
        note xwayland start "" "client ${mw}x$mh at $mx,$my as the X server has it"
        # A click gives the window the keyboard (weston's X window manager says so to Xwayland).
        clicked_in() {
            DISPLAY=$screen_display weston_click $((mx + 100)) $((my + 200))
            sleep 0.2
            [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_wid" ]
        }
        wait_for 5 clicked_in
        # Keys and the pointer come from weston (the Xvfb), places from Xwayland.
        new_popup_x() {
            popup_wid=$(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }' | while read -r w; do
                xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && mapped "$w" &&
                    [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{ print $NF }')" = "$quib_pid" ] && echo "$w"
            done | head -1)
            [ -n "$popup_wid" ]
        }
        # weston may drop a click that follows its pointer's return closely: one more then.
        right_click_menu() {
            DISPLAY=$screen_display weston_click $((mx + 150)) $((my + 120)) 3
            wait_for 1 new_popup_x
        }
        if wait_for 3 right_click_menu; then
            read -r px py _ _ < <(geometry "$popup_wid")
            [ "$px,$py" = "$((mx + 150)),$((my + 120))" ] || why+="the right-click menu at $px,$py, the pointer at $((mx + 150)),$((my + 120)); "
            DISPLAY=$screen_display xdotool key Escape
            wait_for 3 menu_gone || why+="Escape left the menu; "
        else
            why+="no menu after a right click; "
        fi
        DISPLAY=$screen_display xdotool key shift+F10
        if wait_for 3 new_popup_x; then
            read -r px py _ _ < <(geometry "$popup_wid")
            [ "$px,$py" = "$mx,$my" ] || why+="Shift+F10's menu at $px,$py, the client area at $mx,$my; "
            DISPLAY=$screen_display xdotool key Escape
            wait_for 3 menu_gone || why+="Escape left the menu; "
        else
            why+="no menu after Shift+F10; "
        fi
        note xwayland menu "$why" "a right-click at the pointer, Shift+F10 at the client area's real corner"
        why=""
        DISPLAY=$screen_display xdotool key shift+F10
        sleep 0.3
        DISPLAY=$screen_display xdotool key a
        if wait_for 3 find_about; then
            shows "$about_wid" "$work/xwayland-about.png" "$work/h-about.png" || why+="AE $ae against the headless About box; "
            DISPLAY=$screen_display xdotool key Escape
            wait_for 3 about_gone || why+="Escape did not close it; "
        else
            why+="no About box; "
        fi
        note xwayland about "$why" "the headless runner's About box, closed by Escape"
        read -r mx my _ _ < <(geometry "$main_wid")
        wait_for 5 clicked_in
        escape_ends xwayland "$screen_display"
        export DISPLAY=$screen_display
    fi
fi
trace "xwayland"
if selected wayland; then
    # The compositor ends under the program.
    why=""
    (cd "$work" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
        SDL_VIDEODRIVER=wayland "$quib") >"$work/wayland-lost.out" 2>"$work/wayland-lost.err" </dev/null &
    quib_pid=$!
    sleep 1.5
    alive || why+="the program did not start ($(head -c 200 "$work/wayland-lost.err")); "
    kill "$weston_pid"
    wait "$weston_pid" 2>/dev/null
    weston_pid=""
    ended() { ! alive || [ "$(awk '{ print $3 }' "/proc/$quib_pid/stat" 2>/dev/null)" = Z ]; }
    if wait_for 5 ended; then
        wait "$quib_pid"
        code=$?
        [ "$code" = 1 ] || why+="exit code $code; "
        grep -qx 'quib: the connection to the Wayland compositor was lost' "$work/wayland-lost.err" ||
            why+="stderr: $(head -c 200 "$work/wayland-lost.err"); "
    else
        why+="still running 5 s after the compositor ended; "
        kill "$quib_pid"
    fi
    quib_pid=""
    note wayland lost "$why" "the compositor ended: exit code 1, 'the connection to the Wayland compositor was lost'"
fi
[ -z "$weston_pid" ] || { kill "$weston_pid"; wait "$weston_pid" 2>/dev/null; weston_pid=""; }
trace "done"

# --- report ---------------------------------------------------------------------------------
status=0
for key in "${order[@]}"; do
    printf 'x11-test: %-9s %-9s %s  %s\n' "${key% *}" "${key#* }" "${result[$key]}" "${detail[$key]}"
    [ "${result[$key]}" = PASS ] || status=1
done
[ ${#order[@]} -gt 0 ] || { log "nothing ran"; status=1; }
[ -z "$escape_times" ] || log "from Escape to the process's end: ${escape_times%, }"
if [ "$status" -ne 0 ]; then
    for f in "$work"/*.err; do
        [ -s "$f" ] || continue
        log "stderr of $(basename "$f" .err):"
        head -20 "$f" | sed 's/^/  /'
    done
fi
exit "$status"
