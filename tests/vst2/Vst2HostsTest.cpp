// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in in a program that hosts it: parvel-render --vst2, whose render must equal the VST3
// module's for the same options.
#include "RunCommand.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Every render writes its WAV files into this build-time work directory, and each pass overwrites
// them.
const std::string kWork = PARVEL_TEST_WORK_DIR;

// A file that fails to read records a non-fatal failure with the reader's error and still returns
// the buffer, so the comparisons below run on whatever was read.
AudioBuffer Read(const std::string& path)
{
    AudioBuffer buffer;
    std::string error;
    EXPECT_TRUE(ReadAudioFile(path, buffer, error)) << error;
    return buffer;
}
} // namespace

TEST(Vst2Hosts, RenderThroughVst2EqualsTheVst3Module)
{
    const std::string params = "--param Band_LoMid=1 --param Freq_LoMid=1200 --param Q_LoMid=2.5 "
                               "--param Gain_LoMid=7.5 --param Band_High=1 --param HiShelf=1 --param Gain_High=-4 "
                               "--param Band_HP=1 --param Freq_HP=90 --param Order_HP=3 --param Band_LP=1 "
                               "--param Freq_LP=12000 --param Order_LP=1";
    // Each pass renders the same settings through both modules; the second pass changes channel
    // count, sample format, block size and sample rate together.
    for (const char* options : {"", "--mono --double --block 100 --sample-rate 44100"})
    {
        const std::string vst3 = kWork + "/vst3.wav", vst2 = kWork + "/vst2.wav";
        // Removing earlier outputs makes a render that exits 0 without writing fail at Read, not
        // pass on a stale file.
        std::remove(vst3.c_str());
        std::remove(vst2.c_str());
        std::string log;
        const std::string tool = std::string(PARVEL_RENDER_TOOL) + " " + options + " " + params;
        ASSERT_EQ(RunCommand(tool + " - " + vst3, &log), 0) << log;
        ASSERT_EQ(RunCommand(tool + " --vst2 " + PARVEL_VST2_PLUGIN + " - " + vst2, &log), 0) << log;
        const AudioBuffer a = Read(vst3), b = Read(vst2);
        ASSERT_EQ(a.channels, b.channels) << options;
        ASSERT_EQ(a.frames, b.frames) << options;
        ASSERT_EQ(a.sampleRate, b.sampleRate) << options;
        double worst = 0, peakChange = 0;
        // The channel and frame checks above make both sample vectors the same length, so indexing
        // b here stays in range.
        for (size_t i = 0; i < a.samples.size(); ++i)
            worst = std::max(worst, (double) std::abs(a.samples[i] - b.samples[i]));
        EXPECT_LE(worst, 1e-6) << options;

        // The setting did shape the audio: the VST2 render is not the unprocessed sweep.
        std::string flatLog;
        const std::string flat = kWork + "/flat.wav";
        // Without the parameter list the plug-in runs at its defaults, giving the reference to
        // compare against.
        ASSERT_EQ(RunCommand(std::string(PARVEL_RENDER_TOOL) + " " + options + " --vst2 " + PARVEL_VST2_PLUGIN + " - " + flat,
                      &flatLog),
                  0)
            << flatLog;
        const AudioBuffer f = Read(flat);
        for (size_t i = 0; i < f.samples.size() && i < b.samples.size(); ++i)
            peakChange = std::max(peakChange, (double) std::abs(f.samples[i] - b.samples[i]));
        // A difference above 0.05 shows the parameters changed the output.
        EXPECT_GT(peakChange, 0.05) << options;
    }
}
