#!/usr/bin/env python3
"""Runs the benchmarks and prints, for every figure recorded in bench/results/*.md, the figure
measured now and its ratio to the recorded one (above 1: slower or bigger now). It never fails
on a ratio: these machines are noisy; read the ratios, re-run the ones that look off.

    bench/compare.py [--bench build/ci/bench/fs_bench] [--program build/ci/app/fashion-street-headless]
                     [--filter REGEX] [--repetitions 5] [--cpu 3]
                     [--against OLD/fs_bench --against-program OLD/fashion-street-headless]

With --against, an older build runs the same figures in the same run (old and new taking
turns, three rounds each), and the ratio printed is new to old.

A row of a results table names its benchmark (`BM_Name` or `BM_Name/arg`, in backticks or
not) and gives the figure as the first number with a unit in the next cell; a row that also
names one of the benchmark's counters in backticks (`extra_ms`, `core_percent`) is compared
with that counter, whose unit its name ends with (_ns, _us, _ms, _s, _percent), not with the
time of an iteration. A row naming bench/memory_headless.sh is compared with a run of that
script. Benchmarks that need a display are run only when DISPLAY is set.
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
UNITS = {"ns": 1e-9, "us": 1e-6, "µs": 1e-6, "ms": 1e-3, "s": 1.0, "KiB": 1024, "MiB": 1024**2, "%": 0.01}
FIGURE = re.compile(r"(-?\d+(?:\.\d+)?)\s*(ns|µs|us|ms|s|KiB|MiB)\b|(-?\d+(?:\.\d+)?)\s*(%)")
NAME = re.compile(r"(?<![A-Za-z0-9_])(BM_[A-Za-z0-9_]+(?:/[A-Za-z0-9_:]+)*)")
COUNTER = re.compile(r"`([a-z][a-z0-9]*(?:_[a-z0-9]+)*_(?:ns|us|ms|s|percent))`")
COUNTER_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0, "percent": 0.01}


def figure_of(text):
    """(number, unit) of the first figure in text, or None."""
    m = FIGURE.search(text)
    if not m:
        return None
    return (m.group(1), m.group(2)) if m.group(1) is not None else (m.group(3), m.group(4))


def key(name, counter):
    return f"{name}:{counter}" if counter else name


def recorded_figures(results=ROOT / "bench" / "results"):
    """(file, benchmark, counter or None, value in seconds, bytes or a share, unit of the figure)
    for every table row."""
    rows = []
    for md in sorted(pathlib.Path(results).glob("*.md")):
        for line in md.read_text().splitlines():
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 2 or not line.lstrip().startswith("|"):
                continue
            figure = figure_of(cells[1])
            if not figure:
                continue
            value = float(figure[0]) * UNITS[figure[1]]
            name = NAME.search(cells[0])
            counter = COUNTER.search(cells[0])
            if name:
                rows.append((md.name, name.group(1), counter.group(1) if counter else None, value, figure[1]))
            elif "memory_headless.sh" in cells[0]:
                rows.append((md.name, "memory_headless.sh", None, value, figure[1]))
    return rows


def counter_value(b, counter):
    return b[counter] * COUNTER_UNITS[counter.rsplit("_", 1)[1]] if counter in b else None


def run_benchmarks(bench, names, counters, repetitions, cpu):
    """Median of each benchmark's time (keyed by name) and of the counters asked of it (name:counter)."""
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")(/.*)?$"
    cmd = [str(bench), f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
           "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]
    if cpu is not None and not any("Window" in n or "Software" in n for n in names):
        cmd = ["taskset", "-c", str(cpu)] + cmd
    out = subprocess.run(cmd, capture_output=True, text=True, cwd=ROOT)
    if out.returncode != 0:
        print(out.stderr, file=sys.stderr)
    return medians_of(json.loads(out.stdout or "{}"), names, counters)


def medians_of(report, names, counters):
    """The figures of a Google Benchmark JSON report (median aggregates) for the names asked."""
    medians = {}
    for b in report.get("benchmarks", []):
        if b.get("aggregate_name") != "median" or b.get("error_occurred"):
            continue
        # A run name carries its settings after the recorded name (…/iterations:1/manual_time).
        run = b["run_name"]
        name = max((n for n in names if run == n or run.startswith(n + "/")), key=len, default=None)
        if name:
            # A latency benchmark records its median write (p50_us) beside the mean time.
            medians[name] = b["p50_us"] * 1e-6 if "p50_us" in b else b["real_time"] * UNITS[b["time_unit"]]
            for counter in counters.get(name, ()):
                value = counter_value(b, counter)
                if value is not None:
                    medians[key(name, counter)] = value
    return medians


def run_memory(program):
    out = subprocess.run([str(ROOT / "bench" / "memory_headless.sh"), str(program)], capture_output=True, text=True)
    m = re.search(r"peak RSS (\d+) KiB", out.stdout)
    return int(m.group(1)) * 1024 if m else None


def show(value, unit):
    return f"{value / UNITS[unit]:.3g} {unit}"


def ratio(new, old):
    return f"{new / old:7.2f}" if old else f"{'-':>7}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bench", default=ROOT / "build/ci/bench/fs_bench")
    ap.add_argument("--program", default=ROOT / "build/ci/app/fashion-street-headless")
    ap.add_argument("--filter", default="", help="compare only figures whose name matches")
    ap.add_argument("--repetitions", type=int, default=5)
    ap.add_argument("--cpu", type=int, default=3, help="core to pin the headless benchmarks to (-1: none)")
    ap.add_argument("--against", help="an older fs_bench to run side by side")
    ap.add_argument("--against-program", help="the older build's fashion-street-headless (memory figure)")
    ap.add_argument("--results", default=ROOT / "bench" / "results", help="folder of recorded figures")
    args = ap.parse_args()
    rows = [r for r in recorded_figures(args.results) if re.search(args.filter, r[1])]
    display = bool(os.environ.get("DISPLAY"))
    wanted = sorted({r[1] for r in rows if r[1].startswith("BM_") and (display or "Window" not in r[1])})
    headless = [n for n in wanted if "Window" not in n and "Software" not in n]
    windowed = [n for n in wanted if n not in headless]
    cpu = None if args.cpu < 0 else args.cpu
    counters = {}
    for _, name, counter, _, _ in rows:
        if counter:
            counters.setdefault(name, set()).add(counter)

    def measure(bench, program):
        got = {}
        if headless:
            got.update(run_benchmarks(bench, headless, counters, args.repetitions, cpu))
        if windowed:
            got.update(run_benchmarks(bench, windowed, counters, args.repetitions, None))
        if program and any(r[1] == "memory_headless.sh" for r in rows):
            got["memory_headless.sh"] = run_memory(program)
        return got

    if args.against:
        rounds = {"old": [], "new": []}
        for _ in range(3):
            rounds["old"].append(measure(args.against, args.against_program))
            rounds["new"].append(measure(args.bench, args.program))
        middle = lambda runs, n: sorted(v for v in (r.get(n) for r in runs) if v is not None)
        print(f"{'figure':62} {'old':>10} {'new':>10} {'new/old':>7}")
        for md, name, counter, _, unit in rows:
            k = key(name, counter)
            old, new = middle(rounds["old"], k), middle(rounds["new"], k)
            label = f"{md.removesuffix('.md')}: {k}"
            if not old or not new:
                print(f"{label:62} {'not run':>10}")
                continue
            o, n = old[len(old) // 2], new[len(new) // 2]
            print(f"{label:62} {show(o, unit):>10} {show(n, unit):>10} {ratio(n, o)}")
        return

    now = measure(args.bench, args.program)
    print(f"{'figure':62} {'recorded':>10} {'now':>10} {'ratio':>6}")
    for md, name, counter, was, unit in rows:
        k = key(name, counter)
        got = now.get(k)
        label = f"{md.removesuffix('.md')}: {k}"
        if got is None:
            print(f"{label:62} {show(was, unit):>10} {'not run':>10}")
        else:
            print(f"{label:62} {show(was, unit):>10} {show(got, unit):>10} {ratio(got, was)[1:]}")


if __name__ == "__main__":
    main()
