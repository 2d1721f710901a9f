#!/usr/bin/env bash
# Sets up everything, then builds and runs the whole test suite twice: once as released, once
# under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

for preset in release dev; do
    echo "== $preset: configure, build, test"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

if [[ -x scripts/fuzz-regression.sh ]]; then
    bash scripts/fuzz-regression.sh
fi
