// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a command line as the tests' programs run their tools, and collects what it printed on
// stdout and stderr together. Linux: through the shell (popen). Windows: CreateProcess with the
// line as it is (no cmd.exe, whose quoting rules would take the line apart), both output streams
// on one pipe.
#pragma once

#include <string>

// The command's exit status; -1 when it could not be started or did not exit normally.
int RunCommand(const std::string& command, std::string* output = nullptr);
