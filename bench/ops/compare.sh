#!/usr/bin/env bash
# Side by side on one 12-megapixel picture: our operations (bench_ops) against libvips through its C
# API in the same process on one worker, its cache off, for the operations both have; and our tone
# operations against a plain copy of the buffer. Each operation is compared with the same operation
# (a 180-degree turn with a 180-degree turn, a 4-tap cubic halving with vips's 4-tap cubic reduce),
# and every figure on both sides is the median of the runs.
set -euo pipefail
cd "$(dirname "$0")/../.."

. bench/common.sh
bench=${BENCH_OPS:-build/bench/bench/ops/bench_ops}
runs=${RUNS:-5}
if [ ! -x "$bench" ]; then
  echo "compare.sh: $bench is missing (scripts/bench builds it)" >&2
  exit 1
fi
# Our figures: real time in milliseconds per benchmark name.
ours=$("$bench" --benchmark_format=csv --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_filter='Memcpy|AddBrightness|AdjustContrast|SubtractChannels|Blur|Sharpen|Rotate|ResizeFastLinearHalf|ResizeBicubicHalf' \
  2>/dev/null | awk -F, '$1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name);
                                            sub(/^RunOp\//, "", name); sub(/^RunVips\//, "vips_", name);
                                            sub(/^BM_/, "", name); print name, $3 }')
get() { awk -v n="$1" '$1 == n { print $2 }' <<<"$ours"; }

memcpy=$(get Memcpy)
echo "Pixel operations on a 4000 x 3000 picture, ours and libvips $(pkg-config --modversion vips 2>/dev/null) in the same process, one thread each"
echo
printf '%-24s %10s %12s %8s\n' "tone operation" "ours ms" "memcpy ms" "ratio"
for op in AddBrightness AdjustContrast SubtractChannels; do
  t=$(get "$op")
  awk -v o="$op" -v t="$t" -v m="$memcpy" 'BEGIN { printf "%-24s %10.1f %12.1f %7.2fx  (target <= 3x)\n", o, t, m, t / m }'
  target "$op / memcpy" "$(awk -v t="$t" -v m="$memcpy" 'BEGIN { printf "%.2f", t / m }')" "<=" 3
done
echo
printf '%-24s %10s %12s %8s\n' "operation" "ours ms" "vips ms" "ratio"
row() {  # our name, vips description
  local t v; t=$(get "$1"); v=$(get "vips_$1")
  [ -n "$v" ] || { echo "compare.sh: no libvips figure for $1 (bench_ops built without libvips-dev)" >&2; exit 1; }
  awk -v o="$1" -v t="$t" -v v="$v" -v d="$2" \
    'BEGIN { printf "%-24s %10.1f %12.1f %7.2fx  (vips %s; target < 1x)\n", o, t, v, t / v, d }'
  target "$1 / vips" "$(awk -v t="$t" -v v="$v" 'BEGIN { printf "%.2f", t / v }')" "<" 1
}
row Blur "conv 3x3 box, integer"
row Sharpen "conv 3x3 sharpen, integer"
row ResizeBicubicHalf "reduce 2 2 cubic, 4 taps as ours"
row ResizeFastLinearHalf "reduce 2 2 linear"
row RotateClockwise "rot d90"
row RotateCounterClockwise "rot d270"
row Rotate180 "rot d180"
echo
echo "Both sides from a picture in memory to a new picture in memory; vips writes its result out with"
echo "vips_image_write_to_memory, ours makes the record's new buffer."
