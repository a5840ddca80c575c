#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows part of the test command (scripts/test.sh): builds the x64 and the x86 Windows
# configuration with mingw-w64 (the deliverables, parvel-render and the test programs, once each)
# and runs their tests under wine, in a wine prefix made for this run inside the build root,
# under one virtual X server. ROOT/win64 holds the x64 VST3 module, the VST2 plug-in and
# parvel-render-x64.exe, ROOT/win32 the x86 VST3 module and parvel-render-x86.exe; the normal
# configuration compares their renders with its own afterwards.
# Usage: scripts/test-windows.sh ROOT
set -euo pipefail
self=$(readlink -f "$0")
cd "$(dirname "$self")/.."
root=$1

# One X server for the whole step: wine's first program on a display starts its desktop process,
# which then serves every later one.
if [ -z "${PARVEL_UNDER_XVFB:-}" ]; then
    PARVEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$self" "$@"
fi

jobs=$(nproc 2>/dev/null || echo 2)

# One prefix for the run (wineboot is slow), no Mono or Gecko installers, no debug channels. The
# wine server stays up while the tests run and is stopped when this step ends.
export WINEPREFIX=$PWD/$root/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$root"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w

# Release at -O1 without debug information: the tests run the same code paths, and building is
# the longest part of this step. (scripts/dist.sh builds the shipped files at full optimisation.)
for arch in x86_64:win64 i686:win32; do
    toolchain=${arch%%:*}
    dir=$root/${arch##*:}
    echo "== Windows ${toolchain} configuration (mingw-w64; tests under wine)"
    cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/Toolchain-mingw-$toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
        -DPARVEL_DEB_SOURCE_DIR="$PWD/$root/deb-src" -DPARVEL_WINEPREFIX="$WINEPREFIX" >/dev/null
    cmake --build "$dir" -j"$jobs"
    # A persistent server and a first program (which brings up wine's services and desktop) before
    # CTest starts listing the tests of each program.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wine cmd /c exit >/dev/null 2>&1 || true
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done
