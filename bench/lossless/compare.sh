#!/usr/bin/env bash
# Side by side on the same 24-megapixel JPEG: our lossless quarter turn (bench_lossless, in process:
# read the file, move the coefficients, rewrite the markers, write the file) against
# `jpegtran -rotate 90 -copy all -outfile` doing the same work as a whole process, less its time on a
# 1 x 1 JPEG (start-up, library loading). Both sides are medians.
# Run by scripts/bench after the benchmarks; needs `scripts/deps --bench`.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=build/bench/bench/lossless/bench_lossless
[ -x "$bench" ] || { echo "compare.sh: build $bench first (scripts/bench)" >&2; exit 1; }
for tool in jpegtran python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool missing (scripts/deps --bench)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --make-files "$work"
big=$work/photo-6000x4000.jpg
runs=${COMPARE_RUNS:-7}
all=$(process_median_ms jpegtran -rotate 90 -copy all -outfile "$work/out.jpg" "$big")
floor=$(process_median_ms jpegtran -rotate 90 -copy all -outfile "$work/out1.jpg" "$work/tiny.jpg")
theirs=$(awk -v a="$all" -v f="$floor" 'BEGIN { d = a - f; if (d < 0.1) d = 0.1; printf "%.1f", d }')
"$bench" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null
ours=$(python3 - "$work/ours.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].endswith("_median"):
        print("%.1f" % (b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]))
PY
)
ratio=$(awk -v o="$ours" -v t="$theirs" 'BEGIN { printf "%.2f", o / t }')
echo "lossless quarter turn of 24 MP: ours ${ours} ms, jpegtran ${theirs} ms (${all} ms less ${floor} ms start-up): ${ratio} x"
target "lossless turn 24 MP / jpegtran" "$ratio" "<=" 1.1
