// SPDX-License-Identifier: GPL-3.0-or-later
// parvel-render run as a user runs it: renders of the embedded sweep and of a WAV file, mono
// and stereo, 32 and 64 bit; the measured gain of an EQ setting at a few frequencies against
// the analog magnitudes the filters are matched to; exit codes for bad arguments.
#include "RunCommand.h"
#include "SweepSignal.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Holds the files that the tool runs write and read.
const std::string kWork = PARVEL_TEST_WORK_DIR;

// The arguments are appended to the tool path as one command line, so each test writes its options
// just as a user would type them.
int RunTool(const std::string& args, std::string* output = nullptr)
{
    return RunCommand(std::string(PARVEL_RENDER_TOOL) + " " + args, output);
}

// A failed read records a test failure and returns an empty buffer.
AudioBuffer Read(const std::string& path)
{
    AudioBuffer buffer;
    std::string error;
    EXPECT_TRUE(ReadAudioFile(path, buffer, error)) << error;
    return buffer;
}

// Rebuilds the default sweep in mono at the rendered rate as the reference, then asks SweepGainAt
// for the gain at hz. The gain is in dB, as the comparisons with the analog curves show.
double GainAt(const AudioBuffer& rendered, double hz)
{
    const SweepSpec spec;
    const AudioBuffer source = MakeSweep(spec, rendered.sampleRate, 1);
    double gain = 0;
    EXPECT_TRUE(SweepGainAt(spec, source, rendered, hz, gain)) << hz << " Hz";
    return gain;
}

// Analog magnitudes in dB: a bell of gain g dB, quality q at fc (the constant-Q form whose
// gain at fc is exactly g), and an n-th order Butterworth high-pass.
double BellDb(double f, double fc, double gDb, double q)
{
    // a is the square root of the linear gain. At f = fc, re is 0, so num/den = (a/q)^2 /
    // (1/(aq))^2 = a^4. For g = 9 that gives a = 10^0.225 = 1.679, and 10 * log10(a^4) = 9 dB.
    const double a = std::pow(10.0, gDb / 40.0), w = f / fc;
    const double re = 1.0 - w * w;
    const double num = re * re + std::pow(w * a / q, 2), den = re * re + std::pow(w / (a * q), 2);
    return 10.0 * std::log10(num / den);
}

double ButterworthHighPassDb(double f, double fc, int order)
{
    // This is |H|^2 = 1 / (1 + (fc/f)^(2n)), so at f = fc the result is -3.01 dB for any order.
    return -10.0 * std::log10(1.0 + std::pow(fc / f, 2.0 * order));
}
} // namespace

TEST(ParvelRenderTool, RendersTheSweepInEveryChannelAndSampleFormat)
{
    struct Case
    {
        const char* options;
        int channels;
    };
    // "-" as the input selects the embedded sweep. The last case also changes the block size,
    // which must not change the result.
    for (const Case& c : {Case{"", 2}, Case{"--mono", 1}, Case{"--double", 2}, Case{"--mono --double --block 100", 1}})
    {
        const std::string out = kWork + "/sweep.wav";
        // Removing the old output first keeps a previous run's file from passing the test.
        std::remove(out.c_str());
        std::string log;
        ASSERT_EQ(RunTool(std::string(c.options) + " - " + out, &log), 0) << c.options << "\n" << log;
        const AudioBuffer rendered = Read(out);
        EXPECT_EQ(rendered.channels, c.channels) << c.options;
        EXPECT_EQ(rendered.frames, 240000) << "5 s at 48 kHz";
        EXPECT_EQ(rendered.sampleRate, 48000.0);
        for (double hz : {30.0, 1000.0, 15000.0})
            EXPECT_NEAR(GainAt(rendered, hz), 0.0, 0.05) << c.options << ": flat by default at " << hz << " Hz";
    }
}

TEST(ParvelRenderTool, AnEqSettingShapesTheSweepLikeItsFilters)
{
    const std::string out = kWork + "/eq.wav";
    std::string log;
    ASSERT_EQ(RunTool("--param Band_HiMid=1 --param Freq_HiMid=2000 --param Q_HiMid=2 --param Gain_HiMid=9 "
                      "--param Band_HP=1 --param Freq_HP=100 --param Order_HP=3 - " + out,
                      &log),
              0)
        << log;
    const AudioBuffer rendered = Read(out);
    for (double hz : {60.0, 100.0, 200.0, 1000.0, 2000.0, 4000.0})
    {
        // Series filters add in dB. The 0.6 dB tolerance allows for the digital filters departing
        // from the analog curves.
        const double expected = BellDb(hz, 2000.0, 9.0, 2.0) + ButterworthHighPassDb(hz, 100.0, 4);
        EXPECT_NEAR(GainAt(rendered, hz), expected, 0.6) << hz << " Hz";
    }

    const std::string bypassed = kWork + "/bypassed.wav";
    // --bypass must leave the sweep as it is, even with an active 9 dB band.
    ASSERT_EQ(RunTool("--bypass --param Band_HiMid=1 --param Gain_HiMid=9 - " + bypassed, &log), 0) << log;
    EXPECT_NEAR(GainAt(Read(bypassed), 3000.0), 0.0, 0.01) << "bypass leaves the sweep as it is";
}

TEST(ParvelRenderTool, RendersAWavInputAndCarriesStateBetweenRuns)
{
    const std::string in = kWork + "/input.wav", out = kWork + "/fromfile.wav", state = kWork + "/state.bin";
    // A sweep from 1000 to 1000.0001 Hz is in effect a steady 1 kHz tone, with peak 0.25.
    AudioBuffer tone = MakeSweep(SweepSpec{1000.0, 1000.0001, 0.5, 0.25}, 44100.0, 1);
    std::string error;
    ASSERT_TRUE(WriteFloatWav(in, tone, error)) << error;
    std::string log;
    ASSERT_EQ(RunTool("--param Band_LoMid=1 --param Freq_LoMid=1000 --param Gain_LoMid=-12 --state-out " + state +
                          " " + in + " " + out,
                      &log),
              0)
        << log;
    AudioBuffer rendered = Read(out);
    EXPECT_EQ(rendered.sampleRate, 44100.0) << "the input's rate by default";
    EXPECT_EQ(rendered.channels, 2) << "a mono file feeds both channels of a stereo render";
    EXPECT_EQ(rendered.frames, tone.frames);
    double rms = 0;
    // Only the second half is measured, past the filter's settling. Channel 1 is the second
    // channel, which shows that the mono input fed both.
    for (long long n = tone.frames / 2; n < tone.frames; ++n)
        rms += (double) rendered.at(n, 1) * rendered.at(n, 1);
    rms = std::sqrt(rms / (double) (tone.frames - tone.frames / 2));
    // A sine's RMS is its peak over sqrt(2), here 0.1768. The cut centred on 1 kHz should bring
    // that down by 12 dB.
    EXPECT_NEAR(20.0 * std::log10(rms / (0.25 / std::sqrt(2.0))), -12.0, 0.2) << "the cut at its centre";

    // The saved state brings the same cut back without any --param.
    ASSERT_EQ(RunTool("--state-in " + state + " " + in + " " + out, &log), 0) << log;
    AudioBuffer again = Read(out);
    // Exact equality: the saved state must restore the very same settings.
    EXPECT_EQ(again.samples, rendered.samples);
}

TEST(ParvelRenderTool, BadArgumentsExitWithStatusTwo)
{
    std::string log;
    for (const char* args : {"--param Nonexistent=1", "--param Gain_Low=loud", "--param Gain_Low", "--block 0",
                             "--sample-rate fast", "--no-such-option", "--levels 100 " PARVEL_RENDER_TOOL})
    {
        // Every bad argument exits with 2 and writes an error prefixed "parvel-render:".
        EXPECT_EQ(RunTool(std::string(args) + " - " + kWork + "/never.wav", &log), 2) << args;
        EXPECT_NE(log.find("parvel-render:"), std::string::npos) << args << ": an error message on stderr";
    }
    // A missing module or input file exits with 1, unlike the argument errors above.
    EXPECT_EQ(RunTool("--module " + kWork + "/missing.vst3", &log), 1);
    EXPECT_EQ(RunTool(kWork + "/missing.wav " + kWork + "/never.wav", &log), 1);
    // --info lists each parameter's title and units and the class id.
    ASSERT_EQ(RunTool("--info", &log), 0);
    EXPECT_NE(log.find("title \"Freq_LoMid\", units \"Hz\""), std::string::npos) << log;
    EXPECT_NE(log.find("cid 0DE7AEF2DE004E4F5765786F50617276"), std::string::npos) << log;
}
