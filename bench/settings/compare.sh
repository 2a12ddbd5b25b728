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
import sys
sys.path.insert(0, "bench")
from benchruns import load, show as show_run
runs = load(sys.argv[1])
def show(name, label):
    return show_run(runs, name, label, 44, 2)
print("Settings store of 400 000 keys:", file=sys.stderr)
p = show("BM_StartWithLargeStore", "read, checked and indexed (start-up's path)")
b = show("BM_ReadLargeStoreBytesOnly", "the same bytes read bare")
print(f"{p:.1f} {b:.2f}")
PY
)
target "settings store, 400 000 keys: parse ms" "$parse" "<=" 40
target "settings store: parse / bare read" "$(awk -v p="$parse" -v b="$bytes" 'BEGIN { printf "%.1f", p / b }')" "<=" 27
