#!/usr/bin/env bash
# run-fuzz.sh FUZZER SECONDS WORKDIR [SEEDDIR...]: runs a libFuzzer target for SECONDS over a
# scratch corpus in WORKDIR (kept between runs) and the read-only seed folders; crashing inputs
# are kept in WORKDIR/artifacts.
set -euo pipefail
fuzzer=$1 seconds=$2 work=$3
shift 3
mkdir -p "$work/corpus" "$work/artifacts"
exec "$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$@"
