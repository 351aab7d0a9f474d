#!/usr/bin/env bash
# fuzz-bmp.sh [SECONDS] [BUILD_DIR]: builds the BMP reader's libFuzzer target and runs it for
# SECONDS (default 600). The corpus it grows is kept in BUILD_DIR/tests/bmp_fuzz_work/corpus
# between runs; crashing inputs land in BUILD_DIR/tests/bmp_fuzz_work/artifacts. Replay one with
#   BUILD_DIR/tests/bmp_fuzz ARTIFACT
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build=${2:-$root/build}
case $seconds in ''|*[!0-9]*) echo "usage: fuzz-bmp.sh [SECONDS] [BUILD_DIR]" >&2; exit 2 ;; esac

if ! command -v clang++ >/dev/null 2>&1 && ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz-bmp: clang++ is missing; run scripts/deps.sh" >&2
  exit 1
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
cmake --build "$build" -j8 --target bmp_fuzz bmp_seeds
exec "$root/tests/platform/gdi/bmp/fuzz/run-fuzz.sh" "$build/tests/bmp_fuzz" "$seconds" \
  "$build/tests/bmp_fuzz_work" "$build/tests/bmp_seeds"
