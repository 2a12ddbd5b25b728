#!/usr/bin/env bash
# The folder tree's opening of /usr against find listing the same two levels of folders: prints both
# times and the ratio.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="${BENCH_DIALOGS:-$here/../../build/bench/bench/dialogs/bench_dialogs}"
[ -x "$bench" ] || { echo "compare.sh: build bench_dialogs first (scripts/bench)" >&2; exit 1; }
usr="${ORVANEL_BENCH_USR:-/usr}"

. "$here/../common.sh"

find_ns=$(best_ns find "$usr" -mindepth 1 -maxdepth 2 -type d)
ours_ms=$("$bench" --benchmark_filter='BM_FolderTreeOpen$' --benchmark_format=json --benchmark_min_time=0.5 \
          2>/dev/null | python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["real_time"])')
python3 - "$find_ns" "$ours_ms" <<'PY'
import sys
find_ms = int(sys.argv[1]) / 1e6
ours_ms = float(sys.argv[2])
print(f"folder tree of /usr: {ours_ms:.2f} ms, find -maxdepth 2 -type d: {find_ms:.2f} ms, ratio {ours_ms / find_ms:.2f}")
PY
