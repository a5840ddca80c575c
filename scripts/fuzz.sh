#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The libFuzzer runs, outside the test command: installs clang and libFuzzer when missing, builds
# the three readers' fuzz targets in build-fuzz (every library instrumented, ASan + UBSan) and runs
# each for RUNS executions (default ten million), starting from a copy of its corpus in
# tests/fuzz/corpus. A crash, a sanitizer report, a broken invariant or an input that takes more
# than 5 seconds fails the run; the input is written to build-fuzz/finds/<corpus folder>/. Keep
# each find as tests/fuzz/corpus/<folder>/find-<what>, so that the suite runs it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-10000000}
bash scripts/install-deps.sh fuzz

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVEL_LIBFUZZER=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)" --target state_fuzzer settings_fuzzer vst3_state_fuzzer

for pair in state:state_fuzzer settings:settings_fuzzer vst3:vst3_state_fuzzer; do
    folder=${pair%%:*}
    target=${pair##*:}
    work=build-fuzz/corpus/$folder
    finds=build-fuzz/finds/$folder
    mkdir -p "$work" "$finds"
    cp tests/fuzz/corpus/"$folder"/* "$work"/
    echo "== $target: $runs executions"
    build-fuzz/tests/fuzz/"$target" -runs="$runs" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$finds/" "$work"
done
