#!/usr/bin/env bash
# How a fresh 12-megapixel decode buffer is best made at start-up: each run is a new process mapping
# one 36 MB buffer and writing it row by row (BM_FreshPictureBuffer, one iteration): 4 KB pages
# faulted in by the writes, MADV_HUGEPAGE, or MADV_POPULATE_WRITE (what Bitmap does), taking turns;
# min / median / max of RUNS each. In a long loop freed huge pages are reused, which no start-up
# sees, so only first mappings are timed here.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=${BENCH_DIR:-build/bench}/bench/codecs/bench_codecs
[ -x "$bench" ] || { echo "compare_hugepages.sh: build $bench first (scripts/bench)" >&2; exit 1; }
runs=${RUNS:-15}
declare -A t
for _ in $(seq "$runs"); do
  for a in 0 1 2; do
    t[$a]+="$("$bench" --benchmark_filter="FreshPictureBuffer/$a\$" --benchmark_min_time=0.000001 \
      --benchmark_format=json 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["real_time"])') "
  done
done
stats() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {printf "%.1f %.1f %.1f", a[1], a[int((NR+1)/2)], a[NR]}'; }
read -r _ plain _ <<<"$(stats "${t[0]}")"
read -r _ populated populated_max <<<"$(stats "${t[2]}")"
echo "A fresh 36 MB picture buffer written row by row, new process each run (ms, min median max of $runs;"
echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null), defrag $(cat /sys/kernel/mm/transparent_hugepage/defrag 2>/dev/null)):"
echo "  4 KB pages faulted one by one    $(stats "${t[0]}")"
echo "  MADV_HUGEPAGE                    $(stats "${t[1]}")   (fast when 2 MB pages are free, else compaction)"
echo "  MADV_POPULATE_WRITE, as made     $(stats "${t[2]}")"
target "fresh buffer: populated / faulted, median" "$(awk -v a="$populated" -v p="$plain" 'BEGIN { printf "%.2f", a / p }')" "<=" 1.0
# One cluster: the slowest populated run within half as much again as the median.
target "fresh buffer: populated slowest / median" "$(awk -v a="$populated_max" -v m="$populated" 'BEGIN { printf "%.2f", a / m }')" "<=" 1.5
