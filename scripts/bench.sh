#!/usr/bin/env bash
# Runs every benchmark program and merges their results into one JSON file, build/bench.json.
set -euo pipefail
build=${1:-build}
out=$build/bench.json
parts=()
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  part=$build/bench/$(basename "$b").json
  # One core, as the targets are stated for one core.
  taskset -c 1 "$b" --benchmark_out="$part" --benchmark_out_format=json \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
  parts+=("$part")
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
