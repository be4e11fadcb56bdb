#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the generator's fuzz target with clang and the sanitizers into build-fuzz, replays the
# seed corpus in tests/fuzz/corpus once, input by input (the same run every time), and then
# fuzzes from it for a bounded time: FUZZ_SECONDS, 60 by default. The corpus in the repository is
# not changed. On a failure it prints the fuzzer's whole log and every input it kept (the crash,
# leak or timeout) in base64, so that the finding survives the machine; the inputs also stay in
# build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
seconds="${FUZZ_SECONDS:-60}"

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGRASS_FUZZ=ON -DGRASS_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/findings"
cp tests/fuzz/corpus/* "$work/corpus"/
fuzzer=(build-fuzz/tests/fuzz/fuzz_random_grass -max_len=4096 -artifact_prefix="$work/findings/")

# Prints the log $1 and the inputs the fuzzer kept, keeps them in build-fuzz/findings, and fails.
report_finding() {
    echo "FAIL: the fuzzer found a fault. Its whole log:" >&2
    cat "$1" >&2
    mkdir -p build-fuzz/findings
    local input
    for input in "$work/findings"/*; do
        [ -f "$input" ] || continue
        cp "$input" build-fuzz/findings/
        echo "The input $(basename "$input"), $(stat -c %s "$input") bytes, in base64" \
            "(base64 -d gives it back; replay it with fuzz_random_grass FILE):" >&2
        base64 "$input" >&2
    done
    exit 1
}

echo "Replaying the seed corpus"
"${fuzzer[@]}" -runs=0 -seed=1 "$work/corpus" > "$work/replay.log" 2>&1 ||
    report_finding "$work/replay.log"
grep -m 1 'INITED' "$work/replay.log" || true

echo "Fuzzing whole runs for ${seconds} s"
"${fuzzer[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work/corpus" \
    > "$work/fuzz.log" 2>&1 || report_finding "$work/fuzz.log"
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/fuzz.log" || true
