#!/usr/bin/env bash
# Side by side: a slide show tick (with the slide decoded ahead, and without) against djpeg decoding the
# same 4000 x 3000 JPEG, which is what a tick would cost if it had to decode; and an edit-view pan drag
# step on a 4000 x 3000 picture against the same step on a picture sixteen times smaller, which should
# cost the same (the window's pixels, not the picture's). Every figure is the best of several runs.
set -euo pipefail
cd "$(dirname "$0")/../.."

bench=${BENCH_EDIT_SHOW:-build/bench/bench/views/bench_edit_show}
runs=${RUNS:-5}
if [ ! -x "$bench" ]; then
  echo "compare_edit_show.sh: $bench is missing (scripts/bench builds it)" >&2
  exit 1
fi
if ! command -v djpeg >/dev/null 2>&1; then
  echo "compare_edit_show.sh: djpeg is missing (scripts/deps --bench installs libjpeg-turbo-progs)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvanel-show.XXXXXX")
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$bench" --write-jpeg "$work/slide.jpg"

best_ms() {
  local best="" start end us
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    us=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }'
}
djpeg_ms=$(best_ms djpeg -outfile /dev/null "$work/slide.jpg")

ours=$(QT_QPA_PLATFORM=offscreen "$bench" --benchmark_format=csv --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true 2>/dev/null |
  awk -F, '$1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name);
                               sub(/^BM_/, "", name); unit = $5; gsub(/"/, "", unit);
                               t = $3; if (unit == "us") t /= 1000; if (unit == "ns") t /= 1e6; print name, t }')
get() { awk -v n="$1" '$1 == n { print $2 }' <<<"$ours"; }

ahead=$(get SlideShowTick/Ahead)
noahead=$(get SlideShowTick/NoAhead)
big=$(get EditPanDragStep/4000/3000/240/268)
small=$(get EditPanDragStep/1000/750/240/268)
bigwide=$(get EditPanDragStep/4000/3000/1280/800)
smallwide=$(get EditPanDragStep/1600/1200/1280/800)

printf '%-46s %10s %10s %8s\n' "what" "ours ms" "ref ms" "ratio"
row() { awk -v w="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-46s %10.3f %10.3f %8.3f\n", w, a, b, a / b }'; }
row "show tick, decoded ahead / djpeg decode" "$ahead" "$djpeg_ms"
row "show tick, decoded in the tick / djpeg decode" "$noahead" "$djpeg_ms"
row "pan step 240x268: 4000x3000 / 1000x750" "$big" "$small"
row "pan step 1280x800: 4000x3000 / 1600x1200" "$bigwide" "$smallwide"
