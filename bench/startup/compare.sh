#!/usr/bin/env bash
# Start-up to the final frame of a 12-megapixel JPEG with detail everywhere, side by side under Xvfb,
# the programs taking turns round by round (RUNS rounds, min / median / max each):
#   orvanel   the program on the photo
#   floor     a bare Qt window whose reader decodes at the libjpeg scale just above the window's size
#             (QImageReader::setScaledSize) and filters the rest: the least any viewer has to do
#   full      the same window decoding the whole picture and smoothly scaling it once
#   feh, nsxiv  fitting the photo to a window of the same size, anti-aliased (their defaults)
# final_frame watches the screen until it has stood still: "first" is the first frame a program shows,
# "final" the last one, the picture the user is left with. Memory: peak at the final frame, then peak
# and resident size once the program is idle. Then the same for a folder of ALBUM_PICTURES pictures and
# its album (orvanel, feh and nsxiv on the folder; orvanel on the ".alb").
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${BENCH_DIR:-build/bench}
poll=$dir/bench/startup/final_frame
bare=$dir/bench/startup/bare_window
orvanel=$dir/src/app/orvanel
for f in "$poll" "$bare" "$dir/bench/startup/make_startup_photo" "$orvanel" "$dir/src/tool/orvanel-tool"; do
  [ -x "$f" ] || { echo "compare.sh: $f is missing (scripts/bench builds it)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "compare.sh: Xvfb is missing" >&2; exit 1; }
runs=${RUNS:-9}
pictures=${ALBUM_PICTURES:-10000}

. bench/common.sh
start_headless
"$dir/bench/startup/make_startup_photo" "$work/photo.jpg"
# The first start asks about file types; answer it once so the timed starts go straight to the picture.
printf 'answer cancel\nquit\n' >"$work/first.script"
"$orvanel" --script "$work/first.script" "$work/photo.jpg" >/dev/null 2>&1 || true
echo "Start-up under Xvfb, load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores:"

# Runs every named command once per round, in turn; results in $work/results/NAME, one line a run.
# Each round starts one further along the order: a start runs some 25 ms slower right after another
# viewer's (here after feh or nsxiv), so every program takes every place in turn.
declare -A cmds
run_rounds() {
  local rounds=$1 n r i count=${#order[@]}
  mkdir -p "$work/results"
  for r in $(seq 0 $((rounds - 1))); do
    for i in $(seq 0 $((count - 1))); do
      n=${order[$(((r + i) % count))]}
      # shellcheck disable=SC2086
      "$poll" -- ${cmds[$n]} >>"$work/results/$n" 2>/dev/null || true
    done
  done
}
# min median max of column COL of NAME's results (scaled by DIV), "- - -" when there are none.
stats() {
  local file=$work/results/$1
  [ -s "$file" ] || { echo "- - -"; return; }
  awk -v c="$2" -v d="${3:-1}" '{print $c / d}' "$file" | sort -g |
    awk '{a[NR]=$1} END {printf "%.1f %.1f %.1f", a[1], a[int((NR+1)/2)], a[NR]}'
}
median() { stats "$1" "$2" "${3:-1}" | cut -d' ' -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print 99; else printf "%.2f", a / b }'; }

cmds=([orvanel]="$orvanel $work/photo.jpg" [floor]="$bare $work/photo.jpg" [full]="$bare --full $work/photo.jpg")
order=(orvanel floor full)
command -v feh >/dev/null && cmds[feh]="feh --auto-zoom --geometry 768x614 $work/photo.jpg" && order+=(feh)
command -v nsxiv >/dev/null && cmds[nsxiv]="nsxiv -g 768x614 $work/photo.jpg" && order+=(nsxiv)
run_rounds "$runs"
printf '  %-8s %-24s %-24s %-10s %s\n' "" "first frame ms" "final frame ms" "final MiB" "idle peak / resident MiB"
printf '  %-8s %-24s %-24s\n' "" "min median max" "min median max"
for n in "${order[@]}"; do
  printf '  %-8s %-24s %-24s %-10s %s / %s\n' "$n" "$(stats "$n" 1)" "$(stats "$n" 2)" "$(median "$n" 3 1024)" \
    "$(median "$n" 5 1024)" "$(median "$n" 6 1024)"
done
o=$(median orvanel 2)
o_min=$(stats orvanel 2 | cut -d' ' -f1) o_max=$(stats orvanel 2 | cut -d' ' -f3)
target "final frame: orvanel / floor (scaled decode)" "$(ratio "$o" "$(median floor 2)")" "<=" 1.10
[ -n "${cmds[feh]:-}" ] && target "final frame: orvanel / feh" "$(ratio "$o" "$(median feh 2)")" "<=" 0.85
# One cluster: the slowest start no more than a quarter above the fastest.
target "final frame: orvanel slowest / fastest" "$(ratio "$o_max" "$o_min")" "<=" 1.25

# A folder of links to the photo and its album: memory against the other viewers on the same folder,
# and the album's start against the folder's.
big_folder() {
  local count=$1 name=$2
  python3 - "$work/photo.jpg" "$work/$name" "$count" <<'PY'
import os, shutil, sys
photo, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.mkdir(folder)
source = photo
for i in range(count):
    if i and i % 30000 == 0:  # ext4 allows 65 000 links to a file, some file systems fewer: the next ones link to a copy
        source = os.path.join(folder, f"p{i:06d}.jpg")
        shutil.copyfile(photo, source)
        continue
    os.link(source, os.path.join(folder, f"p{i:06d}.jpg"))
PY
  "$dir/src/tool/orvanel-tool" album new "$work/$name.alb" --add-folder "$work/$name" >/dev/null
}
if [ "$pictures" -gt 0 ]; then
  big_folder "$pictures" big
  cmds=([folder]="$orvanel $work/big" [album]="$orvanel $work/big.alb")
  order=(folder album)
  command -v feh >/dev/null && cmds[feh_folder]="feh --auto-zoom --geometry 768x614 $work/big" && order+=(feh_folder)
  command -v nsxiv >/dev/null && cmds[nsxiv_folder]="nsxiv -r -g 768x614 $work/big" && order+=(nsxiv_folder)
  rm -rf "$work/results"
  run_rounds 3
  echo "A folder of $pictures pictures (median of 3; MiB):"
  for n in "${order[@]}"; do
    printf '  %-13s final frame %8s ms   at the final frame %6s   idle peak %6s   idle resident %6s\n' "$n" \
      "$(median "$n" 2)" "$(median "$n" 3 1024)" "$(median "$n" 5 1024)" "$(median "$n" 6 1024)"
  done
  if [ -n "${cmds[nsxiv_folder]:-}" ]; then
    target "$pictures pictures: orvanel at final frame / nsxiv peak" \
      "$(ratio "$(median folder 3)" "$(median nsxiv_folder 5)")" "<=" 1.0
    target "$pictures pictures: orvanel idle peak / nsxiv peak" \
      "$(ratio "$(median folder 5)" "$(median nsxiv_folder 5)")" "<=" 1.2
  fi
  target "$pictures pictures: .alb final frame / folder's" "$(ratio "$(median album 2)" "$(median folder 2)")" "<=" 1.0
fi
if [ "${HUGE_PICTURES:-100000}" -gt 0 ]; then
  big_folder "${HUGE_PICTURES:-100000}" huge
  cmds=([huge_folder]="$orvanel $work/huge" [huge_album]="$orvanel $work/huge.alb")
  order=(huge_folder huge_album)
  rm -rf "$work/results"
  run_rounds 3
  echo "A folder of ${HUGE_PICTURES:-100000} pictures (median of 3):"
  for n in "${order[@]}"; do
    printf '  %-13s final frame %8s ms   idle peak %6s MiB\n' "$n" "$(median "$n" 2)" "$(median "$n" 5 1024)"
  done
  target "${HUGE_PICTURES:-100000} pictures: orvanel idle peak MiB" "$(median huge_folder 5 1024)" "<=" 80
  target "${HUGE_PICTURES:-100000} pictures: .alb final frame / folder's" \
    "$(ratio "$(median huge_album 2)" "$(median huge_folder 2)")" "<=" 1.0
fi
