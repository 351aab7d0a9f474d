#!/usr/bin/env bash
# build/quib without a display: one clear line on stderr naming the headless runner, exit code 1,
# and no silent fall-back to one of SDL's off-screen drivers (an unusable setting said before it). Its usage and version come out
# without any display, the version being the project's.
#   no-display-test.sh PATH/TO/quib SOURCE_DIR
set -u
quib=$1
source_dir=$2
# Leaks inside the X, SDL and D-Bus libraries are theirs, not ours (sanitizer builds).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-desktop.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failures=0

# A display number nothing listens on.
free_display() {
    local n
    for n in $(seq 850 999); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { echo ":$n"; return; }
    done
    echo ":999"
}

# expect NAME EXPECTED_LINES ENV...
expect() {
    local name=$1 expected=$2
    shift 2
    local out err code
    out=$(mktemp) err=$(mktemp)
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u QUIB_DEBUG_OUTPUT "$@" "$quib" >"$out" 2>"$err" </dev/null
    code=$?
    local lines
    lines=$(wc -l <"$err")
    if [ "$code" -eq 1 ] && [ "$lines" -eq "$(printf '%s\n' "$expected" | wc -l)" ] && [ ! -s "$out" ] &&
        [ "$(cat "$err")" = "$expected" ]; then
        echo "no-display: $name: ok"
    else
        echo "no-display: $name: FAILED (exit code $code, $lines stderr lines)"
        echo "  expected: $expected"
        sed 's/^/  stderr:   /' "$err"
        sed 's/^/  stdout:   /' "$out"
        failures=$((failures + 1))
    fi
    rm -f "$out" "$err"
}

headless="$(dirname "$quib")/quib-headless"
display=$(free_display)
expect "nothing set" \
    "quib: no display found (DISPLAY and WAYLAND_DISPLAY are unset); $headless runs without one"
expect "unreachable X display" \
    "quib: no display found (DISPLAY=$display is unreachable); $headless runs without one" \
    DISPLAY="$display"
expect "off-screen driver asked for" \
    "quib: no display found (SDL_VIDEODRIVER=offscreen is not a display driver); $headless runs without one" \
    SDL_VIDEODRIVER=offscreen
expect "dummy driver asked for" \
    "quib: no display found (SDL_VIDEODRIVER=dummy is not a display driver); $headless runs without one" \
    SDL_VIDEODRIVER=dummy DISPLAY="$display"
# A setting whose value is not whole decimal digits within its range is ignored, and said so.
for value in yes ' 1' 2; do
    expect "QUIB_DEBUG_OUTPUT='$value'" \
        "quib: ignoring QUIB_DEBUG_OUTPUT='$value': not a whole number from 0 to 1; using 0
quib: no display found (DISPLAY and WAYLAND_DISPLAY are unset); $headless runs without one" \
        QUIB_DEBUG_OUTPUT="$value"
done
expect "QUIB_DEBUG_OUTPUT=0" \
    "quib: no display found (DISPLAY and WAYLAND_DISPLAY are unset); $headless runs without one" \
    QUIB_DEBUG_OUTPUT=0

# options OUTPUT_START ARGS...: exit code 0, standard output starting so, nothing on stderr,
# with no display and with one that does not answer (the program must not try it).
options() {
    local start=$1
    shift
    local out err code where
    out=$(mktemp) err=$(mktemp)
    for where in "" "$display"; do
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${where:+DISPLAY=$where} \
            "$quib" "$@" >"$out" 2>"$err" </dev/null
        code=$?
        if [ "$code" -eq 0 ] && [ ! -s "$err" ] && [ "$(head -c ${#start} "$out")" = "$start" ]; then
            echo "no-display: quib $* (DISPLAY=${where:-unset}): ok"
        else
            echo "no-display: quib $* (DISPLAY=${where:-unset}): FAILED (exit code $code)"
            echo "  expected output starting: $start"
            sed 's/^/  stdout:   /' "$out"
            sed 's/^/  stderr:   /' "$err"
            failures=$((failures + 1))
        fi
    done
    rm -f "$out" "$err"
}
version=$(sed -n 's/^project(Quib VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
options "Usage: quib " --help
options "Usage: quib " -h
options "quib $version" --version
[ "$(env -u DISPLAY "$quib" --version)" = "quib $version" ] ||
    { echo "no-display: quib --version prints more than its version line"; failures=$((failures + 1)); }
# Anything else is refused with exit code 2 before a display is looked for.
code=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$quib" --bogus 2>&1 >/dev/null) || code=$?
if [ "$code" -eq 2 ] && [[ "$err" == "quib: unknown option '--bogus'"* ]]; then
    echo "no-display: quib --bogus: ok"
else
    echo "no-display: quib --bogus: FAILED (exit code $code, stderr: $err)"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
