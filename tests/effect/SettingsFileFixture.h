// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's tests run with the application-data folder in a fresh temporary home and
// read and write the file's bytes directly.
#pragma once

#include "SettingsFile.h"
#include "TempHome.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Each test gets a fresh TempHome. SetUp checks that SettingsFile resolves its path to
// appData/wexo/parvelsettings.xml, so the tests' direct reads and writes touch the same file the
// code under test uses.
class SettingsFileFixture : public ::testing::Test
{
protected:
    using Path = std::filesystem::path;

    void SetUp() override
    {
        ASSERT_FALSE(tempHome.Path().empty());
        home = tempHome.Path();
        appData = tempHome.AppDataFolder();
        ASSERT_EQ(appData / "wexo" / "parvelsettings.xml",
                  Path(SettingsFile::SettingsFilePath().getFullPathName().toStdString()));
    }

    Path Folder() const { return appData / "wexo"; }
    Path File() const { return Folder() / "parvelsettings.xml"; }

    void WriteFile(const std::string& bytes) const
    {
        // The folder may not exist yet. Binary mode writes the bytes unchanged, with no
        // line-ending translation.
        std::filesystem::create_directories(Folder());
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    std::string ReadFile() const { return ReadBytes(File()); }

    static std::string ReadBytes(const Path& p)
    {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file as raw bytes. A missing file yields an empty string.
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    TempHome tempHome;
    Path home;
    Path appData;
};
