// SPDX-License-Identifier: GPL-3.0-or-later
#include "IPlugBase.h"

#include "TestPlug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

// Exercises IPlugBase through TestPlug, whose overrides and binding record what the base reports
// outward: values sent to the host, MIDI sent, gestures begun and parameters changed. Each test
// builds a fresh plug and drives one entry point, such as construction, channel I/O text, host
// identification, editor edits, editor attachment, bus labels, bad host values or MIDI. It then
// checks the stored state and the recorded calls. The threaded tests probe the recursive plug-in
// lock from a second thread, because the owning thread would always get it again.
TEST(IPlugBase, ConstructionSetsTheInitialFields)
{
    TestPlug plug;
    EXPECT_STREQ(plug.GetEffectName(), "Parvel");
    EXPECT_STREQ(plug.GetProductName(), "");
    EXPECT_STREQ(plug.GetMfrName(), "wexo");
    // 66821 is 0x10505, the version TestPlug passes; the IDs are likewise the constants it passes.
    EXPECT_EQ(plug.GetEffectVersion(), 66821);
    EXPECT_EQ(plug.GetUniqueID(), 0x50617276);
    EXPECT_EQ(plug.GetMfrID(), 0x5765786F);
    EXPECT_EQ(plug.GetPluginApi(), PluginApi::VST3);
    // -1 means no host identified yet; an unmatched name later stores 0 instead.
    EXPECT_EQ(plug.GetHostId(), -1);
    EXPECT_EQ(plug.GetHostVersion(), 0);
    EXPECT_TRUE(plug.DoesStateChunks());
    EXPECT_FALSE(plug.IsInstrument());
    EXPECT_FALSE(plug.DoesMidi());
    EXPECT_FALSE(plug.IsBypassed());
    EXPECT_EQ(plug.CurrentPresetIdx(), 0);
    // The rate held until the host sets a valid one; the bad-value test relies on it.
    EXPECT_EQ(plug.GetSampleRate(), 44100.0);
    EXPECT_EQ(plug.GetBlockSize(), 0);
    EXPECT_EQ(plug.GetLatency(), 0);
    EXPECT_EQ(plug.GetTailSize(), 0);
    EXPECT_EQ(plug.LatencyDelayLine(), nullptr);
    EXPECT_EQ(plug.NParamGroups(), 0);
    EXPECT_EQ(plug.GetGUI(), nullptr);
    EXPECT_EQ(plug.ParamCount(), kNumTestParams);
    // Indices below zero or at the parameter count both give nullptr.
    EXPECT_EQ(plug.Param(-1), nullptr);
    EXPECT_EQ(plug.Param(kNumTestParams), nullptr);
    ASSERT_EQ(plug.PresetCount(), 1);
    EXPECT_STREQ(plug.PresetName(0), "empty");
    // TestPlug asks for one preset, which exists under the name "empty" but holds no state.
    EXPECT_FALSE(plug.Preset(0)->IsInitialized());
    ASSERT_EQ(plug.NInChannels(), 2);
    ASSERT_EQ(plug.NOutChannels(), 2);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_FALSE(plug.InChannel(c)->connected);
        // Each channel points at its own slot in the plug's data arrays; two per side come from
        // the widest pair, 2-2.
        EXPECT_EQ(plug.InChannel(c)->source, plug.InData() + c);
        EXPECT_EQ(plug.OutChannel(c)->dest, plug.OutData() + c);
        EXPECT_TRUE(plug.InChannel(c)->scratch.empty());
    }
    EXPECT_EQ(plug.InChannel(2), nullptr);

    // The binding built directly with three parameters nothing defines and zero presets: such
    // parameters report Undefined and no preset slot exists.
    ITestBinding undefined(3, "2-2", 0, "X", "", "", 0, 0, 0, 0, false, true, false);
    EXPECT_EQ(undefined.Param(2)->Kind(), ParamKind::Undefined);
    EXPECT_EQ(undefined.PresetCount(), 0);
}

TEST(IPlugBase, ChannelIOTextIsParsedIntoPairs)
{
    // Channel counts are the largest inputs and outputs over all pairs. A token that does not
    // parse, like "x" or "1-", still yields a 0-0 pair, so "1-1 x 0-2" gives three pairs,
    // max(1,0,0) = 1 in and max(1,0,2) = 2 out.
    const struct
    {
        const char* text;
        std::vector<std::pair<int, int>> pairs;
        int nIn, nOut;
    } cases[] = {
        {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2},
        {"2-2", {{2, 2}}, 2, 2},
        {"1-1 x 0-2", {{1, 1}, {0, 0}, {0, 2}}, 1, 2},
        {"1-", {{0, 0}}, 0, 0},
        {"", {}, 0, 0},
        {nullptr, {}, 0, 0},
    };
    for (const auto& c : cases)
    {
        TestPlug plug(c.text);
        std::vector<std::pair<int, int>> pairs;
        for (int i = 0; i < plug.NChannelIO(); ++i)
            pairs.emplace_back(plug.ChannelIO(i)->inputs, plug.ChannelIO(i)->outputs);
        // A null char pointer is printed as "(null)" because streaming it would be undefined.
        EXPECT_EQ(pairs, c.pairs) << (c.text ? c.text : "(null)");
        EXPECT_EQ(plug.NInChannels(), c.nIn);
        EXPECT_EQ(plug.NOutChannels(), c.nOut);
    }
}

TEST(IPlugBase, LegalIOMatchesDeclaredPairsWithNegativeAsWildcard)
{
    TestPlug plug;
    // With pairs 1-1 and 2-2, a request is legal only if one pair matches both counts, a negative
    // count matching anything: -1,2 hits 2-2, while 3,-1 fails for want of a three-input pair and
    // 0,0 because no pair is 0-0.
    const struct
    {
        int nIn, nOut;
        bool legal;
    } cases[] = {{1, 1, true}, {2, 2, true}, {1, 2, false}, {2, 1, false}, {-1, 2, true}, {1, -1, true},
                 {-1, -1, true}, {0, 0, false}, {3, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(plug.LegalIO(c.nIn, c.nOut), c.legal) << c.nIn << "-" << c.nOut;
}

TEST(IPlugBase, LookUpHostIdTestsTheTableInOrder)
{
    // Substrings in the order LookUpHostId tries them, each with the id of the first hit.
    const struct
    {
        const char* substring;
        int id;
    } table[] = {
        {"cubase", 3},     {"reaper", 1},      {"nuendo", 4},      {"cakewalk", 5},   {"samplitude", 8},
        {"fruity", 7},     {"live", 9},        {"melodyne", 12},   {"vstmanlib", 13}, {"aulab", 14},
        {"garageband", 22}, {"forte", 15},     {"chainer", 16},    {"audition", 17},  {"orion", 18},
        {"sawstudio", 20}, {"logic", 21},      {"digital", 23},    {"audiomulch", 25}, {"presonus", 26},
        {"vst3plugintesthost", 27}, {"protools", 2}, {"ardour", 28}, {"openmpt", 30}, {"renoise", 29},
        {"standalone", 24},
    };
    // Surrounding text shows a containment match; the pair loop below puts the later entry first
    // in the string, so table order decides, not position.
    for (const auto& entry : table)
        EXPECT_EQ(IPlugBase::LookUpHostId((std::string("My ") + entry.substring + " 9").c_str()), entry.id)
            << entry.substring;
    // Every later entry loses against every earlier one.
    for (size_t i = 0; i < std::size(table); ++i)
        for (size_t j = i + 1; j < std::size(table); ++j)
            EXPECT_EQ(IPlugBase::LookUpHostId((std::string(table[j].substring) + table[i].substring).c_str()),
                      table[i].id)
                << table[i].substring << " before " << table[j].substring;

    // Case is ignored: upper-case names still hit the lower-case entries.
    EXPECT_EQ(IPlugBase::LookUpHostId("Steinberg CUBASE Pro"), 3);
    EXPECT_EQ(IPlugBase::LookUpHostId("REAPER64"), 1);
    EXPECT_EQ(IPlugBase::LookUpHostId("Ableton Live 11"), 9);
    // A name containing no entry gives 0, as do empty and null names.
    EXPECT_EQ(IPlugBase::LookUpHostId("Bitwig Studio"), 0);
    EXPECT_EQ(IPlugBase::LookUpHostId(""), 0);
    EXPECT_EQ(IPlugBase::LookUpHostId(nullptr), 0);
}

TEST(IPlugBase, IdentifyHostStoresIdAndVersion)
{
    TestPlug plug;
    // Matched case-insensitively to 27; the version is stored unchanged.
    plug.IdentifyHost("VST3PluginTestHost", 0x30700);
    EXPECT_EQ(plug.GetHostId(), 27);
    EXPECT_EQ(plug.GetHostVersion(), 0x30700);
    // An unmatched name overwrites the earlier id with 0.
    plug.IdentifyHost("unknown", 0);
    EXPECT_EQ(plug.GetHostId(), 0);
}

TEST(IPlugBase, SetParamFromEditorStoresRoundedButTellsTheHostTheEditorValue)
{
    TestPlug plug;
    // kOrder is an integer 0..7, so 0.3 maps to 0.3 * 7 = 2.1 and is stored as 2, while the host
    // hears the editor's unrounded 0.3. No gesture is begun.
    plug.SetParamFromEditor(kOrder, 0.3);
    EXPECT_EQ(plug.Param(kOrder)->Value(), 2.0);
    ASSERT_EQ(plug.hostValues.size(), 1u);
    EXPECT_EQ(plug.hostValues[0].first, kOrder);
    EXPECT_EQ(plug.hostValues[0].second, 0.3);
    EXPECT_EQ(plug.changedParams, std::vector<int>{kOrder});
    EXPECT_TRUE(plug.gestureBegins.empty());

    // Both out-of-range indices are dropped before anything is stored or sent.
    plug.SetParamFromEditor(-1, 0.5);
    plug.SetParamFromEditor(kNumTestParams, 0.5);
    EXPECT_EQ(plug.hostValues.size(), 1u) << "indices outside the table are ignored";
}

// A host that takes its own lock around every block deadlocks when the plug-in calls it while
// holding the plug-in lock: the audio thread, inside the host's lock, waits for the plug-in
// lock. The editor's notification must therefore find the plug-in lock free.
TEST(IPlugBase, SetParamFromEditorTellsTheHostAfterReleasingTheLockThread)
{
    // Probes from a second thread since the lock is recursive: try_lock on the calling thread
    // would succeed even while it held the lock.
    struct LockProbingPlug : TestPlug
    {
        void NotifyHostParamValue(int paramIdx, double normalized) override
        {
            std::thread audio([&] {
                lockWasFree = PlugLock().try_lock();
                if (lockWasFree)
                    PlugLock().unlock();
            });
            audio.join();
            // Reading inside the notification shows whether the value was stored first; kGain's
            // top, normalised 1.0, is 24 dB.
            valueSeen = Param(paramIdx)->Value();
            TestPlug::NotifyHostParamValue(paramIdx, normalized);
        }
        bool lockWasFree = false;
        double valueSeen = -1.0;
    };
    LockProbingPlug plug;
    plug.SetParamFromEditor(kGain, 1.0);
    EXPECT_TRUE(plug.lockWasFree) << "the host was called with the plug-in lock held";
    EXPECT_EQ(plug.valueSeen, 24.0) << "the value is stored before the host hears of it";
    EXPECT_EQ(plug.changedParams, std::vector<int>{kGain});
    ASSERT_EQ(plug.hostValues.size(), 1u);
    EXPECT_EQ(plug.hostValues[0].second, 1.0);
}

TEST(IPlugBase, PluginLockIsRecursiveAndExcludesOtherThreads)
{
    TestPlug plug;
    PlugLockGuard outer(plug);
    plug.SetParamFromEditor(kGain, 1.0); // takes the lock again, and ParamChanged once more
    EXPECT_EQ(plug.Param(kGain)->Value(), 24.0);

    bool otherGotIt = true;
    // Another thread must fail while the outer guard lives, even after SetParamFromEditor's nested
    // lock and unlock.
    std::thread other([&] {
        otherGotIt = plug.PlugLock().try_lock();
        if (otherGotIt)
            plug.PlugLock().unlock();
    });
    other.join();
    EXPECT_FALSE(otherGotIt);
}

TEST(IPlugBase, AttachEditorPushesNormalisedValuesThenPreparesSurfaces)
{
    TestPlug plug;
    plug.RefreshParamControls(); // no editor: nothing to do
    auto* editor = new RecordingEditor;
    // Attaching pushes each parameter's normalised value in index order; surfaces must be prepared
    // only once all values are in.
    plug.AttachEditor(editor);
    EXPECT_EQ(plug.GetGUI(), editor);
    ASSERT_EQ(editor->attached.size(), (size_t) kNumTestParams);
    for (int i = 0; i < kNumTestParams; ++i)
    {
        EXPECT_EQ(editor->attached[(size_t) i].first, i);
        EXPECT_DOUBLE_EQ(editor->attached[(size_t) i].second, plug.Param(i)->NormalizedValue());
    }
    EXPECT_EQ(editor->surfacesPreparedAfter, kNumTestParams);

    plug.AttachEditor(nullptr);
    EXPECT_EQ(plug.GetGUI(), editor);

    // Set directly, bypassing the editor; the refresh pushes every parameter by index with plain
    // values, so kFreq arrives as 440.
    plug.Param(kFreq)->SetPlain(440.0);
    plug.RefreshParamControls();
    ASSERT_EQ(editor->pushed.size(), (size_t) kNumTestParams);
    EXPECT_EQ(editor->pushed[kFreq].paramIdx, kFreq);
    EXPECT_EQ(editor->pushed[kFreq].value, 440.0);
    EXPECT_FALSE(editor->pushed[kFreq].isNormalized);
}

TEST(IPlugBase, DestructionDeletesTheEditorFirstAndReplacingDeletesTheOldOne)
{
    int destroyed = 0;
    double seenByEditor = -1;
    {
        auto plug = std::make_unique<TestPlug>();
        auto* first = new RecordingEditor;
        first->onDestroy = [&] { ++destroyed; };
        plug->AttachEditor(first);
        auto* second = new RecordingEditor;
        IPlugBase* base = plug.get();
        // Reads a parameter while the editor is destroyed, which works only if the plug is still
        // intact when its editor goes; 1000 is kFreq's default.
        second->onDestroy = [&destroyed, &seenByEditor, base] {
            ++destroyed;
            seenByEditor = base->Param(kFreq)->Value(); // still alive while the editor goes
        };
        plug->AttachEditor(second);
        EXPECT_EQ(destroyed, 1);
        plug->AttachEditor(second);
        EXPECT_EQ(destroyed, 1) << "attaching the same editor again keeps it";
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(seenByEditor, 1000.0);
}

TEST(IPlugBase, BusLabelsReplaceInsertAndAppend)
{
    TestPlug plug;
    // -3 replaces index 0 like 0 itself, 1 appends and 9 appends at the next free index, 2,
    // leaving no gaps. Reads outside 0..2 give "", and a 200-character label is cut to 127.
    plug.SetInputBusLabel(0, "Input");
    plug.SetInputBusLabel(0, "Main Input");
    plug.SetInputBusLabel(-3, "Replaced");
    plug.SetInputBusLabel(1, "Side");
    plug.SetInputBusLabel(9, "Far");
    plug.SetOutputBusLabel(0, std::string(200, 'o').c_str());
    ASSERT_EQ(plug.NInputBusLabels(), 3);
    EXPECT_STREQ(plug.InputBusLabel(0), "Replaced");
    EXPECT_STREQ(plug.InputBusLabel(1), "Side");
    EXPECT_STREQ(plug.InputBusLabel(2), "Far");
    EXPECT_STREQ(plug.InputBusLabel(3), "");
    EXPECT_STREQ(plug.InputBusLabel(-1), "");
    EXPECT_EQ(std::strlen(plug.OutputBusLabel(0)), 127u);
}

TEST(IPlugBase, HostCallsWithBadValuesAreAbsorbed)
{
    TestPlug plug;
    // Zero, negative, NaN and infinite rates are all refused, leaving 44100.
    for (double rate : {0.0, -48000.0, std::nan(""), HUGE_VAL})
        plug.ChangeSampleRate(rate);
    EXPECT_EQ(plug.GetSampleRate(), 44100.0);
    plug.ChangeSampleRate(96000.0);
    EXPECT_EQ(plug.GetSampleRate(), 96000.0);

    plug.ChangeBlockSize(-7);
    EXPECT_EQ(plug.GetBlockSize(), 0);
    plug.SetLatencySamples(-3);
    EXPECT_EQ(plug.GetLatency(), 0);
    plug.SetTailSize(-1);
    EXPECT_EQ(plug.GetTailSize(), 0);

    // Prefilled so the test sees a failed lookup empty the buffer; a null buffer of size 0 just
    // returns false.
    char name[8] = "junk";
    EXPECT_FALSE(plug.GetMidiNoteName(60, name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(plug.GetMidiNoteName(60, nullptr, 0));
}

TEST(IPlugBase, MidiGoesBackToTheHostAndSysExIsDropped)
{
    TestPlug plug;
    // A note-on at offset 12 is passed back to the host with offset and data kept.
    MidiMessage msg;
    msg.offset = 12;
    msg.status = 0x90;
    msg.data1 = 60;
    msg.data2 = 100;
    plug.HandleMidiMessage(msg);
    ASSERT_EQ(plug.midiSent.size(), 1u);
    EXPECT_EQ(plug.midiSent[0].offset, 12);
    EXPECT_EQ(plug.midiSent[0].data1, 60);

    // Handling a SysEx frame sends nothing and sending one reports false, so midiSent stays at
    // one.
    const uint8_t bytes[] = {0xF0, 0x7E, 0xF7};
    SysExMessage sysex;
    sysex.data = bytes;
    sysex.size = 3;
    plug.HandleSysEx(sysex);
    EXPECT_FALSE(plug.SendSysExToHost(sysex));
    EXPECT_EQ(plug.midiSent.size(), 1u);
}

// Editor edits (locked), host-style writes (unlocked, as VST3 setParamNormalized) and an
// unlocked reader (the editor's polling) at the same time. Run under -DPARVEL_TSAN=ON.
TEST(IPlugBase, ParameterValuesCrossThreadsWithoutDataRaces)
{
    // Reader polls unlocked, host writes unlocked then locks as a block would, and this thread
    // edits through the editor path.
    TestPlug plug;
    std::atomic<bool> stop{false};
    std::atomic<bool> sawBadValue{false};
    std::thread reader([&] {
        while (!stop.load())
        {
            for (int i = 0; i < plug.ParamCount(); ++i)
            {
                const double n = plug.Param(i)->NormalizedValue();
                // The negated test also catches NaN.
                if (!(n >= 0.0 && n <= 1.0))
                    sawBadValue = true;
                (void) plug.Param(i)->FormatCurrentValue();
            }
            (void) plug.IsBypassed();
        }
    });
    std::thread host([&] {
        for (int k = 0; k < 2000; ++k)
        {
            plug.Param(kGain)->SetFromNormalized((k % 100) / 100.0);
            plug.SetBypassed(k % 2 == 0);
            PlugLockGuard lock(plug); // the audio thread's block
            (void) plug.Param(kFreq)->Value();
        }
    });
    // Each editor call notifies the host once, hence 2000 host values.
    for (int k = 0; k < 2000; ++k)
        plug.SetParamFromEditor(k % 2 ? kFreq : kOrder, (k % 50) / 50.0);
    host.join();
    // The reader stops only after the host thread, so it overlaps both writers throughout.
    stop = true;
    reader.join();
    EXPECT_FALSE(sawBadValue);
    EXPECT_EQ(plug.hostValues.size(), 2000u);
}
