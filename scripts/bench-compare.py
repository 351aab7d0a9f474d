#!/usr/bin/env python3
"""Compares two builds' benchmarks, run alternately so that both see the same machine.

usage: bench-compare.py BASELINE_BUILD BUILD [ROUNDS] [FILTER]

Each round runs every benchmark program of the baseline once and then the same program of the
build, one repetition each; the table gives the minimum and the median over the rounds of each
benchmark that both builds have, and new/old of the minimums, then each build's figure for
every target (bench_targets.py). Programs run pinned to one core (BENCH_CORE, default 1),
except the benchmarks named /Tall, which draw on every thread.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_targets  # noqa: E402


def names(program, filter_):
    listed = subprocess.run([program, "--benchmark_list_tests"], check=True,
                            capture_output=True, text=True).stdout.split()
    return [n for n in listed if re.search(filter_, n)]


def run(program, chosen, pinned, out):
    if not chosen:
        return []
    pattern = "^(" + "|".join(re.escape(n) for n in chosen) + ")$"
    command = [program, f"--benchmark_filter={pattern}", f"--benchmark_out={out}",
               "--benchmark_out_format=json"]
    if pinned:
        command = ["taskset", "-c", os.environ.get("BENCH_CORE", "1")] + command
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        return json.load(f)["benchmarks"]


def value(b):
    # Counters such as peak_MB stand for the result where a benchmark reports one.
    for key in ("peak_MB", "cpu_ms"):
        if key in b:
            return b[key], key
    return b["real_time"], b["time_unit"]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    filter_ = sys.argv[4] if len(sys.argv) > 4 else "."
    programs = sorted(p for p in os.listdir(os.path.join(new, "bench")) if p.startswith("bench_"))
    samples = {}  # (program, benchmark) -> {"old": [...], "new": [...]}, unit
    entries = {"old": {}, "new": {}}  # which -> (program, benchmark) -> result entries
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.json")
        for _ in range(rounds):
            for program in programs:
                for which, build in (("old", old), ("new", new)):
                    path = os.path.join(build, "bench", program)
                    if not os.access(path, os.X_OK):
                        continue
                    chosen = names(path, filter_)
                    tall = [n for n in chosen if n.endswith("/Tall")]
                    one = [n for n in chosen if not n.endswith("/Tall")]
                    for pinned, part in ((True, one), (False, tall)):
                        for b in run(path, part, pinned, out):
                            entries[which].setdefault((program, b["name"]), []).append(b)
                            v, unit = value(b)
                            entry = samples.setdefault((program, b["name"]), ({}, unit))
                            entry[0].setdefault(which, []).append(v)
    print(f"{'benchmark':48} {'old min':>10} {'old med':>10} {'new min':>10} {'new med':>10}"
          f" {'new/old':>8}")
    for (program, name), (runs, unit) in samples.items():
        if "old" not in runs or "new" not in runs:
            continue
        o, n = runs["old"], runs["new"]
        print(f"{name:48} {min(o):10.4g} {statistics.median(o):10.4g} {min(n):10.4g}"
              f" {statistics.median(n):10.4g} {min(n) / min(o):8.3f}  {unit}")
    print()
    bench_targets.report(entries["old"], f"old build {old}")
    print()
    bench_targets.report(entries["new"], f"new build {new}")


if __name__ == "__main__":
    main()
