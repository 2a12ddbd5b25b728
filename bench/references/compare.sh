#!/usr/bin/env bash
# An album of a million references to one picture, opened by the program until it is idle (every
# record has its existence checked and its thumbnail), against the same program on an album of one
# reference to it: what the album's one distinct file costs. Both run offscreen with a private
# profile and an empty thumbnail cache; the figures are the whole process's wall time and peak
# resident memory (GNU time). Targets: under 5 s and under 1 GB for the million.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${BENCH_DIR:-build/bench}
orvanel=$dir/src/app/orvanel
maker=$dir/bench/references/make_reference_album
for f in "$orvanel" "$maker"; do
  [ -x "$f" ] || { echo "compare.sh: $f is missing (scripts/bench builds it)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "compare.sh: needs GNU time (/usr/bin/time)" >&2; exit 1; }
count=${REFERENCES:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/many" "$work/one"
"$maker" "$work/many" "$count"
"$maker" "$work/one" 1
printf 'answer cancel\nwait-idle\nquit\n' >"$work/script"

# Prints "SECONDS MEGABYTES" for the program opened on ROOT/refs.alb until idle.
until_idle() {
  local root=$1
  rm -rf "$work/profile"
  env HOME="$work/profile" XDG_CONFIG_HOME="$work/profile/config" XDG_CACHE_HOME="$work/profile/cache" \
    XDG_DATA_HOME="$work/profile/data" XDG_RUNTIME_DIR="$work/profile" QT_QPA_PLATFORM=offscreen \
    /usr/bin/time -f '%e %M' -o "$work/time" "$orvanel" --device-root "$root" --script "$work/script" \
    "$root/refs.alb" >/dev/null 2>&1
  awk '{ printf "%.2f %.0f", $1, $2 / 1024 }' "$work/time"
}

read -r many_s many_mb <<<"$(until_idle "$work/many")"
read -r one_s one_mb <<<"$(until_idle "$work/one")"
echo "Album of $count references to one 640 x 480 JPEG, opened until idle (whole process, offscreen):"
echo "  $count references: $many_s s, $many_mb MB peak   one reference: $one_s s, $one_mb MB peak"
. bench/common.sh
target "million references to one file: s to idle" "$many_s" "<" 5
target "million references to one file: MB peak" "$many_mb" "<" 1024
