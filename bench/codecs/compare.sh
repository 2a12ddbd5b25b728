#!/usr/bin/env bash
# Side by side on the same pictures: the picture records (bench_codecs, in process) against libvips
# through its C API in the same process (vips_thumbnail), and ImageMagick and djpeg, as ratios. Those
# two run as whole processes, so each one's time on a 1 x 1 picture of the same format with the same
# arguments (its start-up, library loading and file handling) is subtracted; what is left is the
# work on the picture, as ours is measured. Both sides are medians.
# Run by scripts/bench after the benchmarks; needs `scripts/deps --bench`.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=${BENCH_DIR:-build/bench}/bench/codecs/bench_codecs
[ -x "$bench" ] || { echo "compare.sh: build $bench first (scripts/bench)" >&2; exit 1; }
# ImageMagick's own program, not another "convert" earlier on PATH.
convert=${IM_CONVERT:-$(command -v convert-im6.q16 || command -v convert || true)}
for tool in "$convert" djpeg python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool missing (scripts/deps --bench)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --make-files "$work"
jpg=$work/photo-4000x3000.jpg
tif=$work/photo-3000x2000-lzw.tif
"$convert" -size 1x1 xc:gray "$work/tiny.jpg"
"$convert" -size 1x1 xc:gray -compress lzw "$work/tiny.tif"
runs=${COMPARE_RUNS:-7}

# Median wall time in milliseconds of `runs` runs of a command.
whole_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}
# The same, less the same command on the 1 x 1 picture of the same format (the file is the argument
# that ends in .jpg or .tif).
median_ms() {
  local args=() tiny=() a
  for a in "$@"; do
    args+=("$a")
    case "$a" in
      "$jpg") tiny+=("$work/tiny.jpg") ;;
      "$tif") tiny+=("$work/tiny.tif") ;;
      *) tiny+=("$a") ;;
    esac
  done
  local all floor
  all=$(whole_ms "${args[@]}")
  floor=$(whole_ms "${tiny[@]}")
  awk -v a="$all" -v f="$floor" 'BEGIN { d = a - f; if (d < 0.1) d = 0.1; printf "%.1f", d }'
}

# Our figures and the bare library limits, in milliseconds, from one benchmark run.
"$bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null
ours() {
  python3 - "$work/ours.json" "$1" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
for b in data["benchmarks"]:
    if b["name"] == sys.argv[2] + "_median":
        scale = {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
        print("%.1f" % (b["real_time"] * scale))
PY
}

declare -A t
t[ours_jthumb]=$(ours BM_JpegThumbnail)
t[ours_j800]=$(ours BM_JpegPicture/800/600)
t[ours_j1024]=$(ours BM_JpegPicture/1024/768)
t[lib_j8]=$(ours BM_LibjpegAlone/8/1)
t[lib_j4]=$(ours BM_LibjpegAlone/4/0)
t[ours_tthumb]=$(ours BM_TiffThumbnail)
t[plain_t]=$(ours BM_TiffRgbaStripsPlain)
t[lib_t]=$(ours BM_TiffReadEncodedStrip)

t[lib_j8slow]=$(ours BM_LibjpegAlone/8/0)
t[vips1_jthumb]=$(ours BM_VipsThumbnail/50/50/0/real_time)
t[vips1_j800]=$(ours BM_VipsThumbnail/800/600/0/real_time)
t[vips1_tthumb]=$(ours BM_VipsThumbnail/50/50/1/real_time)
t[im_jthumb]=$(median_ms "$convert" "$jpg" -thumbnail 50x50 "$work/m.bmp")
t[imhint_jthumb]=$(median_ms "$convert" -define jpeg:size=100x100 "$jpg" -thumbnail 50x50 "$work/m.bmp")
t[djpeg_j8]=$(median_ms djpeg -scale 1/8 -dct fast -nosmooth -outfile "$work/d.ppm" "$jpg")
t[im_j800]=$(median_ms "$convert" "$jpg" -resize 800x600 "$work/m.bmp")
t[imhint_j800]=$(median_ms "$convert" -define jpeg:size=1600x1200 "$jpg" -resize 800x600 "$work/m.bmp")
t[djpeg_j4]=$(median_ms djpeg -scale 1/4 -nosmooth -outfile "$work/d.ppm" "$jpg")
t[im_tthumb]=$(median_ms "$convert" "$tif" -thumbnail 50x50 "$work/m.bmp")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() {  # label, our key, other key
  printf '  %-44s %8s ms  %8s ms  %6s\n' "$1" "${t[$2]}" "${t[$3]}" "$(ratio "${t[$3]}" "${t[$2]}")"
}

echo
echo "Side by side (ours and libvips in process, libvips on one worker with its cache off, shrinking on load"
echo "with libjpeg's ISLOW DCT and reducing with its anti-aliased kernel, converting to sRGB; ImageMagick and"
echo "djpeg as processes net of their own run on a 1 x 1 picture; medians of $runs)."
echo "Ratio = their time / ours (above 1: we are faster); for library limits: ours / limit."
printf '  %-44s %11s  %11s  %6s\n' "" "ours" "other" "ratio"
echo "JPEG 4000x3000 thumbnail (1/8, IFAST):"
printf '  %-44s %8s ms  %8s ms  %6s\n' "ours / bare libjpeg (target <= 1.10)" "${t[ours_jthumb]}" "${t[lib_j8]}" \
  "$(ratio "${t[ours_jthumb]}" "${t[lib_j8]}")"
target "JPEG thumbnail: ours / bare libjpeg" "$(ratio "${t[ours_jthumb]}" "${t[lib_j8]}")" "<=" 1.10
printf '  %-44s %8s ms  %8s ms  %6s\n' "bare libjpeg 1/8: ISLOW / IFAST" "${t[lib_j8]}" "${t[lib_j8slow]}" \
  "$(ratio "${t[lib_j8slow]}" "${t[lib_j8]}")"
row "libvips vips_thumbnail in process, 1 worker" ours_jthumb vips1_jthumb
row "ImageMagick without jpeg:size" ours_jthumb im_jthumb
row "ImageMagick with jpeg:size" ours_jthumb imhint_jthumb
row "djpeg -scale 1/8 -dct fast -nosmooth" ours_jthumb djpeg_j8
echo "JPEG 4000x3000 full picture, 800x600 limit (1/4, ISLOW):"
printf '  %-44s %8s ms  %8s ms  %6s\n' "ours / bare libjpeg (target <= 1.10)" "${t[ours_j800]}" "${t[lib_j4]}" \
  "$(ratio "${t[ours_j800]}" "${t[lib_j4]}")"
target "JPEG 800x600: ours / bare libjpeg" "$(ratio "${t[ours_j800]}" "${t[lib_j4]}")" "<=" 1.10
printf '  %-44s %8s ms  %8s ms  %6s\n' "ours 1024x768 / bare libjpeg" "${t[ours_j1024]}" "${t[lib_j4]}" \
  "$(ratio "${t[ours_j1024]}" "${t[lib_j4]}")"
row "libvips vips_thumbnail 800x600 in process" ours_j800 vips1_j800
row "ImageMagick -resize without jpeg:size" ours_j800 im_j800
row "ImageMagick -resize with jpeg:size" ours_j800 imhint_j800
row "djpeg -scale 1/4 -nosmooth" ours_j800 djpeg_j4
echo "TIFF 3000x2000 LZW thumbnail (RGBA strips, 1/8 box):"
printf '  %-44s %8s ms  %8s ms  %6s\n' "ours / RGBA strips written plainly (<= 1.2)" "${t[ours_tthumb]}" "${t[plain_t]}" \
  "$(ratio "${t[ours_tthumb]}" "${t[plain_t]}")"
target "TIFF thumbnail: ours / plain RGBA strips" "$(ratio "${t[ours_tthumb]}" "${t[plain_t]}")" "<=" 1.2
printf '  %-44s %8s ms  %8s ms  %6s\n' "ours / TIFFReadEncodedStrip alone" "${t[ours_tthumb]}" "${t[lib_t]}" \
  "$(ratio "${t[ours_tthumb]}" "${t[lib_t]}")"
row "libvips vips_thumbnail in process, 1 worker" ours_tthumb vips1_tthumb
row "ImageMagick -thumbnail" ours_tthumb im_tthumb
