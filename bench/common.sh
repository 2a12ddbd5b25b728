# Shared by the comparison scripts: source it, do not run it.

# Best of 10 runs of a command, in nanoseconds.
best_ns() {
  local best=0 t0 t1
  for _ in $(seq 10); do
    t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
    if [ "$best" -eq 0 ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best"
}

# Median wall time in milliseconds of $runs (default 7) runs of a command, its output and failure ignored.
process_median_ms() {
  local times=() start end
  for _ in $(seq "${runs:-7}"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# A private X server and private user folders in a new $work folder, both removed at exit: the
# programs compared neither see nor touch the user's own settings, caches or screen.
start_headless() {
  work=$(mktemp -d)
  local display=:$((90 + RANDOM % 200))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  headless_xvfb=$!
  trap 'kill $headless_xvfb 2>/dev/null; rm -rf "$work"' EXIT
  sleep 1
  export DISPLAY=$display HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
  mkdir -m 700 "$work/run"
}

# Notes a figure against its target for the table scripts/bench ends with: target LABEL VALUE OP LIMIT,
# OP one of < <= >= >. Python parts append the same tab-separated line to $ORVANEL_BENCH_TARGETS.
target() {
  [ -z "${ORVANEL_BENCH_TARGETS:-}" ] || printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$ORVANEL_BENCH_TARGETS"
}

# N distinct photos p0.jpg ... in FOLDER: lossless crops and turns of PHOTO (jpegtran), no two alike,
# so no decode or cache can lean on another photo's work. False when some were not made.
distinct_photos() {
  local photo=$1 folder=$2 n=$3 i
  local transforms=("" "-flip horizontal" "-flip vertical" "-rotate 180")
  mkdir -p "$folder"
  for i in $(seq 0 $((n - 1))); do
    # shellcheck disable=SC2086
    echo "jpegtran -copy none ${transforms[$((i % 4))]} -crop 3600x2840+$((16 * (i / 4 % 25)))+$((16 * (i / 100 % 10))) -outfile $folder/p$i.jpg $photo"
  done | xargs -P 8 -I{} sh -c '{}'
  [ "$(find "$folder" -name '*.jpg' | wc -l)" -eq "$n" ]
}
