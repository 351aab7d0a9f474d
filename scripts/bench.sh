#!/usr/bin/env bash
# Runs every benchmark program and merges their results into one JSON file, build/bench.json.
# Everything runs pinned to one core (BENCH_CORE, default 1), as the one-thread targets are
# stated for one core, except the benchmarks named /Tall: those draw on every thread and run
# unpinned.
set -euo pipefail
build=${1:-build}
core=${BENCH_CORE:-1}
out=$build/bench.json
parts=()
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  part=$build/bench/$name.json
  taskset -c "$core" "$b" --benchmark_filter='-/Tall$' --benchmark_out="$part" \
    --benchmark_out_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
  parts+=("$part")
  if "$b" --benchmark_list_tests | grep -q '/Tall$'; then
    part=$build/bench/$name.all.json
    "$b" --benchmark_filter='/Tall$' --benchmark_out="$part" --benchmark_out_format=json \
      --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    parts+=("$part")
  fi
done
python3 - "$out" "${parts[@]}" <<'PY'
import json, sys
out, parts = sys.argv[1], sys.argv[2:]
merged = None
for p in parts:
    with open(p) as f:
        data = json.load(f)
    if merged is None:
        merged = data
    else:
        merged["benchmarks"].extend(data["benchmarks"])
json.dump(merged or {"benchmarks": []}, open(out, "w"), indent=1)
print(f"bench: {len((merged or {'benchmarks': []})['benchmarks'])} results in {out}")
PY
