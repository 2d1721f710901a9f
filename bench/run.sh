#!/usr/bin/env bash
# Measures qsetup against its peers in one run: installs the peers and the plotting package from
# Debian (as root, only what is missing), builds the release preset with the benchmarks, then
# runs bench/compare.py (every figure on the disk and on a tmpfs) and bench/report.py, which
# writes docs/performance.md and docs/performance.png.
#
#     bash bench/run.sh                    # all sizes: 4K,1M,10M,100M (about 10 minutes)
#     QM_BENCH_SIZES=4K,1M bash bench/run.sh
#     QM_BENCH_BUILD=build/mine bash bench/run.sh        # an already configured build directory
#     QM_BENCH_BASELINE=/path/to/old/bin/qsetup bash bench/run.sh   # before/after figures
#
# crudini and configparser are measured up to 10 MB only: at 100 MB crudini alone takes about
# 100 s and 5 GB. QM_BENCH_ALL_SIZES=1 measures them at every size.
set -euo pipefail
cd "$(dirname "$0")/.."

# The project's own packages, and the peers and tools this run measures with.
bash scripts/setup.sh crudini git hyperfine libinih-dev python3 python3-matplotlib time

build=${QM_BENCH_BUILD:-build/release}
if [[ -z ${QM_BENCH_BUILD:-} ]]; then
    cmake --preset release >/dev/null
else
    # Configured again so that packages installed just now are found.
    cmake -S . -B "$build" >/dev/null
fi
jobs=$(nproc)
cmake --build "$build" -j "$jobs" \
    --target qsetup_tool qsetup qm_micro_bench profile_rewrite rewrite_floor inih_load

out="$build/bench"
mkdir -p "$out"
args=(--build "$build" --out "$out" --sizes "${QM_BENCH_SIZES:-4K,1M,10M,100M}")
if [[ -n ${QM_BENCH_BASELINE:-} ]]; then
    args+=(--baseline "$QM_BENCH_BASELINE")
fi
if [[ -n ${QM_BENCH_ALL_SIZES:-} ]]; then
    args+=(--all-sizes)
fi
# Debian's interpreter, whatever python3 comes first on PATH: the plot needs Debian's matplotlib.
/usr/bin/python3 bench/compare.py "${args[@]}"
/usr/bin/python3 bench/report.py "$out/results.json" docs/performance.md docs/performance.png
echo "bench: wrote docs/performance.md and docs/performance.png"
