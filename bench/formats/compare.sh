#!/usr/bin/env bash
# Side by side on the same files: our HEIC and JPEG XL decodes (bench_formats, in process, medians)
# against the libraries' own command-line tools, each a whole process less its run on a 16 x 16 file
# of the same format (start-up, library loading). What each side does:
#   heif-convert writes the decoded picture as Y4M (YUV, no conversion to RGB); ours converts to RGB
#   and copies into the 24-bit picture.
#   djxl writes 8-bit PPM with 4 threads (--num_threads 4); ours decodes to 8-bit RGB with 4 threads.
# Target (issue figure): ours <= 1.1 x the tool.
# Run by scripts/bench after the benchmarks; needs `scripts/deps --bench` (libheif-examples, libjxl-tools).
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=build/bench/bench/formats/bench_formats
[ -x "$bench" ] || { echo "compare.sh: build $bench first (scripts/bench)" >&2; exit 1; }
for tool in heif-convert djxl python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool missing (scripts/deps --bench)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --make-files "$work"

# Median of 7 whole runs in milliseconds.
median_ms() {
  local times=()
  for _ in 1 2 3 4 5 6 7; do
    local t0 t1
    t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk 'NR == 4 { printf "%.2f", $1 / 1000 }'
}
net_ms() {  # net_ms BIG TINY command-with-@ (the @ is replaced by the file)
  local big=$1 tiny=$2; shift 2
  local a b
  a=$(median_ms "${@//@/$big}")
  b=$(median_ms "${@//@/$tiny}")
  python3 -c "print(f'{max($a - $b, 0.01):.2f}')"
}
heif_tool=$(net_ms "$work/photo.heic" "$work/tiny.heic" heif-convert @ "$work/out.y4m")
jxl_tool=$(net_ms "$work/photo.jxl" "$work/tiny.jxl" djxl @ "$work/out.ppm" --num_threads=4)
"$bench" --benchmark_filter='BM_Decode(Heic|Jxl)' --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/ours.json" 2>/dev/null
read -r heif_ours jxl_ours < <(python3 - "$work/ours.json" <<'PY'
import json, sys
runs = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
print(f'{runs["BM_DecodeHeic"]:.2f} {runs["BM_DecodeJxl"]:.2f}')
PY
)
heif_ratio=$(python3 -c "print(f'{$heif_ours / $heif_tool:.2f}')")
jxl_ratio=$(python3 -c "print(f'{$jxl_ours / $jxl_tool:.2f}')")
echo "HEIC 4000x3000: ours ${heif_ours} ms, heif-convert ${heif_tool} ms net: ${heif_ratio}x"
echo "JPEG XL 4000x3000: ours ${jxl_ours} ms, djxl ${jxl_tool} ms net: ${jxl_ratio}x"
target "HEIC decode / heif-convert (net of start-up)" "$heif_ratio" "<=" 1.1
target "JPEG XL decode / djxl (net of start-up)" "$jxl_ratio" "<=" 1.1
