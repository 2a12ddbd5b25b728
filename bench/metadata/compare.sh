#!/usr/bin/env bash
# Side by side on the same 1 000 photos with a camera's EXIF and an XMP rating: our reading of their
# camera data on one thread (bench_metadata, in process) against one `exiv2 -pa` over all of them (it
# parses and prints every tag of each), less exiv2's time on one of them (its start-up), pinned to one
# core. Both sides are medians.
# Run by scripts/bench after the benchmarks; needs `scripts/deps --bench`.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=build/bench/bench/metadata/bench_metadata
[ -x "$bench" ] || { echo "compare.sh: build $bench first (scripts/bench)" >&2; exit 1; }
for tool in exiv2 taskset python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool missing (scripts/deps --bench)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --make-files "$work"
runs=${COMPARE_RUNS:-7}
all=$(process_median_ms taskset -c 0 exiv2 -pa "$work"/photo-*.jpg)
floor=$(process_median_ms taskset -c 0 exiv2 -pa "$work/photo-0000.jpg")
theirs=$(awk -v a="$all" -v f="$floor" 'BEGIN { d = a - f; if (d < 0.1) d = 0.1; printf "%.1f", d }')
taskset -c 0 "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null
median_of() {
  python3 - "$work/ours.json" "$1" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith(sys.argv[2]) and b["name"].endswith("_median"):
        print("%.1f" % (b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]))
PY
}
ours=$(median_of BM_CameraDataOf1000Photos)
rate=$(median_of BM_RateA12MegapixelJpeg)
dates=$(median_of BM_OrganizerDatesOf1000Photos)
ratio=$(awk -v o="$ours" -v t="$theirs" 'BEGIN { printf "%.2f", o / t }')
echo "camera data of 1000 photos, one core: ours ${ours} ms, exiv2 -pa ${theirs} ms (${all} ms less ${floor} ms start-up): ${ratio} x"
target "metadata of 1000 photos / exiv2 -pa" "$ratio" "<=" 1.2
dateRatio=$(awk -v d="$dates" -v o="$ours" 'BEGIN { printf "%.2f", d / o }')
echo "dates of 1000 photos before their thumbnails, one core: the organizer's own reader (file head, EXIF walk) ${dates} ms, Exiv2's camera data ${ours} ms: ${dateRatio} x"
target "organizer dates / Exiv2 camera data" "$dateRatio" "<=" 1.0
echo "a rating set on a 12-megapixel JPEG (its XMP marker replaced, the file written again): ${rate} ms"
target "rating a 12 MP JPEG, ms" "$rate" "<=" 20
