#!/usr/bin/env bash
# The settings store read as start-up reads it, 400 000 keys (16 MiB), against the same bytes read
# bare into memory: both in one process, taking turns, min / median / max of 9 repetitions. The store
# side reads, checks and indexes every key; the bare side only reads. Run by scripts/bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=${BENCH_DIR:-build/bench}/bench/settings/bench_settings
[ -x "$bench" ] || { echo "compare.sh: build $bench first (scripts/bench)" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_filter='LargeStore' --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null
read -r parse bytes < <(python3 - "$out" <<'PY'
import json, statistics, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        runs.setdefault(b["run_name"], []).append(b["real_time"])
def show(name, label):
    t = sorted(runs[name])
    print(f"  {label:<44} min {t[0]:7.2f}  median {statistics.median(t):7.2f}  max {t[-1]:7.2f} ms",
          file=sys.stderr)
    return statistics.median(t)
print("Settings store of 400 000 keys:", file=sys.stderr)
p = show("BM_StartWithLargeStore", "read, checked and indexed (start-up's path)")
b = show("BM_ReadLargeStoreBytesOnly", "the same bytes read bare")
print(f"{p:.1f} {b:.2f}")
PY
)
target "settings store, 400 000 keys: parse ms" "$parse" "<=" 40
target "settings store: parse / bare read" "$(awk -v p="$parse" -v b="$bytes" 'BEGIN { printf "%.1f", p / b }')" "<=" 27
