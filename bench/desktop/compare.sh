#!/usr/bin/env bash
# The in-process figures of bench_desktop against their targets; then side by side on the same
# 12-megapixel JPEG, on a virtual 1920x1080 screen (Xvfb): the time from starting a viewer on the
# picture to its final frame (bench/startup's final_frame: the screen's last change before it stands
# still), for Orvanel, feh and nsxiv taking turns, min / median / max, as ratios. Run by scripts/bench;
# needs Xvfb, feh and nsxiv (skipped when missing).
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
        t[b["name"].replace("_median", "").replace("/real_time", "")] = b["real_time"] * scale
def line(label, ours, other, target):
    print("  %-58s %7.1f ms %7.1f ms  %5.2f  (target %s)" % (label, t[ours], t[other], t[ours] / t[other], target))
    targets.append((label, "%.2f" % (t[ours] / t[other]), *target.split()))
line("next picture, not decoded ahead / bare libjpeg", "BM_NextPictureDecodedNoLimit", "BM_LibjpegFullSize", "<= 1.2")
for box in ("1920/1080", "768/614"):
    name = "BM_NextPictureDecodedForView/" + box
    print("  %-58s %7.1f ms %7.1f ms  %5.2f" % ("decoded for a %s view / whole" % box.replace("/", "x"), t[name],
                                                t["BM_NextPictureDecodedNoLimit"], t[name] / t["BM_NextPictureDecodedNoLimit"]))
print("  %-58s %7.1f ms" % ("next picture decoded ahead whole (the device's way), final frame", t["BM_ShowPredecodedNeighbour"]))
print("  %-58s %7.1f ms %7s     %5.2f  (target <= 1 frame, 16.7 ms)" % (
    "next picture decoded ahead for the view: final frame, 1920x1080", t["BM_ShowNeighbourCopy"], "", t["BM_ShowNeighbourCopy"] / 16.7))
line("filtered reduction to the view / Qt smooth QImage::scaled", "BM_AreaScaled", "BM_QtSmoothScaled", "<= 1.5")
targets.append(("next picture decoded ahead: final frame, ms", "%.1f" % t["BM_ShowNeighbourCopy"], "<=", "16.7"))
if os.environ.get("ORVANEL_BENCH_TARGETS"):
    with open(os.environ["ORVANEL_BENCH_TARGETS"], "a") as f:
        for row in targets:
            f.write("\t".join(row) + "\n")
PY

poll=${BENCH_DIR:-build/bench}/bench/startup/final_frame
command -v Xvfb >/dev/null || { echo "compare.sh: Xvfb missing, no side-by-side run" >&2; exit 0; }
[ -x "$poll" ] || { echo "compare.sh: $poll missing, no side-by-side run" >&2; exit 0; }
export DISPLAY=:$((90 + RANDOM % 100))
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

export ORVANEL_REGISTRY=$work/registry.reg XDG_CONFIG_HOME=$work/config
# One scripted start answers the first-run question, so the timed starts ask nothing.
printf 'answer cancel\nquit\n' | QT_QPA_PLATFORM=offscreen "$viewer" --script - >/dev/null 2>&1 || true
# The viewers take turns; each run lasts until the screen stands still (final_frame), and the time
# is that of its last change: the picture as the user is left with it, filtered where the viewer
# filters, not a title or a first rough frame.
declare -A cmds=([orvanel]="$viewer $photo")
order=(orvanel)
command -v feh >/dev/null && cmds[feh]="feh -g 1920x1080 --scale-down $photo" && order+=(feh)
command -v nsxiv >/dev/null && cmds[nsxiv]="nsxiv -g 1920x1080 $photo" && order+=(nsxiv)
declare -A t
for _ in $(seq "$runs"); do
  for n in "${order[@]}"; do
    # shellcheck disable=SC2086
    out=$("$poll" -- ${cmds[$n]} 2>/dev/null) && t[$n]+="$(cut -d' ' -f2 <<<"$out") "
  done
done
stats() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {if (NR) printf "%.1f %.1f %.1f", a[1], a[int((NR+1)/2)], a[NR]; else print "- - -"}'; }
echo
echo "Start to the final frame, 12-megapixel JPEG, 1920x1080 Xvfb (ms, min median max of $runs; ratio = theirs / ours):"
read -r _ ours _ <<<"$(stats "${t[orvanel]:-}")"
for n in "${order[@]}"; do
  read -r lo mid hi <<<"$(stats "${t[$n]:-}")"
  printf '  %-10s %7s %7s %7s  %5s\n' "$n" "$lo" "$mid" "$hi" "$(awk -v a="$mid" -v b="$ours" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%.2f", a / b }')"
done
