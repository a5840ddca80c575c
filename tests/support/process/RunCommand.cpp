// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunCommand.h"

#if defined(_WIN32)
#include <windows.h>

#include <vector>

// Runs the command line with its standard output and error sent to one pipe, hands the collected
// text to output when given, and returns the exit code, or -1 when the pipe, the process or its
// exit code cannot be had.
int RunCommand(const std::string& command, std::string* output)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return -1;
    // Only the write end is passed to the child; the read end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    // CreateProcessA takes a writable, null-terminated command line, hence this copy.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = writeEnd;
    start.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
    // The parent's copy of the write end must be closed, or ReadFile would never see the pipe end
    // and the loop below would not stop.
    CloseHandle(writeEnd);
    if (!started)
    {
        CloseHandle(readEnd);
        return -1;
    }

    std::string text;
    char buffer[4096];
    DWORD got = 0;
    // Reads until the pipe breaks or gives nothing; draining it before the wait keeps a child that
    // fills the pipe from waiting on this process.
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    const bool exited = GetExitCodeProcess(process.hProcess, &code) != 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (output)
        *output = text;
    return exited ? (int) code : -1;
}
#else
#include <cstdio>
#include <sys/wait.h>

int RunCommand(const std::string& command, std::string* output)
{
    // The shell's 2>&1 folds standard error into the same text.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char line[512];
    std::string text;
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        text += line;
    const int status = ::pclose(pipe);
    if (output)
        *output = text;
    // A child that did not exit normally, such as one ended by a signal, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif
