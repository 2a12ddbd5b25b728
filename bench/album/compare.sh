#!/usr/bin/env bash
# The folder scan like with like, on one tree of 100 000 empty *.jpg files in 1 000 folders, both
# sides whole processes limited to the same two cores, taking turns, RUNS rounds:
#   album new   orvanel-tool album new OUT.alb --add-folder TREE --recursive: walks the tree, keeps
#               every picture and writes the album file
#   find        find TREE -iname '*.jpg' -type f, its 100 000 lines written to a file
# Wall and processor (user + system, all threads) time, min / median / max. (bench_album's AddFolder
# and BareWalk are for profiles only: the first lists with several threads, the second with one.)
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh
dir=${BENCH_DIR:-build/bench}
tool=$dir/src/tool/orvanel-tool
bench=$dir/bench/album/bench_album
for f in "$tool" "$bench"; do
  [ -x "$f" ] || { echo "compare.sh: build $f first (scripts/bench)" >&2; exit 1; }
done
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
python3 - "$tree/pictures" <<'PY'
import os, sys
for a in range(10):
    for b in range(100):
        d = os.path.join(sys.argv[1], f"A{a}", f"B{b}")
        os.makedirs(d)
        for p in range(100):
            open(os.path.join(d, f"P{p}.jpg"), "w").close()
PY
python3 - "$tool" "$tree" "${RUNS:-9}" <<'PY'
import os, resource, statistics, subprocess, sys, time
tool, tree, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
pictures = os.path.join(tree, "pictures")
cmds = {
    "album new": [tool, "album", "new", os.path.join(tree, "out.alb"), "--add-folder", pictures, "--recursive"],
    "find": ["find", pictures, "-iname", "*.jpg", "-type", "f"],
}
wall = {n: [] for n in cmds}; cpu = {n: [] for n in cmds}
for _ in range(runs):
    for name, cmd in cmds.items():
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        with open(os.path.join(tree, "out.txt"), "w") as out:
            subprocess.run(["taskset", "-c", "0,1"] + cmd, stdout=out, stderr=subprocess.DEVNULL, check=True)
        wall[name].append((time.perf_counter() - start) * 1e3)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu[name].append((after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1e3)
print(f"Folder scan of 100 000 files, whole processes on two cores, load {os.getloadavg()[0]:.0f} (ms, min median max of {runs}):")
for name in cmds:
    w, c = sorted(wall[name]), sorted(cpu[name])
    print(f"  {name:<10} wall {w[0]:7.1f} {statistics.median(w):7.1f} {w[-1]:7.1f}   processor {c[0]:7.1f} {statistics.median(c):7.1f} {c[-1]:7.1f}")
ratio_wall = statistics.median(wall["album new"]) / statistics.median(wall["find"])
ratio_cpu = statistics.median(cpu["album new"]) / statistics.median(cpu["find"])
if os.environ.get("ORVANEL_BENCH_TARGETS"):
    with open(os.environ["ORVANEL_BENCH_TARGETS"], "a") as f:
        f.write(f"album new, 100 000 files: wall / find's\t{ratio_wall:.2f}\t<=\t1.2\n")
        f.write(f"album new, 100 000 files: processor / find's\t{ratio_cpu:.2f}\t<=\t2\n")
PY
