#!/usr/bin/env bash
# The desktop grid of 10 000 pictures at 256-pixel cells on a 1920 x 1080 client, one scroll step
# (the back buffer's and the window's pixels moved, the uncovered rows drawn with their thumbnails and
# labels and put on the window, the scroll bar redrawn) against the floor of copying the same client
# area's bytes once, with a wheel notch (three lines) and a whole repaint (every visible cell drawn,
# not shown) beside them; and a 1920 x 1080 back buffer put on a backing store by
# QPainter::drawImage, from the views' own buffer (made and wrapped as ViewWidget does) against plain
# RGB32 and premultiplied ARGB32 QImages, with the 24-bit format they had before and an RGB32 buffer
# at the start of its page (where they began before) beside them, onto an RGB32 image laid out as a
# malloc'd one (16 bytes into a page) and onto a pixmap. All in one process, taking turns, min / median / max of 9
# repetitions, wall time (the 24-bit conversion runs on Qt's threads). Run by scripts/bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
bench=${BENCH_DIR:-build/bench}/bench/views/bench_desktop_grid
[ -x "$bench" ] || { echo "compare_desktop_grid.sh: build $bench first (scripts/bench)" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "Desktop grid and present, load average before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
"$bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null
echo "  load average after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
read -r step floor image pixmap < <(python3 - "$out" <<'PY'
import sys
sys.path.insert(0, "bench")
from benchruns import load, show as show_run
runs = load(sys.argv[1])
def show(name, label):
    return show_run(runs, name, label, 52, 3)
step = show("BM_DesktopGridScrollStep", "grid scroll step, 10 000 pictures, 256 px")
floor = show("BM_DesktopGridClientCopy", "floor: the client area's bytes copied once")
show("BM_DesktopGridWheelNotch", "a wheel notch, three lines, as one scroll")
show("BM_DesktopGridRepaint", "whole repaint of the client area (not shown)")
p = {}
for target in ("image", "pixmap"):
    for source, what in (("views", "the views' buffer"), ("page_start", "RGB32 at a page start"),
                         ("BGR888", "a 24-bit BGR888"), ("RGB32", "an RGB32"), ("ARGB32P", "an ARGB32P")):
        p[source, target] = show(f"BM_Present/{source}_to_{target}", f"present {what} onto an RGB32 {target}")
def ratio(source, target):
    return p[source, target] / min(p["RGB32", target], p["ARGB32P", target])
image, pixmap = ratio("views", "image"), ratio("views", "pixmap")
print(f"  grid step / floor {step / floor:.1f}; present / unconverted: views' buffer image {image:.2f}, "
      f"pixmap {pixmap:.2f}; 24-bit image {ratio('BGR888', 'image'):.1f}, pixmap {ratio('BGR888', 'pixmap'):.1f}; "
      f"page start image {ratio('page_start', 'image'):.1f}",
      file=sys.stderr)
print(f"{step:.2f} {floor:.3f} {image:.2f} {pixmap:.2f}")
PY
)
target "desktop grid 10 000 x 256 px: scroll step ms" "$step" "<=" 8
target "desktop present 1920x1080: views' buffer / unconverted, image" "$image" "<=" 1.2
target "desktop present 1920x1080: views' buffer / unconverted, pixmap" "$pixmap" "<=" 1.2
