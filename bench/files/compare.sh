#!/usr/bin/env bash
# Move Files of 1000 files on one file system against mv, and Copy Files of 1000 photo-sized files
# (200 KB each) against cp, on the same files: best of several rounds each, and the ratios.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="${BENCH_FILES:-$here/../../build/bench/bench/files/bench_files}"
[ -x "$bench" ] || { echo "compare.sh: build bench_files first (scripts/bench)" >&2; exit 1; }
rounds=${COMPARE_RUNS:-7}

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src" "$tree/dst"
for i in $(seq 1000 1999); do head -c 204800 /dev/urandom >"$tree/src/IMG_$i.jpg"; done
sync

best_ns() {  # best of the rounds of one step; `reset` runs untimed after each
  local best=0 t0 t1
  for _ in $(seq "$rounds"); do
    t0=$(date +%s%N); eval "$1"; t1=$(date +%s%N)
    eval "$2"
    if [ "$best" -eq 0 ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best"
}

mv_ns=$(best_ns 'mv "$tree"/src/* "$tree"/dst/' 'mv "$tree"/dst/* "$tree"/src/')
cp_ns=$(best_ns 'cp "$tree"/src/* "$tree"/dst/' 'rm -f "$tree"/dst/*')
json=$(ORVANEL_BENCH_TREE="$tree" "$bench" --benchmark_format=json --benchmark_repetitions="$rounds" \
       --benchmark_report_aggregates_only=false 2>/dev/null)
python3 - "$mv_ns" "$cp_ns" "$json" <<'PY'
import json, sys
mv_ms, cp_ms = int(sys.argv[1]) / 1e6, int(sys.argv[2]) / 1e6
runs = json.loads(sys.argv[3])["benchmarks"]
def best(name):
    return min(b["real_time"] for b in runs if b["name"].split("/")[0] == name and b.get("run_type") == "iteration")
move, copy = best("BM_MoveFiles"), best("BM_CopyFiles")
print(f"Move Files of 1000 files: {move:.1f} ms; mv: {mv_ms:.1f} ms; ratio {move / mv_ms:.2f}")
print(f"Copy Files of 1000 photos (200 KB): {copy:.1f} ms; cp: {cp_ms:.1f} ms; ratio {copy / cp_ms:.2f}")
PY
