// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFileWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{
// A temporary file this old is left over whatever its process: a writer needs milliseconds.
constexpr auto kLeftoverAge = std::chrono::hours(1);

std::atomic<unsigned> gWrites{0};

#ifdef _WIN32
using ProcessId = unsigned long;

ProcessId ThisProcess() { return GetCurrentProcessId(); }

bool ProcessRuns(ProcessId pid)
{
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD) pid);
    if (h == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED; // it exists, it is only not ours to query
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

bool MayReplace(const fs::path& file)
{
    const DWORD a = GetFileAttributesW(file.c_str());
    return a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_READONLY) == 0;
}

bool WriteNewFile(const fs::path& tmp, std::string_view bytes, const fs::path&)
{
    HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (ok && left > 0)
    {
        const DWORD piece = (DWORD) std::min<size_t>(left, 1u << 30);
        DWORD written = 0;
        ok = WriteFile(h, p, piece, &written, nullptr) && written == piece;
        p += written;
        left -= written;
    }
    ok = ok && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    return ok;
}

bool MoveOver(const fs::path& from, const fs::path& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
using ProcessId = long;

ProcessId ThisProcess() { return (ProcessId) getpid(); }

bool ProcessRuns(ProcessId pid)
{
    return pid > 0 && pid <= INT_MAX && (kill((pid_t) pid, 0) == 0 || errno == EPERM);
}

// Not when its owner took every write permission away (root could still write it), nor when
// this user may not write it.
bool MayReplace(const fs::path& file)
{
    struct stat st;
    if (stat(file.c_str(), &st) != 0)
        return errno == ENOENT;
    return (st.st_mode & 0222) != 0 && access(file.c_str(), W_OK) == 0;
}

bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0)
    {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= (size_t) n;
    }
    return true;
}

// The new file takes the old file's permissions, so replacing it changes only its content.
bool WriteNewFile(const fs::path& tmp, std::string_view bytes, const fs::path& old)
{
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = WriteAll(fd, bytes);
    if (ok && stat(old.c_str(), &st) == 0)
        ok = fchmod(fd, st.st_mode & 07777) == 0;
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

// The rename is made durable with the folder; a folder that cannot be synced still holds it.
bool MoveOver(const fs::path& from, const fs::path& to)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        return false;
    const int dir = open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        fsync(dir);
        close(dir);
    }
    return true;
}
#endif

// Where the bytes of path live: a symbolic link is followed to its file. Empty when a link
// leads nowhere.
fs::path ResolvedTarget(const std::string& path)
{
    std::error_code ec;
    fs::path target = fs::absolute(fs::u8path(path), ec);
    if (ec)
        return {};
    if (fs::is_symlink(fs::symlink_status(target, ec)))
    {
        target = fs::canonical(target, ec);
        if (ec)
            return {};
    }
    return target;
}

// The process id of a temporary file name "<file name>.<pid>.<number>.tmp", or -1.
long long WriterOf(const std::string& name, const std::string& fileName)
{
    const std::string prefix = fileName + ".";
    const std::string suffix = AtomicFileWriter::kTemporarySuffix;
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t dot = middle.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 18 || dot + 1 == middle.size())
        return -1;
    const auto allDigits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(middle.substr(0, dot)) || !allDigits(middle.substr(dot + 1)))
        return -1;
    return std::stoll(middle.substr(0, dot));
}
} // namespace

bool AtomicFileWriter::Replace(const std::string& path, std::string_view bytes)
{
    const fs::path target = ResolvedTarget(path);
    if (target.empty())
        return false;
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && (!fs::is_regular_file(status) || !MayReplace(target)))
        return false;

    // Unique within the process by the counter, across processes by the id, and against the
    // leftovers of an earlier process with the same id by the clock.
    const auto tick = (unsigned long long) std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path tmp = target;
    tmp += "." + std::to_string(ThisProcess()) + "." + std::to_string(tick + gWrites.fetch_add(1))
           + kTemporarySuffix;
    if (WriteNewFile(tmp, bytes, target) && MoveOver(tmp, target))
        return true;
    fs::remove(tmp, ec);
    return false;
}

int AtomicFileWriter::RemoveLeftovers(const std::string& path)
{
    const fs::path target = ResolvedTarget(path);
    if (target.empty())
        return 0;
    const std::string fileName = target.filename().u8string();
    const auto now = fs::file_time_type::clock::now();

    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    {
        const long long pid = WriterOf(it->path().filename().u8string(), fileName);
        if (pid < 0)
            continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        const bool old = !timeError && now - written > kLeftoverAge;
        if (old || (pid != (long long) ThisProcess() && !ProcessRuns((ProcessId) pid)))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& p : stale)
        if (fs::remove(p, ec))
            ++removed;
    return removed;
}
