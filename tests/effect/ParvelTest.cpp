// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorLayout.h"
#include "Parvel.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Each test gets its own TempHome, and the tests write the settings file through it before they
// construct a Parvel. They expect the instance to take the saved values when it is built, so the
// file has to be written first.
class ParvelTest : public ::testing::Test
{
protected:
    TempHome home;
};

// Compares every parameter's value and default against the factory table with exact double
// equality. Passing an index as except skips that one parameter so the caller can check it
// separately. The default of -1 matches no index, so nothing is skipped.
void ExpectFactoryParams(const Parvel& fx, int except = -1)
{
    // The entries follow the parameter indices. For example, 100, 750, 3000 and 10000 sit at 1, 5,
    // 9 and 13, each followed by 0.707. The values 20 and 20000 sit at 19 and 22.
    const double factory[kNumParvelParams] = {0, 100, 0.707, 0, 0, 750, 0.707, 0, 0, 3000, 0.707, 0, 0,
                                              10000, 0.707, 0, 0, 0, 0, 20, 0, 0, 20000, 0, 0};
    for (int i = 0; i < kNumParvelParams; ++i)
    {
        if (i == except)
            continue;
        // The parameter's name is streamed into the message, so a failure names the parameter that
        // differs.
        EXPECT_EQ(fx.Param(i)->Value(), factory[i]) << fx.Param(i)->Name();
        EXPECT_EQ(fx.Param(i)->Default(), factory[i]) << fx.Param(i)->Name();
    }
}
} // namespace

TEST_F(ParvelTest, WithoutSettingsFileStartsFromFactoryValuesAndOptions)
{
    Parvel fx;
    ExpectFactoryParams(fx);
    const EditorOptions& o = fx.Options();
    EXPECT_EQ(o.sizeIndex, 0);
    // Size index 0 maps to a 204 by 379 editor. The GUI checks below expect the same numbers.
    EXPECT_EQ(EditorLayout::EditorWidthFor(o.sizeIndex), 204);
    EXPECT_EQ(EditorLayout::EditorHeightFor(o.sizeIndex), 379);
    EXPECT_FALSE(fx.AnalyserOn());
    EXPECT_TRUE(o.analyserInput);
    EXPECT_FALSE(o.showGain);
    EXPECT_TRUE(o.showBgText);
    EXPECT_FALSE(o.editorOpen);
    EXPECT_EQ(o.magRange, 24.0f);
    // A top of 10 and a bottom of -50 imply an analyser range of 60.
    EXPECT_EQ(o.analyserTop - o.analyserRange, -50.0f);
    EXPECT_EQ(o.analyserTop, 10.0f);
    EXPECT_EQ(fx.OutputGainFactor(), 1.0);
    ASSERT_NE(fx.GetGUI(), nullptr) << "every instance has its editor from the start";
    EXPECT_EQ(fx.GetGUI()->Width(), 204);
    EXPECT_EQ(fx.GetGUI()->Height(), 379);
}

TEST_F(ParvelTest, SavedDefaultsChangeOnlyWhatTheyHold)
{
    // Only freq_lo is saved, so the low frequency moves to 250 as both its value and its default.
    // ExpectFactoryParams then skips kFreq_Low and checks the rest.
    home.WriteSettings("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARVEL><DEFAULTS freq_lo=\"250\"/></PARVEL>\n");
    Parvel fx;
    EXPECT_EQ(fx.Param(kFreq_Low)->Value(), 250.0);
    EXPECT_EQ(fx.Param(kFreq_Low)->Default(), 250.0) << "hosts see the saved default";
    ExpectFactoryParams(fx, kFreq_Low);
    EXPECT_EQ(fx.Options().sizeIndex, 0);
}

TEST_F(ParvelTest, SavedOptionsReachTheNewInstance)
{
    // The size sits on the root element, while the options and parameters sit in DEFAULTS under
    // the file's own keys. For example, annalyserpre="0" turns analyserInput off, en_hi sets
    // kBand_High and cutorderhicut sets kOrder_LP.
    home.WriteSettings("<PARVEL size=\"1\"><DEFAULTS showgain=\"1\" showbgtext=\"0\" magrange=\"12\" "
                       "showanalyser=\"1\" annalyserpre=\"0\" analysertop=\"0\" analyserrange=\"90\" "
                       "gain=\"6\" en_hi=\"1\" cutorderhicut=\"3\"/></PARVEL>");
    Parvel fx;
    const EditorOptions& o = fx.Options();
    EXPECT_EQ(o.sizeIndex, 1);
    EXPECT_TRUE(o.showGain);
    EXPECT_FALSE(o.showBgText);
    EXPECT_EQ(o.magRange, 12.0f);
    EXPECT_TRUE(fx.AnalyserOn());
    EXPECT_FALSE(o.analyserInput);
    EXPECT_EQ(o.analyserTop, 0.0f);
    EXPECT_EQ(o.analyserRange, 90.0f);
    EXPECT_EQ(fx.Param(kGain)->Value(), 6.0);
    EXPECT_EQ(fx.Param(kBand_High)->Value(), 1.0);
    EXPECT_EQ(fx.Param(kOrder_LP)->Value(), 3.0);
}

// Sizes above 2 fall to 2 and negative sizes rise to 0. A missing size or an unreadable file gives
// 0. In every case the parameters stay at their factory values.
TEST_F(ParvelTest, DefaultSizeIsClampedIntoTheThreeSizes)
{
    const struct
    {
        const char* file;
        int size;
    } cases[] = {
        {"<PARVEL size=\"7\"/>", 2},
        {"<PARVEL size=\"-3\"/>", 0},
        {"<PARVEL size=\"2\"/>", 2},
        {"<PARVEL/>", 0},
        {"not xml at all", 0},
    };
    for (const auto& c : cases)
    {
        // Each case overwrites the file before a fresh instance reads it.
        home.WriteSettings(c.file);
        Parvel fx;
        EXPECT_EQ(fx.Options().sizeIndex, c.size) << c.file;
        ExpectFactoryParams(fx);
    }
}

// The analyser starts with no groups. A rate change builds all kGroups of them even though the
// analyser is off, and the band centres run from 20 Hz at index 0 to 20000 Hz at index 31.
TEST_F(ParvelTest, SampleRateChangeRebuildsTheAnalyserEvenWhileItIsOff)
{
    Parvel fx;
    ASSERT_FALSE(fx.AnalyserOn());
    EXPECT_EQ(fx.Analyser().GroupCount(), 0);
    fx.ChangeSampleRate(48000.0);
    EXPECT_EQ(fx.GetSampleRate(), 48000.0);
    EXPECT_EQ(fx.Analyser().GroupCount(), BandAnalyser::kGroups);
    EXPECT_FLOAT_EQ(fx.Analyser().bandFreqs[0], 20.0f);
    EXPECT_FLOAT_EQ(fx.Analyser().bandFreqs[31], 20000.0f);

    // Zero, negative, NaN and infinite rates are all rejected and leave the last valid rate of
    // 48000 in place.
    for (double bad : {0.0, -44100.0, std::nan(""), (double) INFINITY})
    {
        fx.ChangeSampleRate(bad);
        EXPECT_EQ(fx.GetSampleRate(), 48000.0) << "rate " << bad << " is ignored";
    }
}

TEST_F(ParvelTest, BlockSizeChangeSizesBaseAndAnalyser)
{
    Parvel fx;
    fx.ChangeBlockSize(512);
    EXPECT_EQ(fx.GetBlockSize(), 512);
    EXPECT_EQ(fx.Analyser().BlockLength(), 512);
    // A negative block size is stored as 0, both in the base and in the analyser.
    fx.ChangeBlockSize(-4);
    EXPECT_EQ(fx.GetBlockSize(), 0);
    EXPECT_EQ(fx.Analyser().BlockLength(), 0);
}

TEST_F(ParvelTest, EditorHooksTrackTheWindow)
{
    Parvel fx;
    fx.EditorOpened();
    EXPECT_TRUE(fx.Options().editorOpen);
    fx.EditorResized();
    fx.EditorClosed();
    EXPECT_FALSE(fx.Options().editorOpen);
}

// One 256-sample block of a 1 kHz sine at 44.1 kHz goes to the first input only, with a null
// second input pointer. The block must push some band peak above 0.1. Switching the analyser off
// and on again must then reset every peak to 0.
TEST_F(ParvelTest, SwitchingTheAnalyserOnStartsFromSilence)
{
    Parvel fx;
    fx.ChangeSampleRate(44100.0);
    fx.ChangeBlockSize(256);
    fx.SetAnalyserOn(true);
    std::vector<double> in(256), out0(256), out1(256);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(2.0 * M_PI * 1000.0 * (double) i / 44100.0);
    double* ins[2] = {in.data(), nullptr};
    double* outs[2] = {out0.data(), out1.data()};
    fx.RenderBlock(ins, outs, 256);
    float before = 0.0f;
    for (int b = 0; b < BandAnalyser::kBands; ++b)
        before = std::max(before, (float) fx.Analyser().peaks[(size_t) b]);
    EXPECT_GT(before, 0.1f);

    fx.SetAnalyserOn(false);
    fx.SetAnalyserOn(true);
    for (int b = 0; b < BandAnalyser::kBands; ++b)
        EXPECT_EQ(fx.Analyser().peaks[(size_t) b], 0.0f) << "band " << b;
}
