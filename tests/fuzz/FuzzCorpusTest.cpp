// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzers' corpus as regression cases: the seeds (states and settings files the plug-in
// wrote, files as a user may edit them) and every input a fuzzer found to crash or hang, each
// checked as the fuzzers check it. corpus/state holds effect states, corpus/settings settings
// files; corpus/vst3 holds VST3 streams, which the VST3 tests give to the built module.
#include "Parvel.h"
#include "SettingsInvariants.h"
#include "StateInvariants.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles(const char* folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(PARVEL_FUZZ_CORPUS) / folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
} // namespace

TEST(FuzzCorpus, EveryStateIsTakenWholeOrRefused)
{
    TempHome home;
    Parvel fx;
    const std::vector<fs::path> files = CorpusFiles("state");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
    {
        const std::string bytes = Bytes(file);
        EXPECT_EQ(CheckStateRestore(fx, Data(bytes), bytes.size()), "") << file.filename();
    }
}

TEST(FuzzCorpus, EverySettingsFileReadsAsLegalDefaults)
{
    const std::vector<fs::path> files = CorpusFiles("settings");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
    {
        const std::string bytes = Bytes(file);
        EXPECT_EQ(CheckSettingsRead(Data(bytes), bytes.size()), "") << file.filename();
    }
}
