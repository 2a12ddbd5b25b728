"""Shared by the comparison scripts: the repetitions of a Google Benchmark JSON file, by name."""
import json
import statistics
import sys


def load(path):
    """Every repetition's real time of every benchmark, by its run name."""
    runs = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "iteration":
            runs.setdefault(b["run_name"], []).append(b["real_time"])
    return runs


def show(runs, name, label, width=44, digits=2):
    """Prints min, median and max of one benchmark on standard error; gives the median."""
    t = sorted(runs[name])
    f = f"7.{digits}f"
    print(f"  {label:<{width}} min {t[0]:{f}}  median {statistics.median(t):{f}}  max {t[-1]:{f}} ms",
          file=sys.stderr)
    return statistics.median(t)
