#!/usr/bin/env bash
# Start-up to the first painted picture of a 12-megapixel JPEG, side by side under Xvfb: Orvanel, a bare
# Qt window that decodes and draws the same picture, feh and nsxiv (when installed). Each run is timed
# from the start of the process to the moment the picture's marker colour shows on the screen (polled
# with XGetImage by first_paint). The programs take turns; every figure is the median of RUNS runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${BENCH_DIR:-build/bench}
poll=$dir/bench/startup/first_paint
bare=$dir/bench/startup/bare_window
orvanel=$dir/src/app/orvanel
for f in "$poll" "$bare" "$dir/bench/startup/make_startup_photo" "$orvanel"; do
  [ -x "$f" ] || { echo "compare.sh: $f is missing (scripts/bench builds it)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "compare.sh: Xvfb is missing" >&2; exit 1; }
runs=${RUNS:-9}

. bench/common.sh
start_headless
"$dir/bench/startup/make_startup_photo" "$work/photo.jpg"
# The first start asks about file types; answer it once so the timed starts go straight to the picture.
printf 'answer cancel\nquit\n' >"$work/first.script"
"$orvanel" --script "$work/first.script" "$work/photo.jpg" >/dev/null 2>&1

declare -A names=([orvanel]="$orvanel" [bare]="$bare")
command -v feh >/dev/null && names[feh]="feh --auto-zoom --geometry 768x614"
command -v nsxiv >/dev/null && names[nsxiv]="nsxiv -g 768x614"
declare -A times peaks cpus
for _ in $(seq "$runs"); do
  for n in "${!names[@]}"; do
    # shellcheck disable=SC2086
    out=$("$poll" 230 20 200 -- ${names[$n]} "$work/photo.jpg" 2>/dev/null) || out=""
    read -r t p c <<<"$out" || true
    [ -n "$out" ] && times[$n]+="$t " && peaks[$n]+="$p " && cpus[$n]+="$c "
  done
done
median() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {if (NR) printf "%.1f", a[int((NR+1)/2)]; else print "-"}'; }
o=$(median "${times[orvanel]:-}")
echo "First painted picture of a 4000 x 3000 JPEG under Xvfb (median of $runs, ms):"
for n in orvanel bare feh nsxiv; do
  [ -n "${names[$n]:-}" ] || continue
  m=$(median "${times[$n]:-}")
  p=$(median "${peaks[$n]:-}") c=$(median "${cpus[$n]:-}")
  awk -v n="$n" -v m="$m" -v o="$o" -v p="$p" -v c="$c" 'BEGIN { printf "  %-8s %8s ms  orvanel / this = %s   processor %5s ms   peak %6.1f MiB\n", n, m, (m > 0 ? sprintf("%.2f", o / m) : "-"), c, p / 1024 }'
done
echo "  (target: orvanel / bare <= 1.10)"
bare_ms=$(median "${times[bare]:-}")
target "first paint: orvanel / bare window" "$(awk -v o="$o" -v m="$bare_ms" 'BEGIN { printf "%.2f", m > 0 ? o / m : 99 }')" "<=" 1.10

# Memory at the first paint with a 10 000-picture album (links of the photo) against the bare window.
if [ "${ALBUM_PICTURES:-10000}" -gt 0 ]; then
  mkdir "$work/big"
  for i in $(seq "${ALBUM_PICTURES:-10000}"); do ln "$work/photo.jpg" "$work/big/p$i.jpg"; done
  printf 'answer cancel\nquit\n' >"$work/big.script"
  "$dir/src/tool/orvanel-tool" album new "$work/big.alb" --add-folder "$work/big" >/dev/null
  album_peaks="" bare_peaks=""
  for _ in $(seq 3); do
    out=$("$poll" 230 20 200 -- "$orvanel" "$work/big.alb" 2>/dev/null) && read -r _ p _ <<<"$out" && album_peaks+="$p "
    out=$("$poll" 230 20 200 -- "$bare" "$work/photo.jpg" 2>/dev/null) && read -r _ p _ <<<"$out" && bare_peaks+="$p "
  done
  a=$(median "$album_peaks") b=$(median "$bare_peaks")
  awk -v a="$a" -v b="$b" -v n="${ALBUM_PICTURES:-10000}" 'BEGIN { printf "Peak memory at the first paint, album of %d pictures: %.1f MiB; bare window %.1f MiB; ratio %.2f (target <= 1.2)\n", n, a / 1024, b / 1024, a / b }'
  target "first paint memory, big album: orvanel / bare" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')" "<=" 1.2
fi
