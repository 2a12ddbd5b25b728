#!/usr/bin/env bash
# Thumbnails of a folder of 12-megapixel photos, side by side: Orvanel opened on the folder against
# nsxiv's thumbnail mode, under Xvfb. Both keep what they make in a cache folder of their own; a run is
# timed from the start of the process until that folder holds a thumbnail of every photo. Then the
# in-process figures of bench_thumbnails: the pool cold, the pool from the cache, and the floor
# (a bare 1/8 decode per photo, divided among the cores).
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${BENCH_DIR:-build/bench}
orvanel=$dir/src/app/orvanel
bench=$dir/bench/thumbnails/bench_thumbnails
photo_maker=$dir/bench/startup/make_startup_photo
for f in "$orvanel" "$bench" "$photo_maker"; do
  [ -x "$f" ] || { echo "compare.sh: $f is missing (scripts/bench builds it)" >&2; exit 1; }
done
photos=${PHOTOS:-200}

. bench/common.sh
start_headless
mkdir "$work/photos"
"$photo_maker" "$work/photos/p0.jpg"
for i in $(seq 1 $((photos - 1))); do ln "$work/photos/p0.jpg" "$work/photos/p$i.jpg"; done
printf 'answer cancel\nquit\n' >"$work/first.script"
XDG_CACHE_HOME=$work/unused "$orvanel" --script "$work/first.script" "$work/photos" >/dev/null 2>&1

# Seconds from the start of COMMAND until FOLDER holds N files; the command is then ended.
until_cached() {
  local folder=$1 n=$2; shift 2
  local start end count
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 60000); do
    count=$(find "$folder" -type f ! -name '*.tmp*' 2>/dev/null | wc -l)
    [ "$count" -ge "$n" ] && break
    sleep 0.005
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}

rm -rf "$work/cache"
ours=$(XDG_CACHE_HOME=$work/cache until_cached "$work/cache/orvanel/thumbnails" "$photos" "$orvanel" "$work/photos")
theirs=-
if command -v nsxiv >/dev/null; then
  theirs=$(XDG_CACHE_HOME=$work/cache until_cached "$work/cache/nsxiv" "$photos" nsxiv -t "$work/photos")
fi
echo "Thumbnails of $photos photos of 4000 x 3000, cold, whole process until all are cached ($(nproc) cores):"
echo "  orvanel $ours s   nsxiv -t $theirs s"
ORVANEL_BENCH_PHOTOS=$photos "$bench" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys, os
b = {x["name"].split("/")[0]: x for x in json.load(sys.stdin)["benchmarks"]}
n = b["BM_PoolCold"]["photos"]; cores = b["BM_PoolCold"]["threads"]
cold = b["BM_PoolCold"]["real_time"]; cached = b["BM_PoolFromCache"]["real_time"]; bare = b["BM_BareEighthDecode"]["real_time"]
floor = n * bare / cores
print(f"In process: pool cold {cold:.0f} ms; floor {n:.0f} x {bare:.1f} ms / {cores:.0f} cores = {floor:.0f} ms; ratio {cold / floor:.2f} (target <= 1.3)")
print(f"From the cache: {cached:.1f} ms, {cached / n:.3f} ms a photo (target < 1 ms)")
if os.environ.get("ORVANEL_BENCH_TARGETS"):
    with open(os.environ["ORVANEL_BENCH_TARGETS"], "a") as f:
        f.write(f"thumbnails cold: pool / decoding floor\t{cold / floor:.2f}\t<=\t1.3\n")
        f.write(f"thumbnail from the cache, ms a photo\t{cached / n:.3f}\t<\t1\n")
'
