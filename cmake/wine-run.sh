#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows builds' emulator for CTest: runs COMMAND... (wine and a program) as it is, except
# that a start which fails at once with nothing at all on stdout or stderr is tried once more.
# Now and then wine gives up on a start that way while the same program runs a moment later; a
# program that got going prints something (every test program does), so its failures stand.
out=$(mktemp) && err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine-run: no output and status $status; starting once more" >&2
    sleep 1
    "$@" >"$out" 2>"$err"
    status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
