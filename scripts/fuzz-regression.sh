#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the `fuzz` preset) and runs each once over its seed
# corpus in fuzz/corpus/, as a regression test: any input that crashes or breaks a check fails
# the script. Then each target fuzzes for a fixed number of inputs (QM_FUZZ_RUNS, 20000 unless
# set) from a fixed random seed, starting from a fresh copy of its seeds, so that every CI run
# does the same bounded work.
#
# With a number of seconds as argument it then goes on fuzzing for that long, keeping the inputs
# it finds in build/fuzz/corpus/ (the seeds stay as they are):
#     bash scripts/fuzz-regression.sh 600
# A crashing input is written to build/fuzz/ as crash-<hash>; run the target on that file alone
# to reproduce it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-0}
runs=${QM_FUZZ_RUNS:-20000}
targets=(profile_fuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}" -j "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
for target in "${targets[@]}"; do
    echo "== $target: seed corpus"
    # Given files rather than a directory, libFuzzer runs each input once and does not fuzz.
    build/fuzz/bin/"$target" fuzz/corpus/*
    echo "== $target: $runs inputs from seed 1"
    scratch=build/fuzz/runs-corpus/$target
    rm -rf "$scratch"
    mkdir -p "$scratch"
    cp fuzz/corpus/* "$scratch"/
    build/fuzz/bin/"$target" -runs="$runs" -seed=1 -artifact_prefix=build/fuzz/ "$scratch"
    if ((seconds > 0)); then
        echo "== $target: fuzzing for $seconds seconds"
        mkdir -p build/fuzz/corpus
        build/fuzz/bin/"$target" -max_total_time="$seconds" -artifact_prefix=build/fuzz/ \
            build/fuzz/corpus fuzz/corpus
    fi
done
