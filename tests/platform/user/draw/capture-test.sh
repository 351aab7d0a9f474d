#!/bin/bash
# Runs the headless viewer on a script in a fresh folder and checks what it left behind.
#
#   capture-test.sh HEADLESS COMPARE REFDIR WORKDIR SCREEN SCRIPT RC [CHECK...]
#
# RC is the exit code the program must end with (77: skipped, when the runner lacks a capture
# step the script uses). Each CHECK is one of
#   same:FILE:REFERENCE[:TOLERANCE]   FILE (in WORKDIR) matches REFERENCE (in REFDIR)
#   differs:FILE:REFERENCE            FILE is not REFERENCE
set -u
headless=$1 compare=$2 refdir=$3 work=$4 screen=$5 script=$6 want_rc=$7
shift 7

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
"$headless" --screen "$screen" --script "$script" >stdout.txt 2>stderr.txt
rc=$?
cat stderr.txt
# A runner that does not know a capture step yet cannot take the picture: skipped, not failed.
if [ "$rc" -eq 2 ] && grep -q "unknown step 'capture-" stderr.txt; then
    echo "SKIP: the headless runner has no $(grep -o "unknown step 'capture-[a-z]*'" stderr.txt | head -1)"
    exit 77
fi
if [ "$rc" -ne "$want_rc" ]; then
    echo "FAIL: $(basename "$script") ended with exit code $rc, expected $want_rc"
    exit 1
fi

failed=0
for check in "$@"; do
    IFS=: read -r kind file reference tolerance <<<"$check"
    if [ ! -f "$file" ]; then
        echo "FAIL: $(basename "$script") wrote no $file"
        failed=1
        continue
    fi
    case "$kind" in
    same) "$compare" "$file" "$refdir/$reference" --tolerance "${tolerance:-0}" || failed=1 ;;
    differs) "$compare" "$file" "$refdir/$reference" --differs || failed=1 ;;
    *) echo "FAIL: unknown check $check"; failed=1 ;;
    esac
done
exit $failed
