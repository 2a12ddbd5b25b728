#!/usr/bin/env bash
# The thumbnails' memory after a grid went from one end of a large folder to the other: PHOTOS (10 000)
# pictures at Huge cells (256-pixel thumbnails) in the desktop presentation, offscreen, scrolled page by
# page to the end with the workers done at each page. The same script runs with the default budget and
# with the budget lifted (every thumbnail kept, as before it existed), one after the other, ROUNDS
# rounds. Reported: the thumbnails' bytes the album holds at the end (state's thumbnailsHeld) and the
# process's peak resident memory (/usr/bin/time). The pictures are copies of 16 small photos under
# distinct names: every file has its own job, cache entry and thumbnail, which is what the memory counts.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${BENCH_DIR:-build/bench}
orvanel=$dir/src/app/orvanel
photo_maker=$dir/bench/startup/make_startup_photo
for f in "$orvanel" "$photo_maker" /usr/bin/time; do
  [ -x "$f" ] || { echo "compare_budget.sh: $f is missing (scripts/bench builds it)" >&2; exit 1; }
done
command -v jpegtran >/dev/null && command -v djpeg >/dev/null && command -v cjpeg >/dev/null ||
  { echo "compare_budget.sh: libjpeg-turbo's tools are missing (scripts/deps --bench)" >&2; exit 1; }
photos=${PHOTOS:-10000}
rounds=${ROUNDS:-2}

. bench/common.sh
start_headless
"$photo_maker" "$work/photo.jpg"
djpeg -scale 1/8 "$work/photo.jpg" | cjpeg -quality 90 >"$work/small.jpg"
mkdir "$work/photos"
for i in $(seq 0 15); do
  jpegtran -copy none -crop 320x240+$((16 * (i % 4)))+$((16 * (i / 4))) -outfile "$work/base$i.jpg" "$work/small.jpg"
done
for i in $(seq 0 $((photos - 1))); do echo "$work/base$((i % 16)).jpg $work/photos/p$i.jpg"; done |
  xargs -n 2 -P 8 cp
# Enough pages to reach the end from any cell size the window gives.
{
  printf 'answer cancel\nmenu View>Thumbnails\nmenu View>Thumbnail Size>Huge\nwait-idle\n'
  for _ in $(seq $((photos / 4))); do printf 'scroll pagedown\nwait-idle\n'; done
  printf 'state %s\nquit\n' "$work/end.json"
} >"$work/scroll.script"

run() {  # run LABEL [ENV...]: one scroll to the end; appends "held_bytes budget peak_kib count"
  rm -rf "$XDG_CACHE_HOME"
  env "${@:2}" QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%M' -o "$work/peak" \
    "$orvanel" --presentation desktop --script "$work/scroll.script" "$work/photos" >/dev/null 2>&1
  python3 - "$work/end.json" "$(cat "$work/peak")" >>"$work/$1" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
h = s["thumbnailsHeld"]
print(int(h["bytes"]), int(h["budget"]), int(sys.argv[2]), int(h["count"]), s["view"]["thumbSize"])
PY
}
for _ in $(seq "$rounds"); do
  run budget
  run unbounded ORVANEL_THUMBNAIL_MEMORY=1000000000000
done
median() {  # median COLUMN FILE
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
b_held=$(median 1 "$work/budget"); budget=$(median 2 "$work/budget"); b_peak=$(median 3 "$work/budget")
b_count=$(median 4 "$work/budget"); size=$(median 5 "$work/budget")
u_held=$(median 1 "$work/unbounded"); u_peak=$(median 3 "$work/unbounded"); u_count=$(median 4 "$work/unbounded")
echo "Thumbnails held after scrolling $photos pictures end to end at ${size}-pixel cells (median of $rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  with the budget ($(mib "$budget") MiB): $b_count thumbnails, $(mib "$b_held") MiB; process peak $(mib $((b_peak * 1024))) MiB"
echo "  every thumbnail kept (budget lifted): $u_count thumbnails, $(mib "$u_held") MiB; process peak $(mib $((u_peak * 1024))) MiB"
target "thumbnails held, $photos pictures at 256 px scrolled: MiB" "$(mib "$b_held")" "<=" "$(mib "$budget")"
target "peak memory, $photos pictures at 256 px scrolled: budget / all kept" \
  "$(awk -v a="$b_peak" -v b="$u_peak" 'BEGIN { printf "%.2f", a / b }')" "<=" 0.5
