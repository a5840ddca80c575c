#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, as root on Debian 12, what the build and the tests need. Idempotent and quiet:
# packages already present are skipped, and apt is not touched when nothing is missing.
# With the argument "fuzz" also clang and libFuzzer, which only scripts/fuzz.sh needs.
set -euo pipefail

packages=(cmake g++ make pkg-config googletest libgtest-dev libbenchmark-dev
          libpng-dev zlib1g-dev libsndfile1-dev juce-modules-source-data
          libfreetype-dev libfontconfig-dev fonts-dejavu-core)
if [ "${1:-}" = fuzz ]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

# The Windows builds (mingw-w64 cross compilers, posix threads; libpng and libsndfile are built
# from Debian's source packages, hence dpkg-dev and the deb-src lines) and their tests (wine,
# 64- and 32-bit, under a virtual X server).
packages+=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
           libz-mingw-w64-dev dpkg-dev wine wine64 wine32:i386 fonts-wine xvfb xauth)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "install-deps: $1; run as root" >&2
        exit 1
    fi
}

# wine32 needs the i386 architecture; `apt-get source` needs deb-src lines for the archive this
# machine already uses (the same URIs, suites and components as its deb lines).
update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    need_root "the i386 architecture is not enabled"
    dpkg --add-architecture i386
    update=1
fi
if ! grep -qsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources; then
    need_root "no deb-src lines are configured"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            > /etc/apt/sources.list.d/parvel-deb-src.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/parvel-deb-src.list
    fi
    update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $update -eq 1 ]; then
    need_root "missing packages (${missing[*]})"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
