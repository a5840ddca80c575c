#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows builds' emulator for CTest: runs COMMAND... (wine and a program) as it is, except
# that a run which wine itself did not survive is tried once more:
# - a start that fails at once with nothing at all on stdout or stderr. Now and then wine gives up
#   on a start that way while the same program runs a moment later; a program that got going
#   prints something (every test program does).
# - wine's own process killed by a signal (status 129 and up). A Windows program's crash ends
#   wine with the exception's low byte (5 for an access violation), never with a signal. The
#   32-bit wine sometimes faults in its own signal handling while it ends the process and
#   stops googletest's thread-exit watcher thread, after every test has passed.
# A program's own failures fail both runs, so they stand.
out=$(mktemp) && err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
if [ "$status" -gt 128 ] || { [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; }; then
    echo "wine-run: wine ended with status $status; starting once more" >&2
    sleep 1
    "$@" >"$out" 2>"$err"
    status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
