// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the settings file: a save replaces the whole file or nothing, reports which, never
// leaves temporary files behind for good, and respects what the user did to the file.
#include "SettingsFile.h"

#include "AtomicFileWriter.h"
#include "SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{
namespace fs = std::filesystem;

class SettingsFileWriteTest : public SettingsFileFixture
{
protected:
    // The names in the settings folder, sorted.
    std::vector<std::string> FolderContent() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Defaults away from the factory values: a file of about 1.5 KB.
    static EffectDefaults Custom()
    {
        EffectDefaults d;
        d.freq = { 55.5, 420.0, 2500.25, 17000.0 };
        d.bandOn = { true, false, true, false };
        d.cutOrder = { 3, 5 };
        return d;
    }
};

#if !defined(_WIN32)
// A writable file size limit as a full disk leaves it: writes beyond it fail (EFBIG here,
// ENOSPC on a full disk) instead of stopping the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler)(int) = nullptr;
};
#endif

std::string Repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}
} // namespace

#if !defined(_WIN32)
// A full disk and killed writers are made with POSIX calls.
TEST_F(SettingsFileWriteTest, AFullDiskLeavesTheOldFileWholeAndTheSaveFails)
{
    ASSERT_TRUE(SettingsFile::SaveDefaultSize(2));
    ASSERT_TRUE(SettingsFile::SaveCurrentAsDefaults(Custom()));
    const std::string before = ReadFile();
    ASSERT_GT(before.size(), 1024u);
    {
        const FileSizeLimit nearlyFull(1024);
        EXPECT_FALSE(SettingsFile::SaveCurrentAsDefaults(EffectDefaults {}));
        EXPECT_FALSE(SettingsFile::SaveSettingsRoot(SettingsFile::LoadSettingsRoot().get()));
    }
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(FolderContent(), std::vector<std::string> { "parvelsettings.xml" }) << "no temporary file stays";
    EXPECT_EQ(SettingsFile::LoadDefaults().freq, Custom().freq);
}
#endif

TEST_F(SettingsFileWriteTest, FoldersOrFilesInTheWayFailTheSaveAndStay)
{
    // A plain file where the folder should be: nothing can be created or written.
    fs::create_directories(Folder().parent_path());
    std::ofstream(Folder()) << "in the way";
    EXPECT_FALSE(SettingsFile::SaveCurrentAsDefaults(EffectDefaults {}));
    EXPECT_FALSE(SettingsFile::SaveDefaultSize(1));
    EXPECT_FALSE(SettingsFile::ResetFactoryDefaults());
    EXPECT_FALSE(SettingsFile::SaveSettingsRoot(SettingsFile::LoadSettingsRoot().get()));
    EXPECT_TRUE(fs::is_regular_file(Folder()));

    // A folder where the file should be: it reads as empty and is not replaced.
    fs::remove(Folder());
    fs::create_directories(File() / "content");
    EXPECT_EQ(0, SettingsFile::LoadSettingsRoot()->getNumAttributes());
    EXPECT_FALSE(SettingsFile::SaveDefaultSize(1));
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_FALSE(SettingsFile::SaveSettingsRoot(nullptr));
}

#if !defined(_WIN32)
// A save killed at any moment leaves the old file or the new one, whole; the temporary files of
// killed saves are gone after the next save, while those of running writers stay.
TEST_F(SettingsFileWriteTest, SavesKilledMidwayLeaveNoTemporaryFilesBehind)
{
    ASSERT_TRUE(SettingsFile::SaveDefaultSize(2));
    for (int k = 0; k < 60; ++k)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            for (;;)
                SettingsFile::SaveCurrentAsDefaults(Custom());
        usleep((useconds_t) (300 + (k * 397) % 3000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_EQ(2, SettingsFile::LoadDefaultSize()) << "kill " << k << " left a damaged file";
    }

    // Named as a writer names them: one of a process that is gone, one of a running process,
    // one of a running process but old, and two files of other names.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string running = std::to_string(getppid());
    for (const std::string& name : { "parvelsettings.xml." + std::to_string(gone) + ".7.tmp",
                                     "parvelsettings.xml." + running + ".7.tmp", "parvelsettings.xml." + running + ".8.tmp",
                                     std::string("parvelsettings.xml.notes.tmp"), "other.xml." + std::to_string(gone) + ".1.tmp" })
        std::ofstream(Folder() / name) << "partial";
    fs::last_write_time(Folder() / ("parvelsettings.xml." + running + ".8.tmp"),
                        fs::file_time_type::clock::now() - std::chrono::hours(2));

    ASSERT_TRUE(SettingsFile::SaveDefaultSize(1));
    EXPECT_EQ(FolderContent(), (std::vector<std::string> { "other.xml." + std::to_string(gone) + ".1.tmp",
                                                           "parvelsettings.xml",
                                                           "parvelsettings.xml." + running + ".7.tmp",
                                                           "parvelsettings.xml.notes.tmp" }));
    EXPECT_EQ(1, SettingsFile::LoadDefaultSize());
}

#endif

// A file the user made read-only stays as it is.
TEST_F(SettingsFileWriteTest, ReadOnlyFilesStayAsTheyAre)
{
    ASSERT_TRUE(SettingsFile::SaveDefaultSize(2));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(File(), readOnly);
    const fs::perms seen = fs::status(File()).permissions();
    const std::string before = ReadFile();
    EXPECT_FALSE(SettingsFile::SaveDefaultSize(1));
    EXPECT_FALSE(SettingsFile::SaveCurrentAsDefaults(Custom()));
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(fs::status(File()).permissions(), seen);
    EXPECT_EQ(FolderContent(), std::vector<std::string> { "parvelsettings.xml" });
    fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
}

#if !defined(_WIN32)
// A file's permissions survive a save; a symbolic link stays a link to the file it names, which
// is replaced.
TEST_F(SettingsFileWriteTest, PermissionsAndLinksSurviveASave)
{
    ASSERT_TRUE(SettingsFile::SaveDefaultSize(2));
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(File(), ownerOnly);
    EXPECT_TRUE(SettingsFile::SaveDefaultSize(1));
    EXPECT_EQ(fs::status(File()).permissions(), ownerOnly);

    const Path real = home / "dotfiles" / "parvel.xml";
    fs::create_directories(real.parent_path());
    fs::rename(File(), real);
    fs::create_symlink(real, File());
    EXPECT_TRUE(SettingsFile::SaveDefaultSize(2));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(2, SettingsFile::LoadDefaultSize());
    EXPECT_NE(ReadBytes(real).find("size=\"2\""), std::string::npos);
    EXPECT_EQ(fs::status(real).permissions(), ownerOnly);

    fs::remove(real); // a link to nowhere: where it should lead is unknown, so nothing is written
    EXPECT_FALSE(SettingsFile::SaveDefaultSize(1));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(File())));
    EXPECT_FALSE(fs::exists(real));
}
#endif

// A saving command rewrites the file from what it read. A file it could not read may hold
// defaults, so it stays; a file that is not XML holds none, and is replaced.
TEST_F(SettingsFileWriteTest, FilesThatCannotBeReadAreNotReplaced)
{
    const std::string defaults = "<DEFAULTS freq_lo=\"250\"/>";
    const std::string unreadable[] = {
        "<PARVEL size=\"2\">" + defaults + std::string(SettingsFile::kMaxFileBytes, ' ') + "</PARVEL>",
        "<PARVEL size=\"2\">" + Repeat("<a/>", SettingsFile::kMaxTags) + defaults + "</PARVEL>",
        "<PARVEL size=\"2\">" + Repeat("<a>", SettingsFile::kMaxDepth) + Repeat("</a>", SettingsFile::kMaxDepth)
            + defaults + "</PARVEL>",
    };
    for (const std::string& bytes : unreadable)
    {
        SCOPED_TRACE("file of " + std::to_string(bytes.size()) + " bytes");
        WriteFile(bytes);
        EXPECT_FALSE(SettingsFile::SaveDefaultSize(1));
        EXPECT_FALSE(SettingsFile::SaveCurrentAsDefaults(Custom()));
        EXPECT_FALSE(SettingsFile::ResetFactoryDefaults());
        EXPECT_EQ(ReadFile(), bytes);
    }

    WriteFile("<PARVEL size=\"2\"><DEFAULTS freq_lo=\"250\"/"); // cut off: no XML
    EXPECT_TRUE(SettingsFile::SaveDefaultSize(1));
    EXPECT_EQ(1, SettingsFile::LoadDefaultSize());
}
