#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the project once more with ThreadSanitizer into build-tsan and runs the tests labelled
# `threads` there: the ones that run grass-tile's threaded batch. A data race or a lock-order
# inversion fails the test; scripts/tsan-qt.supp leaves out one race inside Qt itself.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh

cmake -S . -B build-tsan -G Ninja -DGRASS_SANITIZE_THREAD=ON -DGRASS_BUILD_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-tsan

# The suppressions cover Qt's own code only; the file says why.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-qt.supp"
ctest --test-dir build-tsan --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
    -L threads --no-tests=error
