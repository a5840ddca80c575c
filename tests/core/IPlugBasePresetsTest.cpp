// SPDX-License-Identifier: GPL-3.0-or-later
#include "IPlugBase.h"

#include "TestPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Goes through SetPlain, so every value is clamped into its parameter's range.
void SetValues(IPlugBase& plug, double gain, double freq, double order, double on)
{
    plug.Param(kGain)->SetPlain(gain);
    plug.Param(kFreq)->SetPlain(freq);
    plug.Param(kOrder)->SetPlain(order);
    plug.Param(kOn)->SetPlain(on);
}

std::vector<double> Values(const IPlugBase& plug)
{
    std::vector<double> v;
    for (int i = 0; i < plug.ParamCount(); ++i)
        v.push_back(plug.Param(i)->Value());
    return v;
}

// The order in which every parameter is expected to be reported as changed: each once, by index.
const std::vector<int> kAllParams = {kGain, kFreq, kOrder, kOn};
} // namespace

// The leading int puts the first double at offset 4. Each value takes 8 bytes, and GetDouble
// returns the position after it: 4 → 12 → 20. The 25-parameter binding shows the size grows with
// the count: 25 × 8 = 200.
TEST(IPlugBasePresets, SerializeParamsAppendsEveryValueInIndexOrder)
{
    TestPlug plug;
    SetValues(plug, -3.5, 440, 5, 0);
    IStateChunk chunk;
    chunk.PutInt32(99);
    EXPECT_TRUE(plug.SerializeParams(chunk));
    ASSERT_EQ(chunk.Size(), 4 + kNumTestParams * 8) << "appends without clearing";
    double v = 0;
    EXPECT_EQ(chunk.GetDouble(4, v), 12);
    EXPECT_EQ(v, -3.5);
    EXPECT_EQ(chunk.GetDouble(12, v), 20);
    EXPECT_EQ(v, 440.0);

    TestPlug other;
    EXPECT_EQ(other.UnserializeParams(chunk, 4), chunk.Size());
    EXPECT_EQ(Values(other), Values(plug));
    EXPECT_EQ(other.changedParams, kAllParams);

    ITestBinding full(25, "1-1 2-2", 1, "Parvel", "", "wexo", 0x10505, 0, 0, 0, false, true, false);
    for (int i = 0; i < 25; ++i)
        full.Param(i)->DefineDouble("P", i, 0, 100, 1);
    IStateChunk fresh;
    full.SerializeParams(fresh);
    EXPECT_EQ(fresh.Size(), 200);
    EXPECT_EQ(full.UnserializeParams(fresh, 0), 200);
}

// The chunk is a double and then 4 bytes. Gain reads −6. The failed read for Freq sets 0.0,
// clamped to 20. Order and On keep their values, yet all four are reported as changed.
TEST(IPlugBasePresets, ShortChunkSetsWhatItHoldsClampsTheNextAndReportsMinusOne)
{
    TestPlug plug;
    SetValues(plug, 1, 2000, 3, 1);
    IStateChunk chunk;
    chunk.PutDouble(-6.0);
    chunk.PutInt32(12345); // 12 bytes: the second double does not fit
    EXPECT_EQ(plug.UnserializeParams(chunk, 0), -1);
    EXPECT_EQ(plug.Param(kGain)->Value(), -6.0);
    EXPECT_EQ(plug.Param(kFreq)->Value(), 20.0) << "0.0 clamped into 20..20000";
    EXPECT_EQ(plug.Param(kOrder)->Value(), 3.0);
    EXPECT_EQ(plug.Param(kOn)->Value(), 1.0);
    EXPECT_EQ(plug.changedParams, kAllParams);
}

// A negative position is returned unchanged and touches nothing, while INT_MAX fails with −1. The
// four bad doubles are clamped: NaN → min −24, +inf → 20000, −inf → 0, and 1e300 → 1. That is 4 ×
// 8 = 32 bytes read.
TEST(IPlugBasePresets, UnserializeParamsAbsorbsBadPositionsAndValues)
{
    TestPlug plug;
    SetValues(plug, 1, 2000, 3, 1);
    const std::vector<double> before = Values(plug);
    IStateChunk chunk;
    plug.SerializeParams(chunk);
    for (int pos : {-1, -100000, std::numeric_limits<int>::min()})
    {
        EXPECT_EQ(plug.UnserializeParams(chunk, pos), pos);
        EXPECT_EQ(Values(plug), before);
    }
    EXPECT_EQ(plug.UnserializeParams(chunk, std::numeric_limits<int>::max()), -1);

    IStateChunk wild;
    wild.PutDouble(std::nan(""));
    wild.PutDouble(HUGE_VAL);
    wild.PutDouble(-HUGE_VAL);
    wild.PutDouble(1e300);
    EXPECT_EQ(plug.UnserializeParams(wild, 0), 32);
    EXPECT_EQ(Values(plug), (std::vector<double>{-24, 20000, 0, 1}));
}

// Three slots, so 3 and −1 are refused without a preset-change notice. Loading an uninitialised
// slot captures the present values into it and names it "user preset" plus index + 1. Loading it
// again restores those values. The editor gets one push per parameter.
TEST(IPlugBasePresets, LoadPresetCapturesAnEmptySlotAndRestoresAnInitialisedOne)
{
    TestPlug plug("1-1 2-2", 3);
    auto* editor = new RecordingEditor;
    plug.AttachEditor(editor);
    EXPECT_FALSE(plug.LoadPreset(3));
    EXPECT_FALSE(plug.LoadPreset(-1));
    EXPECT_EQ(plug.presetChangedCalls, 0);

    plug.Preset(0)->SetName("my user preset");
    SetValues(plug, 6, 100, 1, 0);
    ASSERT_TRUE(plug.LoadPreset(1));
    EXPECT_STREQ(plug.PresetName(1), "user preset 2");
    EXPECT_TRUE(plug.Preset(1)->IsInitialized());
    EXPECT_EQ(plug.Preset(1)->State().Size(), kNumTestParams * 8);
    EXPECT_EQ(plug.CurrentPresetIdx(), 1);
    EXPECT_EQ(plug.presetChangedCalls, 1);
    EXPECT_EQ(editor->pushed.size(), (size_t) kNumTestParams) << "controls refreshed";

    SetValues(plug, -6, 5000, 7, 1);
    ASSERT_TRUE(plug.LoadPreset(1));
    EXPECT_EQ(Values(plug), (std::vector<double>{6, 100, 1, 0}));
    EXPECT_STREQ(plug.PresetName(5), "");
    EXPECT_STREQ(plug.PresetName(-1), "");
}

// An initialised slot with no state cannot be read, so the current index stays 0 and nothing is
// notified.
TEST(IPlugBasePresets, LoadPresetOfADamagedSlotFailsAndKeepsTheIndex)
{
    TestPlug plug("1-1 2-2", 2);
    plug.Preset(1)->SetInitialized(true); // initialised but empty: nothing to read
    EXPECT_FALSE(plug.LoadPreset(1));
    EXPECT_EQ(plug.CurrentPresetIdx(), 0);
    EXPECT_EQ(plug.presetChangedCalls, 0);
}

// Only the first two slots are filled with the current state and named "Empty"; the third keeps
// "empty" and stays uninitialised. ModifyCurrentPreset with no name or "" keeps the name. The
// state is cleared and recaptured, so it holds exactly one set of values. Names are cut to
// kNameSize − 1.
TEST(IPlugBasePresets, ModifyAndFillPresets)
{
    TestPlug plug("1-1 2-2", 3);
    plug.FillEmptyPresets(2);
    EXPECT_STREQ(plug.PresetName(0), "Empty");
    EXPECT_STREQ(plug.PresetName(1), "Empty");
    EXPECT_STREQ(plug.PresetName(2), "empty");
    EXPECT_FALSE(plug.Preset(2)->IsInitialized());
    EXPECT_EQ(plug.Preset(1)->State().Size(), kNumTestParams * 8);

    SetValues(plug, 12, 300, 4, 0);
    plug.ModifyCurrentPreset();
    EXPECT_STREQ(plug.PresetName(0), "Empty");
    plug.ModifyCurrentPreset("");
    EXPECT_STREQ(plug.PresetName(0), "Empty");
    plug.ModifyCurrentPreset("Renamed");
    EXPECT_STREQ(plug.PresetName(0), "Renamed");
    EXPECT_EQ(plug.Preset(0)->State().Size(), kNumTestParams * 8) << "cleared before the capture";
    double gain = 0;
    plug.Preset(0)->State().GetDouble(0, gain);
    EXPECT_EQ(gain, 12.0);

    plug.ModifyCurrentPreset(std::string(300, 'x').c_str());
    EXPECT_EQ(std::strlen(plug.PresetName(0)), (size_t) IPresetSlot::kNameSize - 1);
}

// Each slot is an int32 name length, the name, a one-byte flag, and the state only when
// initialised. That makes 4 + 13 + 1 + 32 for a captured slot and 4 + 5 + 1 for "empty". GetString
// returns 17 = 4 + 13. With no slots, the bank is empty but still succeeds.
TEST(IPlugBasePresets, BankRoundTrip)
{
    TestPlug plug("1-1 2-2", 3);
    SetValues(plug, 3, 3000, 3, 1);
    plug.LoadPreset(0); // captures as "user preset 1"
    SetValues(plug, -9, 90, 6, 0);
    plug.LoadPreset(2); // captures as "user preset 2"
    IStateChunk bank;
    ASSERT_TRUE(plug.SerializePresets(bank));
    const int slotSize = 4 + 13 + 1 + kNumTestParams * 8;
    ASSERT_EQ(bank.Size(), slotSize + (4 + 5 + 1) + slotSize);
    std::string name;
    EXPECT_EQ(bank.GetString(0, name), 17);
    EXPECT_EQ(name, "user preset 1");

    TestPlug other("1-1 2-2", 3);
    EXPECT_EQ(other.UnserializePresets(bank, 0), bank.Size());
    EXPECT_STREQ(other.PresetName(0), "user preset 1");
    EXPECT_STREQ(other.PresetName(1), "empty");
    EXPECT_STREQ(other.PresetName(2), "user preset 2");
    EXPECT_FALSE(other.Preset(1)->IsInitialized());
    EXPECT_EQ(Values(other), (std::vector<double>{3, 3000, 3, 1})) << "current preset 0 reloaded";

    TestPlug none("1-1 2-2", 0);
    IStateChunk empty;
    EXPECT_TRUE(none.SerializePresets(empty));
    EXPECT_EQ(empty.Size(), 0);
}

TEST(IPlugBasePresets, DamagedBanksKeepWhatWasReadAndStillReloadTheCurrentPreset)
{
    TestPlug source("1-1 2-2", 2);
    SetValues(source, 3, 3000, 3, 1);
    source.FillEmptyPresets(2);
    source.Preset(0)->SetName("first");
    source.Preset(1)->SetName("second");
    IStateChunk bank;
    source.SerializePresets(bank);
    // 4 + 5 + 1 + 32 = 42 bytes for a slot named "first" or "second".
    const int slotSize = 4 + 5 + 1 + kNumTestParams * 8;

    // Cut inside the second slot's name: it takes the first slot's name, the rest is unread.
    IStateChunk cut;
    // slotSize + 6 holds the whole first slot plus the second slot's 4-byte count and 2 of its
    // name bytes.
    cut.PutBytes(bank.Data(), slotSize + 6);
    TestPlug plug("1-1 2-2", 2);
    EXPECT_EQ(plug.UnserializePresets(cut, 0), -1);
    EXPECT_STREQ(plug.PresetName(0), "first");
    EXPECT_STREQ(plug.PresetName(1), "first");
    EXPECT_FALSE(plug.Preset(1)->IsInitialized());
    EXPECT_EQ(Values(plug), (std::vector<double>{3, 3000, 3, 1}));

    // A count that lies about the name's length.
    IStateChunk liar;
    // The count claims INT32_MAX bytes while only 3 follow, so the first slot's name cannot be
    // read.
    liar.PutInt32(std::numeric_limits<int32_t>::max());
    liar.PutBytes("abc", 3);
    TestPlug fresh("1-1 2-2", 2);
    EXPECT_EQ(fresh.UnserializePresets(liar, 0), -1);
    EXPECT_STREQ(fresh.PresetName(1), "empty") << "the second slot is never reached";
    EXPECT_STREQ(fresh.PresetName(0), "user preset 1") << "the unread current slot is captured on reload";
    EXPECT_TRUE(fresh.Preset(0)->IsInitialized());

    // A name longer than the field is cut, never written past it.
    IStateChunk longName;
    longName.PutString(std::string(5000, 'L'));
    longName.PutBool(false);
    EXPECT_EQ(fresh.UnserializePresets(longName, 0), -1) << "the second slot's name is missing";
    EXPECT_EQ(std::string(fresh.PresetName(1)), std::string(IPresetSlot::kNameSize - 1, 'L'))
        << "the second slot keeps the first slot's name, cut to the field";
    // A negative position is handed back unchanged, as with parameters.
    EXPECT_EQ(fresh.UnserializePresets(bank, -8), -8);
}

// A bank cut before it gives any state must not bring back the current slot's stored state,
// which is older than the present values; a bank whose only state is the current slot's applies
// it once (a second, redundant application would hide whether the bank's state was taken).
TEST(IPlugBasePresets, BankWithoutAStateKeepsThePresentValuesAndTheCurrentStateIsAppliedOnce)
{
    TestPlug plug;
    SetValues(plug, 3, 3000, 3, 1);
    plug.FillEmptyPresets(1);
    IStateChunk bank;
    ASSERT_TRUE(plug.SerializePresets(bank));

    SetValues(plug, -9, 90, 6, 0); // not captured into the slot
    // Cuts at 0, 2, 6 and 9 bytes, where the bank starts with the 4-byte count of "Empty" and then
    // its 5 bytes.
    for (int n : {0, 2, 6, 4 + 5}) // inside the name's count, inside the name, before the flag
    {
        IStateChunk cut;
        cut.PutBytes(bank.Data(), n);
        plug.changedParams.clear();
        EXPECT_EQ(plug.UnserializePresets(cut, 0), -1) << n;
        EXPECT_EQ(Values(plug), (std::vector<double>{-9, 90, 6, 0})) << "cut at " << n;
        EXPECT_TRUE(plug.changedParams.empty()) << "cut at " << n;
    }

    plug.changedParams.clear();
    EXPECT_EQ(plug.UnserializePresets(bank, 0), bank.Size());
    EXPECT_EQ(Values(plug), (std::vector<double>{3, 3000, 3, 1}));
    EXPECT_EQ(plug.changedParams, kAllParams);
}

// Every truncation and a few thousand seeded byte damages of a valid bank: reads stay inside
// the chunk (ASan), values stay in range, and positions are -1 or inside the chunk.
TEST(IPlugBasePresets, TruncatedAndDamagedBanksAreReadSafely)
{
    // Three filled slots, so every byte of the bank belongs to a name, a flag or a state.
    TestPlug source("1-1 2-2", 3);
    SetValues(source, 3, 3000, 3, 1);
    source.FillEmptyPresets(3);
    IStateChunk bank;
    source.SerializePresets(bank);

    auto checkRead = [](const IStateChunk& chunk) {
        TestPlug plug("1-1 2-2", 3);
        const int pos = plug.UnserializePresets(chunk, 0);
        EXPECT_TRUE(pos == -1 || (pos >= 0 && pos <= chunk.Size())) << pos;
        for (int i = 0; i < plug.ParamCount(); ++i)
        {
            const IParamSpec* p = plug.Param(i);
            EXPECT_TRUE(p->Value() >= p->Min() && p->Value() <= p->Max()) << p->Name() << " " << p->Value();
        }
        for (int s = 0; s < plug.PresetCount(); ++s)
            EXPECT_LT(std::strlen(plug.PresetName(s)), (size_t) IPresetSlot::kNameSize);
    };

    // Every prefix length from 0 bytes to the whole bank.
    for (int n = 0; n <= bank.Size(); ++n)
    {
        IStateChunk cut;
        cut.PutBytes(bank.Data(), n);
        checkRead(cut);
    }

    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so the same damages recur on every run.
    // The shift drops the low bits, which have the shortest periods under a power-of-two modulus.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int k = 0; k < 3000; ++k)
    {
        IStateChunk damaged;
        damaged.PutBytes(bank);
        // Each copy gets one to four bytes overwritten at random positions.
        for (int flips = 1 + (int) (next() % 4); flips > 0; --flips)
            damaged.Data()[next() % (uint32_t) damaged.Size()] = (uint8_t) next();
        checkRead(damaged);
    }
}
