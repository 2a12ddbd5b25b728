#!/usr/bin/env bash
# Thumbnails of a folder of distinct 12-megapixel photos, side by side: Orvanel opened on the folder
# against nsxiv's thumbnail mode, under Xvfb. Both keep what they make in a cache folder of their own;
# a run is timed from the start of the process until that folder holds a thumbnail of every photo.
# The photos are lossless crops and turns of one photo of detail (jpegtran), no two alike. Then the
# in-process figures of bench_thumbnails on photos of its own: the pool cold (cache written, the
# writes counted) for the device's 50-pixel box and the desktop's 256-pixel one, the pool from its
# cache and from the desktop's shared cache, and the floor (every photo decoded at 1/8 by libjpeg alone, shared among as many threads as
# the pool has). Beside the wall time each gives the processor time of all its threads, which the
# other programs on a shared machine hardly move.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${BENCH_DIR:-build/bench}
orvanel=$dir/src/app/orvanel
bench=$dir/bench/thumbnails/bench_thumbnails
photo_maker=$dir/bench/startup/make_startup_photo
for f in "$orvanel" "$bench" "$photo_maker"; do
  [ -x "$f" ] || { echo "compare.sh: $f is missing (scripts/bench builds it)" >&2; exit 1; }
done
photos=${PHOTOS:-1000}
command -v jpegtran >/dev/null || { echo "compare.sh: jpegtran is missing (scripts/deps --bench)" >&2; exit 1; }

. bench/common.sh
start_headless
"$photo_maker" "$work/photo.jpg"
distinct_photos "$work/photo.jpg" "$work/photos" "$photos" || { echo "compare.sh: photos not made" >&2; exit 1; }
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
# The desktop presentation keeps them in the shared cache of the desktop's programs.
ours=$(XDG_CACHE_HOME=$work/cache until_cached "$work/cache/thumbnails" "$photos" "$orvanel" "$work/photos")
theirs=-
if command -v nsxiv >/dev/null; then
  theirs=$(XDG_CACHE_HOME=$work/cache until_cached "$work/cache/nsxiv" "$photos" nsxiv -t "$work/photos")
fi
echo "Thumbnails of $photos distinct photos of about 10 megapixels, cold, whole process until all are cached ($(nproc) cores):"
echo "  orvanel $ours s   nsxiv -t $theirs s"
ORVANEL_BENCH_PHOTOS=$photos "$bench" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys, os
b = {x["name"].split("/iterations")[0]: x for x in json.load(sys.stdin)["benchmarks"]}
floor = b["BM_BareEighthDecodeAll"]; cached = b["BM_PoolFromCache"]["real_time"]
n = floor["photos"]; cores = b["BM_PoolCold/50"]["threads"]
floor_wall, floor_cpu = floor["real_time"], floor["cpu_ms"]
print(f"In process, {n:.0f} distinct photos on {cores:.0f} threads; the floor (1/8 decodes alone, same threads, "
      f"nothing kept) {floor_wall:.0f} ms wall, {floor_cpu:.0f} ms processor (all threads):")
targets = []
for box in (50, 256):
    c = b[f"BM_PoolCold/{box}"]
    wall, cpu, writes = c["real_time"], c["cpu_ms"], c["cache_writes"]
    print(f"  pool cold, {box}-pixel box: {wall:.0f} ms wall ({wall / floor_wall:.2f} x), {cpu:.0f} ms processor "
          f"({cpu / floor_cpu:.2f} x), {writes:.0f} cache files written")
    if box == 50:
        targets.append(f"thumbnails cold, {n:.0f} distinct: pool / decoding floor\t{wall / floor_wall:.2f}\t<=\t1.15")
        targets.append(f"thumbnails cold: cache files written / photos\t{writes / n:.2f}\t>=\t1")
    targets.append(f"thumbnails cold, {box} px: processor time / floor\t{cpu / floor_cpu:.2f}\t<=\t1.15")
for box in (50, 256, 512):
    m = b[f"BM_PoolMemory/{box}"]
    resident, shown, kept = m["resident_mib"], m["thumbnails_mib"], m["kept_free_mib"]
    print(f"  once done, {box}-pixel box: {resident:.1f} MiB resident, {shown:.1f} MiB of it thumbnails, "
          f"{kept:.1f} MiB freed by the jobs but still held")
    targets.append(f"thumbnail workers, {box} px: freed MiB still held once done\t{kept:.1f}\t<=\t1")
print(f"From the cache: {cached:.1f} ms, {cached / n:.3f} ms a photo")
targets.append(f"thumbnail from the cache, ms a photo\t{cached / n:.3f}\t<=\t0.05")
sh = b["BM_PoolFromSharedCache/128"]; shared = sh["real_time"]; hit = b["BM_SharedCacheHit"]
decodes, hit_us = sh["decodes"], hit["cpu_time"]
print(f"From the shared cache at 128 px: {shared:.1f} ms, {shared / n:.3f} ms a photo, {decodes:.0f} decodes; "
      f"one hit on one thread {hit_us:.0f} us processor")
targets.append(f"thumbnail from the shared cache (128 px), ms a photo\t{shared / n:.3f}\t<=\t0.05")
targets.append(f"thumbnails from the shared cache: decodes\t{decodes:.0f}\t<=\t0")
if os.environ.get("ORVANEL_BENCH_TARGETS"):
    with open(os.environ["ORVANEL_BENCH_TARGETS"], "a") as f:
        f.write("".join(t + "\n" for t in targets))
'
