"""The issue targets of the benchmarks, each as its figure, its bound and whether it is met.

Used by bench.sh (one build) and bench-compare.py (two builds, alternated). Figures are
minimums over the runs; medians stand beside them. Times are in milliseconds.
"""
import statistics

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# (program, benchmark, how its figure is read, bound, what the bound is measured against)
# kind: "time" (ms), "cpu" (the cpu_ms counter), "per_fan" (ns a fan: 256 fans an iteration),
# "rate" (G pixels/s: 256 fans of 4096 pixels an iteration), "MB" (the peak_MB counter).
# against: a benchmark whose figure times the bound gives the limit, or None for a fixed one.
TARGETS = [
    ("bench_runtime", "Frame/640x480/MMX/T1", "time", 6.0, ("bench_runtime", "Floor/640x480")),
    ("bench_runtime", "Frame/1920x1080/MMX/T1", "time", 1.3,
     ("bench_runtime", "Floor/1920x1080")),
    ("bench_runtime", "Frame/640x480/MMX/Tall", "time", 2.5, ("bench_runtime", "Floor/640x480")),
    ("bench_runtime", "Frame/1920x1080/MMX/Tall", "time", 1.0,
     ("bench_runtime", "Floor/1920x1080")),
    ("bench_runtime", "Frame/3840x2160/MMX/Tall", "time", 1.0,
     ("bench_runtime", "Floor/3840x2160")),
    ("bench_viewer", "Viewer/640x480/Tall", "time", 3.0, ("bench_runtime", "Floor/640x480")),
    ("bench_viewer", "Viewer/1920x1080/Tall", "time", 1.0, ("bench_runtime", "Floor/1920x1080")),
    ("bench_raster", "FanSize/Simd/1", "per_fan", 50.0, None),
    ("bench_raster", "FanSize/Simd/4096", "rate", 1.0, None),
    ("bench_runtime", "CpuPerFrame/640x480/Tall", "cpu", 1.25,
     ("bench_runtime", "CpuPerFrame/640x480/T1")),
    ("bench_runtime", "CpuPerFrame/1920x1080/Tall", "cpu", 1.25,
     ("bench_runtime", "CpuPerFrame/1920x1080/T1")),
    ("bench_runtime", "CpuPerFrame/3840x2160/Tall", "cpu", 1.25,
     ("bench_runtime", "CpuPerFrame/3840x2160/T1")),
    ("bench_viewer", "Startup/real_time", "time", 30.0, None),
    ("bench_viewer", "PeakMemory/1920x1080/real_time", "MB", 64.0, None),
]

UNITS = {"time": "ms", "cpu": "ms CPU", "per_fan": "ns a fan", "rate": "G px/s", "MB": "MB"}


def figure(entry, kind):
    """One run's figure from a Google Benchmark result entry."""
    if kind == "cpu":
        return entry["cpu_ms"]
    if kind == "MB":
        return entry["peak_MB"]
    ms = entry["real_time"] * TO_MS[entry["time_unit"]]
    if kind == "per_fan":
        return ms * 1e6 / 256
    if kind == "rate":
        return 256 * 4096 / (ms * 1e-3) / 1e9
    return ms


def report(runs, title):
    """runs: (program, benchmark) -> list of result entries. Prints one line a target."""
    print(f"targets, {title} (minimum / median of the runs; ratios from the minimums):")
    for program, name, kind, bound, against in TARGETS:
        mine = [figure(e, kind) for e in runs.get((program, name), [])]
        if not mine:
            print(f"  {name:30} not measured")
            continue
        # For a rate the best run is the largest.
        best = max(mine) if kind == "rate" else min(mine)
        text = f"  {name:30} {best:9.4g} / {statistics.median(mine):9.4g} {UNITS[kind]:9}"
        if against:
            theirs = [figure(e, kind) for e in runs.get(against, [])]
            if not theirs:
                print(text + f" ({against[1]} not measured)")
                continue
            ratio = best / min(theirs)
            met = ratio <= bound
            text += f" = {ratio:6.3f} x {against[1]} ({min(theirs):.4g}), target <= {bound} x"
        else:
            met = best >= bound if kind == "rate" else best <= bound
            text += f" target {'>=' if kind == 'rate' else '<='} {bound}"
        print(text + ("  met" if met else "  MISSED"))
