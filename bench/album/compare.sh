#!/usr/bin/env bash
# AddFolder against find on the same tree of 10 000 empty *.jpg files: prints both times and the ratio.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="${BENCH_ALBUM:-$here/../../build/bench/bench/album/bench_album}"
[ -x "$bench" ] || { echo "compare.sh: build bench_album first (scripts/bench)" >&2; exit 1; }

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
for a in $(seq 0 9); do
  for b in $(seq 0 9); do
    mkdir -p "$tree/A$a/B$b"
    (cd "$tree/A$a/B$b" && touch $(seq -f 'P%g.jpg' 0 99))
  done
done

. "$here/../common.sh"

find_ns=$(best_ns find "$tree" -iname '*.jpg')
ours_ms=$(ORVANEL_BENCH_TREE="$tree" "$bench" --benchmark_filter='BM_AddFolder$' --benchmark_format=json \
          --benchmark_min_time=0.5 2>/dev/null |
          python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["real_time"])')
python3 - "$find_ns" "$ours_ms" <<'PY'
import sys
find_ms = int(sys.argv[1]) / 1e6
ours_ms = float(sys.argv[2])
print(f"AddFolder of 10000 pictures: {ours_ms:.2f} ms; find -iname '*.jpg': {find_ms:.2f} ms; ratio {ours_ms / find_ms:.2f}")
PY
