#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite: installs what is missing, then builds and runs every test in the two
# Windows configurations under wine (scripts/test-windows.sh), in a normal configuration, under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threading tests under ThreadSanitizer.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
root=build-test

configure_build() {
    local dir=$1; shift
    cmake -S . -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$root/$dir" -j"$jobs" ${PARVEL_TARGETS:+--target $PARVEL_TARGETS}
}

# The Windows deliverables and the suite's Windows build under wine; the normal configuration
# then compares their renders with the Linux module's.
bash scripts/test-windows.sh "$root"
windows=(-DPARVEL_WINDOWS_BUILDS="$PWD/$root/win64;$PWD/$root/win32" -DPARVEL_WINEPREFIX="$PWD/$root/wineprefix")

echo "== normal configuration"
configure_build release "${windows[@]}"
ctest --test-dir "$root/release" --output-on-failure -j"$jobs"

echo "== ASan + UBSan configuration"
configure_build asan -DPARVEL_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/asan" --output-on-failure -j"$jobs"

# The tests that race editor-side readers against the audio and host threads carry "Race" or
# "Thread" in their names; they run once more under ThreadSanitizer.
echo "== ThreadSanitizer configuration (threading tests)"
PARVEL_TARGETS="core_tests dsp_tests effect_tests editor_tests vst2_tests vst3_tests" configure_build tsan -DPARVEL_TSAN=ON
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$root/tsan" --output-on-failure -j"$jobs" -R 'Race|Thread'
