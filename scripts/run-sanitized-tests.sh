#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the project a second time with AddressSanitizer and UndefinedBehaviorSanitizer (every
# finding fatal) into build-asan and runs the whole suite on that build, but for the install and
# package tests (they check files, not code).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh

cmake -S . -B build-asan -G Ninja -DGRASS_SANITIZE=ON -DGRASS_BUILD_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build-asan

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" -LE install
