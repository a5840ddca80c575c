// SPDX-License-Identifier: GPL-3.0-or-later
// Replaces a file's content as a whole: the new bytes go to a temporary file beside it, every
// write is checked, the file is flushed to the disk and closed, and only then renamed over the
// old one. A full disk, a failing write or a process killed midway therefore leaves the old file
// as it was; the temporary files of killed writers are removed by the next writer.
//
// The file's owner keeps a say: a file without any write permission (made read-only) is not
// replaced, and a symbolic link stays a link while the file it points to is replaced, keeping
// that file's permissions.
#pragma once

#include <string>
#include <string_view>

class AtomicFileWriter
{
public:
    // Writes bytes as the content of the file at path (UTF-8). False, with the old file (if
    // any) untouched and no temporary file left, when anything fails or the file may not be
    // replaced. The folder must exist.
    static bool Replace(const std::string& path, std::string_view bytes);

    // Removes the temporary files that writers of path left behind: those of processes that no
    // longer run, and any older than an hour. Returns how many it removed.
    static int RemoveLeftovers(const std::string& path);

    // The name pattern of the temporary files: "<file name>.<process id>.<number>.tmp".
    static constexpr const char* kTemporarySuffix = ".tmp";
};
