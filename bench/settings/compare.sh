#!/usr/bin/env bash
# The settings store read as start-up reads it, 400 000 keys (16 MiB), against the same bytes read
# bare into memory: both in one process, taking turns, min / median / max of 9 repetitions. The store
# side reads, checks and indexes every key; the bare side only reads. One value written through to the
# same store is shown beside them, and, where valgrind is installed, the instructions of one parse
# (callgrind), which do not depend on the machine's load. Run by scripts/bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=${BENCH_DIR:-build/bench}/bench/settings/bench_settings
[ -x "$bench" ] || { echo "compare.sh: build $bench first (scripts/bench)" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_filter='StartWithLargeStore|ReadLargeStoreBytesOnly|WriteToLargeStore' --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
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
show("BM_WriteToLargeStore", "one value written (formatted and replaced)")
print(f"{p:.1f} {b:.2f}")
PY
)
if command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null; then
  cg=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$cg" "$bench" --benchmark_filter='StartWithLargeStore' \
    --benchmark_min_time=0.001 >/dev/null 2>&1 || true
  ir=$(callgrind_annotate --inclusive=yes "$cg" 2>/dev/null | awk '/ParseRegistry\(/ && !ir { gsub(",", "", $1); ir = $1 } END { print ir }')
  rm -f "$cg" "$cg".*
  [ -z "$ir" ] || echo "  one parse, by callgrind: $ir instructions" >&2
fi
target "settings store, 400 000 keys: parse ms" "$parse" "<=" 40
target "settings store: parse / bare read" "$(awk -v p="$parse" -v b="$bytes" 'BEGIN { printf "%.1f", p / b }')" "<=" 27
