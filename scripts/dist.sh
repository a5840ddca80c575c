#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every deliverable in Release (Linux, Windows x64 and Windows x86, each configuration
# once, in build-dist/) and gathers them in dist/:
#   dist/Parvel.vst3/Contents/{x86_64-linux/Parvel.so, x86_64-win/Parvel.vst3, x86-win/Parvel.vst3}
#   dist/vst2/Parvel.dll (Windows x64), dist/vst2/Parvel.so (Linux x86-64)
#   dist/tools/parvel-render, parvel-render-x64.exe, parvel-render-x86.exe
#   dist/INSTALL.txt
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
root=build-dist
configure_build() {
    local dir=$1; shift
    cmake -S . -B "$root/$dir" -DCMAKE_BUILD_TYPE=Release -DPARVEL_DEB_SOURCE_DIR="$PWD/$root/deb-src" "$@" >/dev/null
    cmake --build "$root/$dir" -j"$jobs" --target parvel_vst3 parvel-render \
        $( [ "$dir" = win32 ] || echo parvel_vst2 )
}
echo "== Linux"
configure_build linux
echo "== Windows x64"
configure_build win64 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/Toolchain-mingw-x86_64.cmake"
echo "== Windows x86"
configure_build win32 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/Toolchain-mingw-i686.cmake"

rm -rf dist
mkdir -p dist/Parvel.vst3/Contents dist/vst2 dist/tools
cp -r "$root/linux/Parvel.vst3/Contents/x86_64-linux" dist/Parvel.vst3/Contents/
cp -r "$root/win64/Parvel.vst3/Contents/x86_64-win" dist/Parvel.vst3/Contents/
cp -r "$root/win32/Parvel.vst3/Contents/x86-win" dist/Parvel.vst3/Contents/
cp "$root/linux/vst2/Parvel.so" "$root/win64/vst2/Parvel.dll" dist/vst2/
cp "$root/linux/tools/parvel-render" "$root/win64/tools/parvel-render-x64.exe" \
    "$root/win32/tools/parvel-render-x86.exe" dist/tools/
# The symbol tables only serve debuggers; the exports stay.
strip --strip-unneeded dist/Parvel.vst3/Contents/x86_64-linux/Parvel.so dist/vst2/Parvel.so dist/tools/parvel-render
x86_64-w64-mingw32-strip --strip-unneeded dist/Parvel.vst3/Contents/x86_64-win/Parvel.vst3 dist/vst2/Parvel.dll \
    dist/tools/parvel-render-x64.exe
i686-w64-mingw32-strip --strip-unneeded dist/Parvel.vst3/Contents/x86-win/Parvel.vst3 dist/tools/parvel-render-x86.exe

cat > dist/INSTALL.txt <<'TEXT'
Parvel 1.5.5, a parametric equaliser: installing

Each file below is complete on its own: copy it, nothing else is needed beside it. After
installing, let the DAW rescan its plug-ins (many do so only at start-up or on request).

VST3 (Windows x64 and x86, Linux x86-64): the folder Parvel.vst3 holds all three.
  Windows: copy the folder Parvel.vst3 into
      C:\Program Files\Common Files\VST3
  (64-bit hosts load Contents\x86_64-win\Parvel.vst3, 32-bit hosts Contents\x86-win\Parvel.vst3).
  Linux: copy the folder into ~/.vst3 for the current user (or /usr/lib/vst3 for everyone):
      mkdir -p ~/.vst3 && cp -r Parvel.vst3 ~/.vst3/

VST2 (Windows x64 and Linux x86-64):
  Windows: copy vst2\Parvel.dll into the folder the host scans for VST2 plug-ins (set in its
  preferences, often C:\Program Files\VSTPlugins or C:\Program Files\Steinberg\VSTPlugins).
  Linux: copy vst2/Parvel.so into ~/.vst:
      mkdir -p ~/.vst && cp vst2/Parvel.so ~/.vst/

parvel-render (command line: renders a WAV file, or a test sweep, through the plug-in):
  Windows: tools\parvel-render-x64.exe or tools\parvel-render-x86.exe, for the module of its own
  architecture. Linux: tools/parvel-render (needs libsndfile). Give the plug-in with
  --module PATH\Parvel.vst3 or --vst2 PATH\Parvel.dll; --help lists the options.

Per-user defaults are kept in wexo\parvelsettings.xml in the user's application-data folder
(%APPDATA% on Windows, ~/.config on Linux).
TEXT
echo "dist/:"
find dist -type f | sort
