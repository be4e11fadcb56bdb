#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run-sanitized-tests.sh address|thread builds the project once more with a sanitizer and runs
# tests on that build; every finding fails its test.
#   address: AddressSanitizer and UndefinedBehaviorSanitizer into build-asan, and the whole suite
#            but for the install and package tests (they check files, not code);
#   thread:  ThreadSanitizer into build-tsan, and the tests labelled `threads`, the ones that run
#            grass-tile's threaded batch: a data race or a lock-order inversion fails the test.
#            scripts/tsan-qt.supp leaves out one race inside Qt itself and says why.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh

case "${1:-}" in
address)
    build=build-asan
    options=(-DGRASS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    tests=(-LE install)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    ;;
thread)
    build=build-tsan
    options=(-DGRASS_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    tests=(-L threads --no-tests=error)
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    TSAN_OPTIONS+=":suppressions=$PWD/scripts/tsan-qt.supp"
    ;;
*)
    echo "usage: $0 address|thread" >&2
    exit 2
    ;;
esac

cmake -S . -B "$build" -G Ninja -DGRASS_BUILD_BENCHMARKS=OFF "${options[@]}" > /dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "${tests[@]}"
