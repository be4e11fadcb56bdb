#!/usr/bin/env bash
# Builds the generator's fuzz target with clang and the sanitizers and runs it for a bounded
# time from the seed corpus in tests/fuzz/corpus (the corpus in the repository is not changed).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGRASS_FUZZ=ON -DGRASS_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/fuzz/corpus/* "$work"/
mkdir -p build-fuzz/findings
echo "Fuzzing whole runs for ${seconds} s"
build-fuzz/tests/fuzz/fuzz_random_grass -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 "$work" 2>&1 | tail -n 12
