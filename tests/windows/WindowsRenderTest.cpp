// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows deliverables render as the Linux module does: the same EQ setting through
// parvel-render-x64.exe and parvel-render-x86.exe on their VST3 modules, and through the x64
// VST2 Parvel.dll, run under wine, against the Linux parvel-render on the Linux module. Every
// sample within 1e-6 (the builds share the filter code, in single precision, without fused
// multiply-adds).
#include "RunCommand.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string kWork = PARVEL_TEST_WORK_DIR;

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> WindowsBuilds()
{
    std::vector<std::string> builds;
    std::istringstream list(PARVEL_WINDOWS_BUILDS);
    for (std::string dir; std::getline(list, dir, ',');)
        if (!dir.empty())
            builds.push_back(dir);
    return builds;
}

AudioBuffer Read(const std::string& path)
{
    AudioBuffer buffer;
    std::string error;
    EXPECT_TRUE(ReadAudioFile(path, buffer, error)) << error;
    return buffer;
}

// The largest difference of two renders; infinity when their shapes differ.
double Difference(const AudioBuffer& a, const AudioBuffer& b)
{
    if (a.channels != b.channels || a.frames != b.frames || a.sampleRate != b.sampleRate
        || a.samples.size() != b.samples.size())
        return INFINITY;
    double worst = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
        worst = std::max(worst, (double) std::abs(a.samples[i] - b.samples[i]));
    return worst;
}
} // namespace

TEST(WindowsRender, EveryWindowsDeliverableRendersAsTheLinuxModule)
{
    const std::string params = "--param Band_LoMid=1 --param Freq_LoMid=1200 --param Q_LoMid=2.5 "
                               "--param Gain_LoMid=7.5 --param Band_High=1 --param HiShelf=1 --param Gain_High=-4 "
                               "--param Band_HP=1 --param Freq_HP=90 --param Order_HP=3 --param Band_LP=1 "
                               "--param Freq_LP=12000 --param Order_LP=1";
    const auto builds = WindowsBuilds();
    ASSERT_FALSE(builds.empty());
    bool sawX64 = false, sawX86 = false, sawVst2 = false;
    for (const char* options : {"", "--mono --double --block 100 --sample-rate 44100"})
    {
        SCOPED_TRACE(options);
        const std::string reference = kWork + "/linux.wav";
        std::remove(reference.c_str());
        std::string log;
        ASSERT_EQ(RunCommand(std::string(PARVEL_RENDER_TOOL) + " --module " + PARVEL_VST3_BUNDLE + " " + options +
                                 " " + params + " - " + reference,
                             &log),
                  0)
            << log;
        const AudioBuffer expected = Read(reference);
        ASSERT_GT(expected.frames, 0);

        for (const std::string& build : builds)
        {
            const bool x64 = Exists(build + "/tools/parvel-render-x64.exe");
            const std::string exe = build + (x64 ? "/tools/parvel-render-x64.exe" : "/tools/parvel-render-x86.exe");
            ASSERT_TRUE(Exists(exe)) << "no parvel-render-x64.exe or parvel-render-x86.exe in " << build;
            (x64 ? sawX64 : sawX86) = true;
            // Paths as the Windows programs see them: wine's drive Z: is "/".
            std::vector<std::string> plugins = {"--module Z:" + build + "/Parvel.vst3"};
            if (Exists(build + "/vst2/Parvel.dll"))
            {
                plugins.push_back("--vst2 Z:" + build + "/vst2/Parvel.dll");
                sawVst2 = true;
            }
            for (const std::string& plugin : plugins)
            {
                SCOPED_TRACE(exe + " " + plugin);
                const std::string out = kWork + "/windows.wav";
                std::remove(out.c_str());
                ASSERT_EQ(RunCommand(std::string(x64 ? PARVEL_WINE64 : PARVEL_WINE32) + " " + exe + " " + plugin + " " +
                                         options + " " + params + " - Z:" + out,
                                     &log),
                          0)
                    << log;
                EXPECT_LE(Difference(Read(out), expected), 1e-6);
            }
        }
    }
    EXPECT_TRUE(sawX64 && sawX86 && sawVst2) << "the x64 and x86 builds, and the VST2 plug-in, were all compared";
}
