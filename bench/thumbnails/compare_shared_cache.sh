#!/usr/bin/env bash
# A folder of PHOTOS (1000) distinct photos whose thumbnails are in the desktop's shared cache, opened in
# the desktop grid at Large cells under Xvfb, against the same program opening an empty folder in the
# same grid (the window alone), taking turns round by round (RUNS rounds, min / median / max). Both are
# scripted the same way (the grid chosen, then nothing until ended) and timed by final_frame from the
# start of the process to the last change of the screen: the first screen of cells with their
# thumbnails. Beforehand one run fills the shared cache and another counts what a warm start decodes.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${BENCH_DIR:-build/bench}
orvanel=$dir/src/app/orvanel
poll=$dir/bench/startup/final_frame
photo_maker=$dir/bench/startup/make_startup_photo
for f in "$orvanel" "$poll" "$photo_maker"; do
  [ -x "$f" ] || { echo "compare_shared_cache.sh: $f is missing (scripts/bench builds it)" >&2; exit 1; }
done
command -v jpegtran >/dev/null || { echo "compare_shared_cache.sh: jpegtran is missing (scripts/deps --bench)" >&2; exit 1; }
photos=${PHOTOS:-1000}
runs=${RUNS:-9}

. bench/common.sh
start_headless
mkdir "$work/empty"
"$photo_maker" "$work/photo.jpg"
distinct_photos "$work/photo.jpg" "$work/photos" "$photos" || { echo "compare_shared_cache.sh: photos not made" >&2; exit 1; }

desktop=(--presentation desktop)
# The file-type question once, and the Large cells kept in the settings for every run after.
printf 'answer cancel\nmenu View>Thumbnails\nmenu View>Thumbnail Size>Large\nwait-idle\nstate %s\nquit\n' \
  "$work/seed.json" >"$work/seed.script"
QT_QPA_PLATFORM=offscreen "$orvanel" "${desktop[@]}" --script "$work/seed.script" "$work/photos" >/dev/null 2>&1
printf 'menu View>Thumbnails\nwait-idle\nstate %s\nquit\n' "$work/warm.json" >"$work/warm.script"
QT_QPA_PLATFORM=offscreen "$orvanel" "${desktop[@]}" --script "$work/warm.script" "$work/photos" >/dev/null 2>&1
read -r seeded decoded served < <(python3 - "$work/seed.json" "$work/warm.json" <<'PY'
import json, sys
seed = json.load(open(sys.argv[1]))["thumbnailsMade"]
warm = json.load(open(sys.argv[2]))["thumbnailsMade"]
print(int(seed["sharedStored"]), int(warm["decoded"]), int(warm["sharedCache"]))
PY
)
echo "Shared cache, $photos distinct photos at Large cells (256-pixel entries), load average $(cut -d' ' -f1-3 /proc/loadavg):"
echo "  entries stored by the first run $seeded; a warm start decodes $decoded and takes $served from the shared cache"

printf 'menu View>Thumbnails\nwait 600000\n' >"$work/show.script"
mkdir -p "$work/results"
for _ in $(seq "$runs"); do
  for n in photos empty; do
    "$poll" -- "$orvanel" "${desktop[@]}" --script "$work/show.script" "$work/$n" >>"$work/results/$n" 2>/dev/null || true
  done
done
stats() {
  awk '{print $2}' "$work/results/$1" | sort -g | awk '{a[NR]=$1} END {printf "%.0f %.0f %.0f\n", a[1], a[int((NR+1)/2)], a[NR]}'
}
read -r p_min p_med p_max < <(stats photos)
read -r e_min e_med e_max < <(stats empty)
echo "  final frame ms (min / median / max of $runs): $photos photos from the cache $p_min / $p_med / $p_max;" \
  "empty folder (the window alone) $e_min / $e_med / $e_max; load average after $(cut -d' ' -f1-3 /proc/loadavg)"
ratio=$(awk -v a="$p_med" -v b="$e_med" 'BEGIN { if (b <= 0) print 99; else printf "%.2f", a / b }')
target "shared cache, $photos photos: decodes of a warm start" "$decoded" "<=" 0
target "shared cache, $photos photos: first screen / window alone" "$ratio" "<=" 1.2
