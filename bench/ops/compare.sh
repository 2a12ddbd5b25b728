#!/usr/bin/env bash
# Side by side on one 12-megapixel picture: our operations (bench_ops) against vips on a single thread
# for the operations both have, and our tone operations against a plain copy of the buffer.
#
# vips runs as a command, so each of its timings includes starting up, mapping the input and writing
# the output; "vips copy" does only that, and its time is subtracted to leave the operation itself.
# Each operation is compared with the same operation (a 180-degree turn with a 180-degree turn, a
# linear halving with a linear kernel), and every figure on both sides is the median of the runs.
set -euo pipefail
cd "$(dirname "$0")/../.."

. bench/common.sh
bench=${BENCH_OPS:-build/bench/bench/ops/bench_ops}
runs=${RUNS:-5}
if [ ! -x "$bench" ]; then
  echo "compare.sh: $bench is missing (scripts/bench builds it)" >&2
  exit 1
fi
if ! command -v vips >/dev/null 2>&1; then
  echo "compare.sh: vips is missing (scripts/deps --bench installs libvips-tools)" >&2
  exit 1
fi
export VIPS_CONCURRENCY=1

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/orvanel-ops.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bench" --write-ppm "$work/photo.ppm"
vips copy "$work/photo.ppm" "$work/photo.v"
printf '3 3 9 0\n1 1 1\n1 1 1\n1 1 1\n' >"$work/box.mat"
# mid + 3 * (4 mid - up - down - left - right) / 10, as one integer kernel over 10
printf '3 3 10 0\n0 -3 0\n-3 22 -3\n0 -3 0\n' >"$work/sharpen.mat"

# Median wall time in milliseconds of a command over $runs runs (the statistic our side reports too).
best_ms() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

in="$work/photo.v" out="$work/out.v"
copy=$(best_ms vips copy "$in" "$out")
vips_blur=$(best_ms vips conv "$in" "$out" "$work/box.mat" --precision integer)
vips_sharpen=$(best_ms vips conv "$in" "$out" "$work/sharpen.mat" --precision integer)
vips_resize=$(best_ms vips reduce "$in" "$out" 2 2 --kernel cubic)
vips_linear=$(best_ms vips reduce "$in" "$out" 2 2 --kernel linear)
vips_rotate=$(best_ms vips rot "$in" "$out" d90)
vips_rotate270=$(best_ms vips rot "$in" "$out" d270)
vips_rotate180=$(best_ms vips rot "$in" "$out" d180)

# Our figures: real time in milliseconds per benchmark name.
ours=$("$bench" --benchmark_format=csv --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_filter='Memcpy|AddBrightness|AdjustContrast|SubtractChannels|Blur|Sharpen|Rotate|ResizeFastLinearHalf|ResizeBicubicHalf' \
  2>/dev/null | awk -F, '$1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name);
                                            sub(/^RunOp\//, "", name); sub(/^BM_/, "", name); print name, $3 }')
get() { awk -v n="$1" '$1 == n { print $2 }' <<<"$ours"; }

memcpy=$(get Memcpy)
echo "Pixel operations on a 4000 x 3000 picture (vips $(vips --version | sed 's/^vips-//'), one thread)"
echo
printf '%-24s %10s %12s %8s\n' "tone operation" "ours ms" "memcpy ms" "ratio"
for op in AddBrightness AdjustContrast SubtractChannels; do
  t=$(get "$op")
  awk -v o="$op" -v t="$t" -v m="$memcpy" 'BEGIN { printf "%-24s %10.1f %12.1f %7.2fx  (target <= 3x)\n", o, t, m, t / m }'
  target "$op / memcpy" "$(awk -v t="$t" -v m="$memcpy" 'BEGIN { printf "%.2f", t / m }')" "<=" 3
done
echo
printf '%-24s %10s %12s %8s\n' "operation" "ours ms" "vips ms" "ratio"
row() {  # our name, vips total time, vips description
  local t; t=$(get "$1")
  awk -v o="$1" -v t="$t" -v v="$2" -v c="$copy" -v d="$3" \
    'BEGIN { net = v - c; printf "%-24s %10.1f %12.1f %7.2fx  (vips %s; target < 1x)\n", o, t, net, t / net, d }'
  target "$1 / vips" "$(awk -v t="$t" -v v="$2" -v c="$copy" 'BEGIN { printf "%.2f", t / (v - c) }')" "<" 1
}
row Blur "$vips_blur" "conv 3x3 box, integer"
row Sharpen "$vips_sharpen" "conv 3x3 sharpen, integer"
row ResizeBicubicHalf "$vips_resize" "reduce 2 2 cubic"
row ResizeFastLinearHalf "$vips_linear" "reduce 2 2 linear"
row RotateClockwise "$vips_rotate" "rot d90"
row RotateCounterClockwise "$vips_rotate270" "rot d270"
row Rotate180 "$vips_rotate180" "rot d180"
echo
echo "vips times are net of \"vips copy\" on the same picture (${copy} ms: start-up, input and output)."
