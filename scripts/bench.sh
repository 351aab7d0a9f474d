#!/usr/bin/env bash
# Runs every benchmark program and merges their results into one JSON file, build/bench.json.
# Everything runs pinned to one core (BENCH_CORE, default 1), as the one-thread targets are
# stated for one core, except the benchmarks named /Tall: those draw on every thread and run
# unpinned. Each benchmark's minimum and median over the repetitions are printed, then every
# target's figure (scripts/bench_targets.py).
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
    --benchmark_out_format=json --benchmark_repetitions=5 --benchmark_display_aggregates_only=true
  parts+=("$part")
  if "$b" --benchmark_list_tests | grep -q '/Tall$'; then
    part=$build/bench/$name.all.json
    "$b" --benchmark_filter='/Tall$' --benchmark_out="$part" --benchmark_out_format=json \
      --benchmark_repetitions=5 --benchmark_display_aggregates_only=true
    parts+=("$part")
  fi
done
python3 - "$(dirname "$0")" "$out" "${parts[@]}" <<'PY'
import json, os, statistics, sys
sys.path.insert(0, sys.argv[1])
import bench_targets
out, parts = sys.argv[2], sys.argv[3:]
merged = None
runs = {}  # (program, benchmark) -> the repetitions' entries
for p in parts:
    with open(p) as f:
        data = json.load(f)
    program = os.path.basename(p).split(".")[0]
    for b in data["benchmarks"]:
        b["program"] = program
        if b.get("run_type") == "iteration":
            runs.setdefault((program, b["run_name"]), []).append(b)
    if merged is None:
        merged = data
    else:
        merged["benchmarks"].extend(data["benchmarks"])
json.dump(merged or {"benchmarks": []}, open(out, "w"), indent=1)
print(f"bench: {len((merged or {'benchmarks': []})['benchmarks'])} results in {out}")
print(f"{'benchmark':48} {'min':>10} {'median':>10}")
for (program, name), entries in runs.items():
    key = next((k for k in ("peak_MB", "cpu_ms") if k in entries[0]), None)
    values = [e[key] if key else e["real_time"] for e in entries]
    unit = key or entries[0]["time_unit"]
    print(f"{name:48} {min(values):10.4g} {statistics.median(values):10.4g}  {unit}")
print()
bench_targets.report(runs, "this build")
PY
