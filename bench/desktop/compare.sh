#!/usr/bin/env bash
# Side by side on the same 12-megapixel JPEG, on a virtual 1920x1080 screen (Xvfb): the time from
# starting a viewer on the picture to its window naming the picture (the picture decoded at full
# size and shown), for Orvanel, feh and nsxiv; median of several runs, as ratios. Then the in-process
# figures of bench_desktop against their targets. Run by scripts/bench; needs Xvfb, xdotool, feh and
# nsxiv (skipped when missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
bench=build/bench/bench/desktop/bench_desktop
viewer=build/bench/src/app/orvanel
[ -x "$bench" ] || bench=${BENCH_DESKTOP:-$bench}
[ -x "$bench" ] || { echo "compare.sh: build $bench first (scripts/bench)" >&2; exit 1; }
[ -x "$viewer" ] || viewer=${ORVANEL:-$viewer}
runs=${COMPARE_RUNS:-5}
work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$bench" --make-files "$work"
photo=$work/photo-4000x3000.jpg

echo
echo "In process (median of 5): ours against the library and Qt."
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null
python3 - "$work/ours.json" <<'PY'
import json, os, sys
t = {}
targets = []
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].endswith("_median"):
        scale = {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
        t[b["name"].split("/")[0].replace("_median", "")] = b["real_time"] * scale
def line(label, ours, other, target):
    print("  %-58s %7.1f ms %7.1f ms  %5.2f  (target %s)" % (label, t[ours], t[other], t[ours] / t[other], target))
    targets.append((label, "%.2f" % (t[ours] / t[other]), *target.split()))
line("next picture, not decoded ahead / bare libjpeg", "BM_NextPictureDecodedNoLimit", "BM_LibjpegFullSize", "<= 1.2")
print("  %-58s %7.1f ms %7s     %5.2f  (target <= 1 frame, 16.7 ms)" % (
    "next picture decoded ahead: first repaint, 1920x1080 strip", t["BM_ShowPredecodedNeighbour"], "", t["BM_ShowPredecodedNeighbour"] / 16.7))
line("filtered reduction to the view / Qt smooth QImage::scaled", "BM_AreaScaled", "BM_QtSmoothScaled", "<= 1.5")
targets.append(("next picture decoded ahead: first repaint, ms", "%.1f" % t["BM_ShowPredecodedNeighbour"], "<=", "16.7"))
if os.environ.get("ORVANEL_BENCH_TARGETS"):
    with open(os.environ["ORVANEL_BENCH_TARGETS"], "a") as f:
        for row in targets:
            f.write("\t".join(row) + "\n")
PY

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool missing, no side-by-side run" >&2; exit 0; }
done
export DISPLAY=:$((90 + RANDOM % 100))
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

# Milliseconds from start to a window whose name contains the picture's name; the viewer is then ended.
time_to_title() {
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  # Polled every few milliseconds: xdotool's own --sync waits half a second between looks.
  for _ in $(seq 3000); do
    xdotool search --name "photo-4000x3000" >/dev/null 2>&1 && break
    sleep 0.005
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
measure() {
  for _ in $(seq "$runs"); do time_to_title "$@"; done | median
}

export ORVANEL_REGISTRY=$work/registry.reg XDG_CONFIG_HOME=$work/config
# nsxiv names its window through this hook, called once the picture is loaded.
mkdir -p "$XDG_CONFIG_HOME/nsxiv/exec"
printf '#!/bin/sh\nbasename "$1"\n' >"$XDG_CONFIG_HOME/nsxiv/exec/win-title"
chmod +x "$XDG_CONFIG_HOME/nsxiv/exec/win-title"
# One scripted start answers the first-run question, so the timed starts ask nothing.
printf 'answer cancel\nquit\n' | QT_QPA_PLATFORM=offscreen "$viewer" --script - >/dev/null 2>&1 || true
declare -A t
t[ours]=$(measure "$viewer" "$photo")
command -v feh >/dev/null && t[feh]=$(measure feh -g 1920x1080 --scale-down "$photo")
command -v nsxiv >/dev/null && t[nsxiv]=$(measure nsxiv -g 1920x1080 "$photo")
echo
echo "Start to the picture shown, 12-megapixel JPEG, 1920x1080 Xvfb (median of $runs; ratio = theirs / ours):"
printf '  %-10s %6s ms\n' orvanel "${t[ours]}"
for k in feh nsxiv; do
  [ -n "${t[$k]:-}" ] && printf '  %-10s %6s ms  %5s\n' "$k" "${t[$k]}" "$(awk -v a="${t[$k]}" -v b="${t[ours]}" 'BEGIN {printf "%.2f", a / b}')"
done
