// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in object through the VST3 interfaces a host uses: initialisation, parameters,
// buses, processing and state.
#include "Vst3TestHost.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Both host-facing ids lie far above the effect parameters' ids 0..24, so an id alone tells them
// apart; the first test expects them at list positions 0 and 1, ahead of the effect parameters.
constexpr ParamID kPreset = 0x70727374;
constexpr ParamID kBypass = 0x62706173;
// Effect parameter ids equal their position in the effect table of the first test, so the LoMid
// band's four controls are ids 4 to 7.
constexpr ParamID kBandLoMid = 4, kFreqLoMid = 5, kQLoMid = 6, kGainLoMid = 7;

// Copies at most 128 UTF-16 units, the size of a String128, stopping at the terminator. Each unit
// is truncated to its low byte, so only ASCII text compares correctly.
std::string Narrow(const TChar* s)
{
    std::string out;
    for (int i = 0; i < 128 && s[i] != 0; ++i)
        out.push_back((char) s[i]);
    return out;
}

// A LoMid cut of 12 dB at 1 kHz: audio through it differs clearly from its input.
void SetLoMidCut(ParameterChanges& changes, IEditController* ec)
{
    // Band_LoMid has one step, so 1.0 is "on". Frequency and gain go through the controller's own
    // conversion, so the cut follows its ranges and scales. Q keeps its current value.
    changes.add(kBandLoMid, 1.0);
    changes.add(kFreqLoMid, ec->plainParamToNormalized(kFreqLoMid, 1000.0));
    changes.add(kGainLoMid, ec->plainParamToNormalized(kGainLoMid, -12.0));
}

// Gives every input channel a 0.5-amplitude sine at hz for a 48 kHz rate, phase-shifted by the
// channel index in radians so the channels differ. The detour through float gives float and double
// blocks identical samples, which the 32/64-bit comparison relies on.
template <typename Sample>
void FillSine(TestBlock<Sample>& block, double hz)
{
    for (size_t c = 0; c < block.in.size(); ++c)
        for (size_t i = 0; i < block.in[c].size(); ++i)
            block.in[c][i] = (Sample) (float) (0.5 * std::sin(2.0 * M_PI * hz * (double) i / 48000.0 + (double) c));
}

// The name and channel count of audio bus 0 in one direction.
struct BusState
{
    std::string name;
    int32 channels;
};

// A failed query records a test failure but still returns the zeroed info, so callers see an empty
// name and 0 channels rather than garbage.
BusState Bus(IComponent* component, BusDirection dir)
{
    BusInfo info{};
    EXPECT_EQ(component->getBusInfo(kAudio, dir, 0, info), kResultOk);
    return {Narrow(info.name), info.channelCount};
}
} // namespace

// 27 parameters are 2 host parameters (Preset, Bypass) plus the 25 of the effect.
TEST(IPlugVST3, ListsPresetBypassThenTheEffectParametersInIndexOrder)
{
    TestPlugin plug;
    IEditController* ec = plug.controller();
    ASSERT_EQ(ec->getParameterCount(), 27);

    ParameterInfo p{};
    ASSERT_EQ(ec->getParameterInfo(0, p), kResultOk);
    EXPECT_EQ(p.id, kPreset);
    EXPECT_EQ(Narrow(p.title), "Preset");
    EXPECT_EQ(p.stepCount, 1) << "the number of presets, not one less";
    EXPECT_EQ(p.flags, ParameterInfo::kIsProgramChange);
    ASSERT_EQ(ec->getParameterInfo(1, p), kResultOk);
    EXPECT_EQ(p.id, kBypass);
    EXPECT_EQ(Narrow(p.title), "Bypass");
    EXPECT_EQ(p.stepCount, 1);
    EXPECT_EQ(p.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsBypass);

    struct Expected
    {
        const char* title;
        const char* units;
        int32 steps;
    };
    // Entry i describes the parameter with id i, found at list index i + 2. A steps value of 1
    // marks an on/off switch; the two Order parameters have 7 steps, so 8 values.
    const Expected table[25] = {
        {"Band_Low", "", 1},   {"Freq_Low", "Hz", 0},   {"Q_Low", "", 0},   {"Gain_Low", "dB", 0},
        {"Band_LoMid", "", 1}, {"Freq_LoMid", "Hz", 0}, {"Q_LoMid", "", 0}, {"Gain_LoMid", "dB", 0},
        {"Band_HiMid", "", 1}, {"Freq_HiMid", "Hz", 0}, {"Q_HiMid", "", 0}, {"Gain_HiMid", "dB", 0},
        {"Band_High", "", 1},  {"Freq_High", "Hz", 0},  {"Q_High", "", 0},  {"Gain_High", "dB", 0},
        {"LoShelf", "", 1},    {"HiShelf", "", 1},      {"Band_HP", "", 1}, {"Freq_HP", "Hz", 0},
        {"Order_HP", "dB/Oct", 7}, {"Band_LP", "", 1},  {"Freq_LP", "Hz", 0}, {"Order_LP", "dB/Oct", 7},
        {"Gain", "dB", 0}};
    for (int32 i = 0; i < 25; ++i)
    {
        ASSERT_EQ(ec->getParameterInfo(i + 2, p), kResultOk);
        EXPECT_EQ(p.id, (ParamID) i);
        EXPECT_EQ(Narrow(p.title), table[i].title) << "parameter " << i;
        EXPECT_EQ(Narrow(p.units), table[i].units) << table[i].title;
        EXPECT_EQ(p.stepCount, table[i].steps) << table[i].title;
        EXPECT_EQ(p.flags, ParameterInfo::kCanAutomate) << table[i].title;
        EXPECT_EQ(p.unitId, 0);
    }
    // Both sides of the valid index range 0..26 are refused.
    EXPECT_NE(ec->getParameterInfo(27, p), kResultOk) << "an index past the list";
    EXPECT_NE(ec->getParameterInfo(-1, p), kResultOk);
}

TEST(IPlugVST3, ParameterCallsForwardToTheRecordsAndRefuseUnknownIds)
{
    TestPlugin plug;
    IEditController* ec = plug.controller();
    String128 text{};
    ASSERT_EQ(ec->getParamStringByValue(1, 0.5, text), kResultOk);
    // On a logarithmic 20..20000 Hz range, 0.5 maps to 20 * (20000 / 20)^0.5 = 20 * 31.62 =
    // 632.46, which is printed rounded as "632".
    EXPECT_EQ(Narrow(text), "632") << "0.5 of 20..20000 Hz on the logarithmic scale";
    ASSERT_EQ(ec->getParamStringByValue(0, 1.0, text), kResultOk);
    EXPECT_EQ(Narrow(text), "on");
    // The two host parameters and id 25, one past the last effect id, are refused rather than
    // formatted.
    EXPECT_EQ(ec->getParamStringByValue(kBypass, 1.0, text), kResultFalse);
    EXPECT_EQ(ec->getParamStringByValue(kPreset, 0.0, text), kResultFalse);
    EXPECT_EQ(ec->getParamStringByValue(25, 0.0, text), kResultFalse);

    EXPECT_NEAR(ec->normalizedParamToPlain(1, 0.5), 632.456, 1e-3);
    EXPECT_NEAR(ec->plainParamToNormalized(1, 632.456), 0.5, 1e-6);
    // 1e9 Hz lies far above 20000 Hz and comes back as the top of the normalised range.
    EXPECT_DOUBLE_EQ(ec->plainParamToNormalized(1, 1e9), 1.0) << "plain values are clamped into the range";
    EXPECT_DOUBLE_EQ(ec->plainParamToNormalized(99, 7.25), 7.25) << "unknown id: unchanged";

    // The typed text carries the unit suffix " dB", and the parse still finds 12.5 in Gain_Low (id
    // 3).
    TChar typed[] = {'1', '2', '.', '5', ' ', 'd', 'B', 0};
    ParamValue v = 0;
    ASSERT_EQ(ec->getParamValueByString(3, typed, v), kResultOk);
    EXPECT_NEAR(ec->normalizedParamToPlain(3, v), 12.5, 1e-9);

    // Order_HP has 7 steps: 0.5 * 7 = 3.5 lands on step 4, which reads back as 4/7 = 0.5714 rather
    // than the 0.5 that was set.
    EXPECT_EQ(ec->setParamNormalized(20, 0.5), kResultOk);
    EXPECT_NEAR(ec->getParamNormalized(20), 4.0 / 7.0, 1e-12) << "Order_HP from 0.5 stores order 4";
    EXPECT_EQ(ec->setParamNormalized(20, -0.2), kResultOk);
    EXPECT_EQ(ec->getParamNormalized(20), 0.0) << "a value below 0 is held at the range";
    // Setting an unknown id is refused, and reading one yields 0 instead of an error.
    EXPECT_EQ(ec->setParamNormalized(25, 1.0), kResultFalse);
    EXPECT_EQ(ec->getParamNormalized(12345), 0.0);
}

// What the official validator checks of "Bypass" and "Preset": the controller holds the value a
// host sets. The processor still acts only on what arrives with a block.
TEST(IPlugVST3, TheControllerHoldsBypassAndPresetAsTheHostSetsThem)
{
    TestPlugin plug;
    IEditController* ec = plug.controller();
    // Processing is prepared so that the blocks below can be processed.
    ASSERT_EQ(plug.setup(128), kResultOk);
    const std::vector<double> initial = plug.paramValues();
    // 0.25 shows that the controller stores the value as given, not snapped to 0 or 1.
    for (const double v : {1.0, 0.0, 0.25})
    {
        EXPECT_EQ(ec->setParamNormalized(kBypass, v), kResultOk);
        EXPECT_EQ(ec->getParamNormalized(kBypass), v);
        EXPECT_EQ(ec->setParamNormalized(kPreset, v), kResultOk);
        EXPECT_EQ(ec->getParamNormalized(kPreset), v);
    }
    EXPECT_EQ(plug.paramValues(), initial) << "setting the preset value in the controller loads nothing";

    // Only the controller says bypass here. The block carries the LoMid cut but no bypass change,
    // so its output must differ from the input.
    ec->setParamNormalized(kBypass, 1.0);
    TestBlock<float> block(2, 2, 128);
    FillSine(block, 1000.0);
    SetLoMidCut(block.changes, ec);
    ASSERT_EQ(plug.processor()->process(block.data), kResultOk);
    EXPECT_NE(block.out, block.in) << "the processor is not bypassed by the controller's value";

    // A bypass value that arrives with a block makes the processor pass the input through
    // unchanged.
    TestBlock<float> bypassing(2, 2, 128);
    FillSine(bypassing, 1000.0);
    bypassing.changes.add(kBypass, 1.0);
    ASSERT_EQ(plug.processor()->process(bypassing.data), kResultOk);
    EXPECT_EQ(bypassing.out, bypassing.in);
    // Clearing bypass only in the controller does not reach the processor. The processor keeps the
    // last value a block brought.
    ec->setParamNormalized(kBypass, 0.0);
    TestBlock<float> still(2, 2, 128);
    FillSine(still, 1000.0);
    ASSERT_EQ(plug.processor()->process(still.data), kResultOk);
    EXPECT_EQ(still.out, still.in) << "until a block brings another value";
    // A NaN value is refused, unlike the in-range values above.
    EXPECT_EQ(ec->setParamNormalized(kBypass, std::nan("")), kResultFalse);
}

TEST(IPlugVST3, RepeatedInitializeIsRefusedWithoutDoublingBusesOrParameters)
{
    TestPlugin plug;
    // A second initialize is refused whatever context it brings. The checks that follow make sure
    // it declared no extra buses or parameters.
    HostApplication other("Cubase 12");
    EXPECT_EQ(plug.component()->initialize(&other), kResultFalse);
    EXPECT_EQ(plug.controller()->getParameterCount(), 27);
    EXPECT_EQ(plug.component()->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(plug.component()->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(plug.component()->getBusCount(kEvent, kInput), 0);
    // The default layout is a stereo pair named "Main Input" and "Output".
    const BusState in = Bus(plug.component(), kInput), out = Bus(plug.component(), kOutput);
    EXPECT_EQ(in.name, "Main Input");
    EXPECT_EQ(in.channels, 2);
    EXPECT_EQ(out.name, "Output");
    EXPECT_EQ(out.channels, 2);
}

TEST(IPlugVST3, InitializeWithoutAHostContextDeclaresBusesAndParametersOnce)
{
    std::string error;
    // Unlike TestPlugin, this instance is not yet initialised, so its first initialize(nullptr)
    // succeeds.
    auto bare = PluginInstance::Create(TheModule().factory(), nullptr, error);
    ASSERT_TRUE(bare) << error;
    IComponent* component = bare->component;
    EXPECT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->initialize(nullptr), kResultFalse) << "already initialised, context or not";
    EXPECT_EQ(bare->controller->getParameterCount(), 27);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 1);
    // After terminate, initialising again must rebuild the declarations once: 27 parameters again,
    // not 54.
    EXPECT_EQ(component->terminate(), kResultOk);
    HostApplication host("again");
    EXPECT_EQ(component->initialize(&host), kResultOk) << "a terminated component initialises anew";
    EXPECT_EQ(bare->controller->getParameterCount(), 27);
    EXPECT_EQ(component->terminate(), kResultOk);
}

TEST(IPlugVST3, NegotiatesMonoAndStereoInPairsOnly)
{
    TestPlugin plug;
    SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
    IAudioProcessor* p = plug.processor();

    // Only matching pairs are taken. A mono/stereo mix, or a side with no arrangement, is refused.
    EXPECT_EQ(p->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse) << "mono in, stereo out";
    EXPECT_EQ(Bus(plug.component(), kInput).name, "Main Input") << "a refused layout changes no bus";
    EXPECT_EQ(p->setBusArrangements(nullptr, 0, &stereo, 1), kResultFalse);
    EXPECT_EQ(p->setBusArrangements(&stereo, 1, nullptr, 0), kResultFalse);

    EXPECT_EQ(p->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
    EXPECT_EQ(Bus(plug.component(), kInput).name, "Main Input") << "stereo keeps the declared buses";

    // A mono pair renames the input bus to "Input" and drops both buses to one channel. A stereo
    // pair keeps the declared names.
    ASSERT_EQ(p->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
    BusState in = Bus(plug.component(), kInput), out = Bus(plug.component(), kOutput);
    EXPECT_EQ(in.name, "Input");
    EXPECT_EQ(in.channels, 1);
    EXPECT_EQ(out.name, "Output");
    EXPECT_EQ(out.channels, 1);
    SpeakerArrangement arr = 0;
    ASSERT_EQ(p->getBusArrangement(kOutput, 0, arr), kResultOk);
    EXPECT_EQ(arr, SpeakerArr::kMono);
    // There is exactly one output bus, so index 1 is refused.
    EXPECT_NE(p->getBusArrangement(kOutput, 1, arr), kResultOk);

    // Mono processing writes the one output channel.
    ASSERT_EQ(plug.setup(256), kResultOk);
    // With the default settings no band is active, so even a single-channel block must come out
    // equal to its input.
    TestBlock<float> block(1, 1, 256);
    FillSine(block, 440.0);
    ASSERT_EQ(p->process(block.data), kResultOk);
    EXPECT_EQ(block.out[0], block.in[0]) << "all bands off: the input passes unchanged";
}

TEST(IPlugVST3, SampleSizesAreCheckedAnd64BitMatches32BitUpToFloatRounding)
{
    // Two plug-ins, so that each can be prepared for its own sample size.
    TestPlugin p32, p64;
    for (int32 size : {kSample32, kSample64})
        EXPECT_EQ(p32.processor()->canProcessSampleSize(size), kResultOk);
    // 7 is neither kSample32 nor kSample64, and is refused both as a query and as a setup
    // argument.
    EXPECT_EQ(p32.processor()->canProcessSampleSize(7), kResultFalse);
    EXPECT_EQ(p32.setup(512, 7), kResultFalse);
    // A rate the effect cannot take is refused, not reported as taken.
    for (const double rate : {0.0, -48000.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(p32.setup(512, kSample32, rate), kResultFalse) << "rate " << rate;

    // Both plug-ins get the same float-rounded sine and the same cut. Their outputs must agree to
    // within 1e-6, the float rounding.
    ASSERT_EQ(p32.setup(512, kSample32), kResultOk);
    ASSERT_EQ(p64.setup(512, kSample64), kResultOk);
    TestBlock<float> b32(2, 2, 512);
    TestBlock<double> b64(2, 2, 512);
    FillSine(b32, 1000.0);
    FillSine(b64, 1000.0);
    SetLoMidCut(b32.changes, p32.controller());
    SetLoMidCut(b64.changes, p64.controller());
    ASSERT_EQ(p32.processor()->process(b32.data), kResultOk);
    ASSERT_EQ(p64.processor()->process(b64.data), kResultOk);
    double peak = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
        {
            EXPECT_NEAR(b32.out[c][i], b64.out[c][i], 1e-6) << "channel " << c << " frame " << i;
            // The peak change from the input proves the cut was active. Without it, two untouched
            // outputs would agree trivially.
            peak = std::max(peak, std::fabs(b64.out[c][i] - b64.in[c][i]));
        }
    EXPECT_GT(peak, 0.1) << "the cut changed the audio";
}

TEST(IPlugVST3, BypassNeedsMoreThanHalfAndPassesTheInputThrough)
{
    TestPlugin plug;
    ASSERT_EQ(plug.setup(128), kResultOk);
    struct Case
    {
        double value;
        bool bypassed;
    };
    // The threshold is strictly above one half: 0.5 stays active, while 0.51 bypasses.
    for (const Case& c : {Case{0.5, false}, Case{0.51, true}, Case{0.0, false}, Case{1.0, true}})
    {
        TestBlock<float> block(2, 2, 128);
        FillSine(block, 1000.0);
        SetLoMidCut(block.changes, plug.controller());
        block.changes.add(kBypass, c.value);
        ASSERT_EQ(plug.processor()->process(block.data), kResultOk);
        // After the block, the controller reads back the snapped state, 1.0 or 0.0, not the raw
        // value the block sent.
        EXPECT_EQ(plug.controller()->getParamNormalized(kBypass), c.bypassed ? 1.0 : 0.0) << "bpas " << c.value;
        // Bypassed blocks equal their input. The others carry the LoMid cut and so differ from it.
        EXPECT_EQ(block.out == block.in, c.bypassed) << "bpas " << c.value;
    }
}

TEST(IPlugVST3, PresetChangeReloadsTheInitialState)
{
    TestPlugin plug;
    ASSERT_EQ(plug.setup(32), kResultOk);
    const std::vector<double> initial = plug.paramValues();
    TestBlock<float> change(2, 2, 32);
    // A LoMid gain change moves the parameter values away from the initial set, so the reload that
    // follows has something to undo.
    change.changes.add(kGainLoMid, 0.9);
    ASSERT_EQ(plug.processor()->process(change.data), kResultOk);
    ASSERT_NE(plug.paramValues(), initial);

    TestBlock<float> preset(2, 2, 32);
    preset.changes.add(kPreset, 0.99);
    ASSERT_EQ(plug.processor()->process(preset.data), kResultOk);
    EXPECT_EQ(plug.paramValues(), initial) << "0.99 selects preset 0, captured at initialisation";

    // A NaN preset and a gain far out of range arrive together. The call must still succeed, and
    // the gain must stay within the normalised range.
    TestBlock<float> hostile(2, 2, 32);
    hostile.changes.add(kPreset, std::nan(""));
    hostile.changes.add(kGainLoMid, 1e300);
    ASSERT_EQ(plug.processor()->process(hostile.data), kResultOk);
    EXPECT_LE(plug.controller()->getParamNormalized(kGainLoMid), 1.0);
}

TEST(IPlugVST3, DeactivatedOrUndeclaredOutputBusesLeaveHostBuffersUntouched)
{
    TestPlugin plug;
    ASSERT_EQ(plug.setup(128), kResultOk);
    // With output bus 0 deactivated, the host's buffers must still hold TestBlock's sentinel, that
    // is, nothing was written.
    ASSERT_EQ(plug.component()->activateBus(kAudio, kOutput, 0, false), kResultOk);
    TestBlock<float> block(2, 2, 128);
    FillSine(block, 300.0);
    ASSERT_EQ(plug.processor()->process(block.data), kResultOk);
    for (const auto& channel : block.out)
        for (float v : channel)
            ASSERT_EQ(v, TestBlock<float>::kSentinel);

    ASSERT_EQ(plug.component()->activateBus(kAudio, kOutput, 0, true), kResultOk);
    TestBlock<float> extra(2, 2, 128);
    FillSine(extra, 300.0);
    std::vector<float> l(128, 7.0f), r(128, 7.0f);
    float* second[] = {l.data(), r.data()};
    // buses[0] is the block's own output bus. buses[1] is a second stereo bus, filled with 7.0,
    // that the plug-in never declared.
    AudioBusBuffers buses[2] = {extra.outBus, {}};
    buses[1].numChannels = 2;
    buses[1].channelBuffers32 = second;
    extra.data.outputs = buses;
    extra.data.numOutputs = 2;
    ASSERT_EQ(plug.processor()->process(extra.data), kResultOk);
    // With all bands off, the declared bus receives the input unchanged.
    EXPECT_EQ(extra.out, extra.in) << "the declared bus is written";
    EXPECT_EQ(l, std::vector<float>(128, 7.0f)) << "a bus the plug-in never declared is not";
    EXPECT_EQ(r, std::vector<float>(128, 7.0f));
}

TEST(IPlugVST3, OversizedZeroFrameAndBufferlessCallsAreSafe)
{
    // Both plug-ins are prepared alike. whole gets 1000 frames in one call; pieces gets the same
    // audio in 64-frame blocks as the reference.
    TestPlugin whole, pieces;
    ASSERT_EQ(whole.setup(64), kResultOk);
    ASSERT_EQ(pieces.setup(64), kResultOk);

    // 1000 frames against a prepared 64 render as 64-frame blocks would.
    TestBlock<float> big(2, 2, 1000);
    FillSine(big, 1000.0);
    SetLoMidCut(big.changes, whole.controller());
    ASSERT_EQ(whole.processor()->process(big.data), kResultOk);
    std::vector<std::vector<float>> expected(2);
    // Blocks start at 0, 64, ..., 960, so the last block has 1000 - 960 = 40 frames. The cut goes
    // only with the first block, because parameter values persist into later blocks.
    for (int pos = 0; pos < 1000; pos += 64)
    {
        const int n = std::min(64, 1000 - pos);
        TestBlock<float> b(2, 2, n);
        for (int c = 0; c < 2; ++c)
            std::copy(big.in[c].begin() + pos, big.in[c].begin() + pos + n, b.in[c].begin());
        if (pos == 0)
            SetLoMidCut(b.changes, pieces.controller());
        ASSERT_EQ(pieces.processor()->process(b.data), kResultOk);
        for (int c = 0; c < 2; ++c)
            expected[c].insert(expected[c].end(), b.out[c].begin(), b.out[c].end());
    }
    // Exact equality: rendering in one oversized call must be indistinguishable from rendering in
    // prepared pieces.
    EXPECT_EQ(big.out, expected);

    TestBlock<double> big64(2, 2, 1000);
    FillSine(big64, 200.0);
    // A state of 0 leaves none of the context's optional fields marked valid. The call must also
    // cope with 64-bit buffers after a 32-bit setup.
    big64.context.state = 0;
    ASSERT_EQ(whole.processor()->process(big64.data), kResultOk) << "a 64-bit call after a 32-bit setup";

    TestBlock<float> zero(2, 2, 0);
    // Zero frames and no bus arrays at all, yet the parameter change in the call must still be
    // applied.
    zero.data.inputs = nullptr;
    zero.data.outputs = nullptr;
    zero.changes.add(kGainLoMid, 0.25);
    EXPECT_EQ(whole.processor()->process(zero.data), kResultOk);
    EXPECT_NEAR(whole.controller()->getParamNormalized(kGainLoMid), 0.25, 1e-12)
        << "automation of a zero-frame call still applies";

    // Buses whose channel-pointer arrays are null.
    TestBlock<float> nulls(2, 2, 256);
    nulls.inBus.channelBuffers32 = nullptr;
    nulls.outBus.channelBuffers32 = nullptr;
    EXPECT_EQ(whole.processor()->process(nulls.data), kResultOk);
    TestBlock<float> nullChannel(2, 2, 256);
    // One null channel pointer on each side, beside a valid one.
    nullChannel.inPtrs[1] = nullptr;
    nullChannel.outPtrs[1] = nullptr;
    FillSine(nullChannel, 440.0);
    EXPECT_EQ(whole.processor()->process(nullChannel.data), kResultOk);
    TestBlock<float> noBuses(2, 2, 256);
    // No buses, no process context and no parameter changes at all.
    noBuses.data.numInputs = 0;
    noBuses.data.numOutputs = 0;
    noBuses.data.processContext = nullptr;
    noBuses.data.inputParameterChanges = nullptr;
    EXPECT_EQ(whole.processor()->process(noBuses.data), kResultOk);
    // 8 host channels against the plug-in's 2.
    TestBlock<float> wide(8, 8, 64);
    EXPECT_EQ(whole.processor()->process(wide.data), kResultOk) << "more host channels than the plug-in has";
    TestBlock<float> negative(2, 2, 16);
    // A negative frame count.
    negative.data.numSamples = -5;
    EXPECT_EQ(whole.processor()->process(negative.data), kResultOk);

    TestPlugin huge;
    // 0x7FFFFFFF is the largest int32. Preparing for it must succeed, and a 100000-frame block
    // must then come out whole and unchanged.
    EXPECT_EQ(huge.setup(0x7FFFFFFF), kResultOk) << "an absurd maximum block size";
    TestBlock<float> longBlock(2, 2, 100000);
    FillSine(longBlock, 440.0);
    EXPECT_EQ(huge.processor()->process(longBlock.data), kResultOk);
    EXPECT_EQ(longBlock.out, longBlock.in) << "rendered in prepared pieces, all of it";

    // No setup call at all before process.
    TestPlugin unprepared;
    TestBlock<float> early(2, 2, 64);
    FillSine(early, 440.0);
    EXPECT_EQ(unprepared.processor()->process(early.data), kResultOk) << "process before setupProcessing";
}

TEST(IPlugVST3, ABlockWithoutInputBusesReadsSilenceNotThePreviousInput)
{
    TestPlugin plug;
    ASSERT_EQ(plug.setup(128), kResultOk);
    TestBlock<float> first(2, 2, 128);
    FillSine(first, 440.0);
    ASSERT_EQ(plug.processor()->process(first.data), kResultOk);
    // With all bands off, the first block equals its input. Any later non-silent output can
    // therefore only come from input left over from it.
    ASSERT_EQ(first.out, first.in);

    const std::vector<float> silence(128, 0.0f);
    // Two ways of sending no input: a null bus array, or a bus count of 0. Either way the output
    // must be silence.
    for (bool noArray : {false, true})
    {
        TestBlock<float> next(2, 2, 128);
        if (noArray)
            next.data.inputs = nullptr;
        else
            next.data.numInputs = 0;
        ASSERT_EQ(plug.processor()->process(next.data), kResultOk);
        for (const auto& channel : next.out)
            EXPECT_EQ(channel, silence) << (noArray ? "no input array" : "no input bus");
    }
}

TEST(IPlugVST3, ReportsLatencyTailAndActivation)
{
    TestPlugin plug;
    // The plug-in reports no latency and no tail. kNotImplemented is the expected answer for
    // setProcessing and getControllerClassId.
    EXPECT_EQ(plug.processor()->getLatencySamples(), 0u);
    EXPECT_EQ(plug.processor()->getTailSamples(), 0u);
    EXPECT_EQ(plug.component()->setActive(true), kResultOk);
    EXPECT_EQ(plug.component()->setActive(false), kResultOk);
    EXPECT_EQ(plug.processor()->setProcessing(true), kNotImplemented);
    TUID cid{};
    EXPECT_EQ(plug.component()->getControllerClassId(cid), kNotImplemented);
}
