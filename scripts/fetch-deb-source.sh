#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fetch-deb-source.sh PACKAGE DEST: unpacks Debian's source package PACKAGE, with Debian's
# patches applied, as the folder DEST/PACKAGE, once; later calls find it there. The Windows
# builds compile libpng and libsndfile from these sources (cmake/WindowsThirdParty.cmake).
# Needs deb-src lines in apt's sources, which scripts/install-deps.sh adds.
set -euo pipefail
pkg=$1
dest=$2
if [ -d "$dest/$pkg" ]; then
    exit 0
fi

# Newest version first. A mirror may list a version whose files it does not hold yet; then the
# next older one is taken.
versions=$(apt-cache showsrc --only-source "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV | uniq)
if [ -z "$versions" ]; then
    echo "fetch-deb-source: apt knows no source package $pkg; run scripts/install-deps.sh as root" >&2
    exit 1
fi

mkdir -p "$dest"
work=$(mktemp -d "$dest/.fetch-$pkg.XXXXXX")
trap 'rm -rf "$work"' EXIT
for v in $versions; do
    if (cd "$work" && apt-get source -qq --only-source "$pkg=$v" >/dev/null 2>"$work/log"); then
        upstream=${v#*:}
        upstream=${upstream%-*}
        mv "$work/$pkg-$upstream" "$dest/$pkg"
        echo "fetch-deb-source: $pkg $v"
        exit 0
    fi
    rm -rf "${work:?}"/*
done
echo "fetch-deb-source: no version of $pkg could be fetched ($(echo $versions))" >&2
exit 1
