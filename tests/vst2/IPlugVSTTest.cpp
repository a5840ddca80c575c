// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in as a VST2 host sees it, through its loaded library and VSTPluginMain: the exports,
// the record, every opcode of the dispatcher with its answer, texts cut to the interface's limits,
// text entry, MIDI, host identification, and hostile calls.
#include "Vst2TestHost.h"

#include "ParvelParams.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace
{
// Only on Windows can the editor open in a host's window; elsewhere no editor is advertised.
#if defined(_WIN32)
constexpr bool kEditorWindow = true;
#else
// Sets the expected flags, the effEditGetRect answer and whether a rectangle is checked, in
// RecordFields, kOpcodes and the pointer test.
constexpr bool kEditorWindow = false;
#endif

#if !defined(_WIN32)
// The names the shared library exports, read from its dynamic symbol table. (A Windows DLL's
// export table is checked with objdump by the test PeImage.parvel_vst2.)
std::set<std::string> ExportedSymbols(const std::string& path)
{
    std::set<std::string> names;
    // nm -D --defined-only lists the defined dynamic symbols as "address type name"; its errors
    // are discarded, and a failed popen leaves the set empty so the equality check in the test
    // fails.
    const std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        // Each field width in the format is one below its buffer's size, leaving room for the
        // terminator; a line that does not yield all three fields is skipped.
        char address[64], type[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3)
            names.insert(name);
    }
    ::pclose(pipe);
    return names;
}
#endif
} // namespace

// Outside Windows the dynamic symbol table must hold exactly these two names; on every platform
// the two must resolve to one function.
TEST(IPlugVST, ExportsExactlyTheEntryPointUnderBothNames)
{
#if !defined(_WIN32)
    EXPECT_EQ(ExportedSymbols(PARVEL_VST2_PLUGIN), (std::set<std::string>{"VSTPluginMain", "main"}));
#endif
    // main must resolve to the very same address as VSTPluginMain, not merely to a function that
    // behaves alike.
    void* entry = TheModule().symbol("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(TheModule().symbol("main"), entry) << "main is the same entry under its older name";

    // Each call makes a plug-in of its own, through either name.
    Vst2Host host;
    // Both entries are called with the recording host's callback; two distinct AEffect records
    // with distinct objects show that no instance is shared, and each one is closed with effClose.
    auto viaMain = reinterpret_cast<VstPluginMainProc>(TheModule().symbol("main"));
    AEffect* a = viaMain(&Vst2Host::Callback);
    AEffect* b = TheModule().entry()(&Vst2Host::Callback);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->object, b->object);
    a->dispatcher(a, effClose, 0, 0, nullptr, 0);
    b->dispatcher(b, effClose, 0, 0, nullptr, 0);
}

TEST(IPlugVST, RecordFields)
{
    TestPlugin plugin(false);
    const AEffect* e = plugin.effect();
    // The uniqueID is the four-character code Vst2FourCC builds, the same helper as for the magic;
    // the version is the number the vendor-version opcode returns in kOpcodes.
    EXPECT_EQ(e->magic, Vst2FourCC("VstP"));
    EXPECT_EQ(e->uniqueID, Vst2FourCC("Parv"));
    EXPECT_EQ(e->version, 10505);
    // Replacing 16 + chunks 32 + double replacing 4096 + mono 8, + editor 1 where effEditOpen can
    // open a window.
    EXPECT_EQ(e->flags, kEditorWindow ? 4153 : 4152);
    EXPECT_EQ(e->numPrograms, 1);
    // 25 parameters, indices 0 to 24, so 25 serves throughout as the first index that names no
    // parameter.
    EXPECT_EQ(e->numParams, 25);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_NE(e->object, nullptr);
    for (auto fn : {(void*) e->dispatcher, (void*) e->process, (void*) e->setParameter, (void*) e->getParameter,
                    (void*) e->processReplacing, (void*) e->processDoubleReplacing})
        EXPECT_NE(fn, nullptr);
    EXPECT_TRUE(plugin.host.calls().empty()) << "the plug-in asks the host nothing while it is made";
}

namespace
{
// One dispatcher call with its arguments, the value it must return, and what the output buffer
// must then hold.
struct OpcodeCase
{
    const char* what;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    const char* textIn; // passed as ptr; null: a 256-byte output buffer is passed instead
    float opt;
    VstIntPtr answer;
    const char* textOut; // what the output buffer holds afterwards; null: not checked
};

// Rows run in order on one plug-in, so state carries over: sample rate and block size stay set,
// "resume" is followed by "suspend", the editor opens before it closes. Indices 25 and -1 name no
// parameter; a textOut of "\x7f" means the buffer's first byte must keep its fill value. The value
// 1LL << 40 is wider than any 32-bit index.
const OpcodeCase kOpcodes[] = {
    {"open", effOpen, 0, 0, nullptr, 0, 0, nullptr},
    {"program", effGetProgram, 0, 0, nullptr, 0, 0, nullptr},
    {"program name", effGetProgramName, 0, 0, nullptr, 0, 0, "Empty"},
    {"program 0 by index", effGetProgramNameIndexed, 0, 0, nullptr, 0, 1, "Empty"},
    {"program 1 by index", effGetProgramNameIndexed, 1, 0, nullptr, 0, 0, ""},
    {"label of a switch", effGetParamLabel, kBand_Low, 0, nullptr, 0, 0, ""},
    {"label of a frequency", effGetParamLabel, kFreq_Low, 0, nullptr, 0, 0, "Hz"},
    {"label of an order", effGetParamLabel, kOrder_HP, 0, nullptr, 0, 0, "dB/Oct"},
    {"label of no parameter", effGetParamLabel, 25, 0, nullptr, 0, 0, "\x7f"},
    {"display of a switch", effGetParamDisplay, kBand_Low, 0, nullptr, 0, 0, "off"},
    {"display of a frequency", effGetParamDisplay, kFreq_Low, 0, nullptr, 0, 0, "100"},
    {"display of no parameter", effGetParamDisplay, -1, 0, nullptr, 0, 0, "\x7f"},
    {"name", effGetParamName, kGain_Low, 0, nullptr, 0, 0, "Gain_Low"},
    {"name cut to 8 characters", effGetParamName, kFreq_LoMid, 0, nullptr, 0, 0, "Freq_LoM"},
    {"name of no parameter", effGetParamName, 25, 0, nullptr, 0, 0, "\x7f"},
    {"sample rate", effSetSampleRate, 0, 0, nullptr, 44100.0f, 0, nullptr},
    {"block size", effSetBlockSize, 0, 256, nullptr, 0, 0, nullptr},
    {"resume", effMainsChanged, 0, 1, nullptr, 0, 0, nullptr},
    {"suspend", effMainsChanged, 0, 0, nullptr, 0, 0, nullptr},
    {"editor rectangle", effEditGetRect, 0, 0, nullptr, 0, kEditorWindow ? 1 : 0, nullptr},
    {"editor open", effEditOpen, 0, 0, nullptr, 0, 0, nullptr},
    {"editor close", effEditClose, 0, 0, nullptr, 0, 0, nullptr},
    {"identify", effIdentify, 0, 0, nullptr, 0, Vst2FourCC("NvEf"), nullptr},
    {"automatable", effCanBeAutomated, kQ_High, 0, nullptr, 0, 1, nullptr},
    {"automatable, no parameter", effCanBeAutomated, 25, 0, nullptr, 0, 0, nullptr},
    {"input 1", effGetInputProperties, 0, 0, nullptr, 0, 1, "Input 1"},
    {"input 2", effGetInputProperties, 1, 0, nullptr, 0, 1, "Input 2"},
    {"input 3", effGetInputProperties, 2, 0, nullptr, 0, 0, "\x7f"},
    {"output 1", effGetOutputProperties, 0, 0, nullptr, 0, 1, "Output 1"},
    {"output 2", effGetOutputProperties, 1, 0, nullptr, 0, 1, "Output 2"},
    {"output -1", effGetOutputProperties, -1, 0, nullptr, 0, 0, "\x7f"},
    {"category", effGetPlugCategory, 0, 0, nullptr, 0, kPlugCategEffect, nullptr},
    {"variable io", effProcessVarIo, 0, 0, nullptr, 0, 0, nullptr},
    {"effect name", effGetEffectName, 0, 0, nullptr, 0, 1, "Parvel"},
    {"vendor", effGetVendorString, 0, 0, nullptr, 0, 1, "wexo"},
    {"product", effGetProductString, 0, 0, nullptr, 0, 1, ""},
    {"vendor version", effGetVendorVersion, 0, 0, nullptr, 0, 10505, nullptr},
    {"display of a value, Cockos", effVendorSpecific, 7, kGain, nullptr, 0.75f, 0xBEEF, "12.0"},
    {"display of no parameter, Cockos", effVendorSpecific, 7, 25, nullptr, 0.75f, 0, "\x7f"},
    {"stepped order, Cockos", effVendorSpecific, 8, kOrder_HP, nullptr, 0, 0xBEEF, nullptr},
    {"stepped switch, Cockos", effVendorSpecific, 8, kBand_HP, nullptr, 0, 0xBEEF, nullptr},
    {"stepped frequency, Cockos", effVendorSpecific, 8, kFreq_HP, nullptr, 0, 0, nullptr},
    {"stepped no parameter, Cockos", effVendorSpecific, 8, 1LL << 40, nullptr, 0, 0, nullptr},
    {"other vendor request", effVendorSpecific, 9, 0, nullptr, 0, 0, nullptr},
    {"can do time info", effCanDo, 0, 0, "receiveVstTimeInfo", 0, 1, nullptr},
    {"can do Cockos", effCanDo, 0, 0, "hasCockosExtensions", 0, 0xBEEF0000, nullptr},
    {"can do Cockos view", effCanDo, 0, 0, "hasCockosViewAsConfig", 0, 0xBEEF0000, nullptr},
    {"cannot receive MIDI", effCanDo, 0, 0, "receiveVstMidiEvent", 0, 0, nullptr},
    {"cannot send MIDI", effCanDo, 0, 0, "sendVstEvents", 0, 0, nullptr},
    {"cannot do others", effCanDo, 0, 0, "bypass", 0, 0, nullptr},
    {"tail", effGetTailSize, 0, 0, nullptr, 0, 0, nullptr},
    {"VST version", effGetVstVersion, 0, 0, nullptr, 0, 2400, nullptr},
    {"bypass", effSetBypass, 0, 1, nullptr, 0, 0, nullptr},
    {"precision", effSetProcessPrecision, 0, 1, nullptr, 0, 0, nullptr},
    {"start", effStartProcess, 0, 0, nullptr, 0, 0, nullptr},
    {"stop", effStopProcess, 0, 0, nullptr, 0, 0, nullptr},
    {"parameter properties", effGetParameterProperties, 0, 0, nullptr, 0, 0, nullptr},
    {"idle", effIdle, 0, 0, nullptr, 0, 0, nullptr},
    {"editor idle", effEditIdle, 0, 0, nullptr, 0, 0, nullptr},
    {"key down", effEditKeyDown, 0, 65, nullptr, 0, 0, nullptr},
    {"key up", effEditKeyUp, 0, 65, nullptr, 0, 0, nullptr},
    {"unknown opcode", 9999, 0, 0, nullptr, 0, 0, nullptr},
    {"negative opcode", -1, 0, 0, nullptr, 0, 0, nullptr},
};
} // namespace

TEST(IPlugVST, EveryOpcodeAnswers)
{
    TestPlugin plugin;
    for (const OpcodeCase& c : kOpcodes)
    {
        // Each row gets a fresh buffer filled with 0x7f and terminated at its last byte, so an
        // untouched buffer still reads as a bounded string and a written one shows in its first
        // byte.
        std::vector<char> buffer(256, '\x7f');
        buffer.back() = '\0';
        // Only the effCanDo rows pass text in; their textOut is null, so the buffer is not checked
        // for them.
        void* ptr = c.textIn != nullptr ? const_cast<char*>(c.textIn) : buffer.data();
        EXPECT_EQ(plugin->dispatch(c.opcode, c.index, c.value, ptr, c.opt), c.answer) << c.what;
        if (c.textOut == nullptr)
            continue;
        // The fill byte given as expected text means the plug-in must leave the buffer alone, as
        // for an index that names no input, output or parameter.
        if (std::strcmp(c.textOut, "\x7f") == 0)
        {
            EXPECT_EQ(buffer[0], '\x7f') << c.what << ": nothing is written";
        }
        else
        {
            EXPECT_STREQ(buffer.data(), c.textOut) << c.what;
        }
    }
}

TEST(IPlugVST, RecordsTheHostReadsAnswerThroughPointers)
{
    TestPlugin plugin;
    // Both records are filled with 0x55 first, so a field the plug-in leaves alone still shows
    // that byte afterwards.
    VstPinProperties pins[2];
    std::memset(pins, 0x55, sizeof pins);
    ASSERT_EQ(plugin->dispatch(effGetInputProperties, 0, 0, &pins[0]), 1);
    ASSERT_EQ(plugin->dispatch(effGetOutputProperties, 1, 0, &pins[1]), 1);
    // Input 0 is reported active and stereo, output 1 only active.
    EXPECT_EQ(pins[0].flags, kVstPinIsActive | kVstPinIsStereo);
    EXPECT_EQ(pins[1].flags, kVstPinIsActive);
    EXPECT_STREQ(pins[1].label, "Output 2");
    EXPECT_EQ((unsigned char) pins[0].shortLabel[0], 0x55) << "fields the plug-in does not fill stay the host's";

    VstSpeakerArrangement* in = nullptr;
    VstSpeakerArrangement* out = nullptr;
    // value carries the address of the input-side pointer and ptr that of the output side; the
    // plug-in points both at stereo arrangements of two channels.
    EXPECT_EQ(plugin->dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
    ASSERT_TRUE(in != nullptr && out != nullptr);
    EXPECT_EQ(in->type, kSpeakerArrStereo);
    EXPECT_EQ(in->numChannels, 2);
    EXPECT_EQ(out->type, kSpeakerArrStereo);
    EXPECT_EQ(out->numChannels, 2);
    // With value 0 the input side is left out, and the answer is still 1.
    EXPECT_EQ(plugin->dispatch(effGetSpeakerArrangement, 0, 0, &out), 1) << "a missing side is skipped";

    MidiKeyName key{};
    key.thisKeyNumber = 60;
    std::strcpy(key.keyName, "junk");
    // No key names: the answer is 0 and the host's "junk" is cleared to an empty string.
    EXPECT_EQ(plugin->dispatch(effGetMidiKeyName, 0, 0, &key), 0);
    EXPECT_STREQ(key.keyName, "");

    ERect* rect = nullptr;
    if (kEditorWindow)
    {
        ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        // 379 high by 204 wide is the Background strip at scale 1.0 in the artwork test's table.
        EXPECT_EQ(rect->bottom, 379);
        EXPECT_EQ(rect->right, 204);
    }
    else
    {
        // rect stays null, so a host has no size to read.
        EXPECT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 0) << "no editor window to give a size for";
        EXPECT_EQ(rect, nullptr);
    }
}

// Each text goes into a buffer of the interface's size for its opcode (limit + 1 bytes) followed
// by guard bytes: the text arrives cut to the limit, terminated, and nothing lies beyond.
TEST(IPlugVST, TextsStayInsideTheBuffersTheInterfaceProvides)
{
    TestPlugin plugin;
    const std::string longName = "A program name far longer than twenty-four characters";
    // Set first so both program-name opcodes have more than kVstMaxProgNameLen characters to cut:
    // the first 24 are "A program name far longe".
    plugin->dispatch(effSetProgramName, 0, 0, const_cast<char*>(longName.c_str()));
    plugin->setParameter(kGain, 0.123456f);

    struct Case
    {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        int limit;
        const char* expected;
    };
    const Case cases[] = {
        {effGetParamName, kFreq_HiMid, 0, kVstMaxParamStrLen, "Freq_HiM"},
        {effGetParamName, kBand_High, 0, kVstMaxParamStrLen, "Band_Hig"},
        {effGetParamLabel, kOrder_LP, 0, kVstMaxParamStrLen, "dB/Oct"},
        {effGetParamDisplay, kGain, 0, kVstMaxParamStrLen, "-18.1"},
        {effGetProgramName, 0, 0, kVstMaxProgNameLen, "A program name far longe"},
        {effGetProgramNameIndexed, 0, 0, kVstMaxProgNameLen, "A program name far longe"},
        {effGetEffectName, 0, 0, kVstMaxEffectNameLen, "Parvel"},
        {effGetVendorString, 0, 0, kVstMaxVendorStrLen, "wexo"},
        {effGetProductString, 0, 0, kVstMaxProductStrLen, ""},
        {effVendorSpecific, 7, kFreq_Low, kVstMaxParamStrLen, "20000"},
    };
    // 64 guard bytes past limit + 1 catch a write that overruns by up to that many bytes.
    constexpr int kGuard = 64;
    for (const Case& c : cases)
    {
        std::vector<char> buffer((size_t) c.limit + 1 + kGuard, '\x7f');
        // opt is 1.0f for every case; the Cockos display request (effVendorSpecific, index 7)
        // takes it as the value to show, and kFreq_Low at 1.0 shows "20000", the same top value
        // the text-entry test clamps 50000 to.
        plugin->dispatch(c.opcode, c.index, c.value, buffer.data(), 1.0f);
        EXPECT_EQ(std::string(buffer.data()), c.expected) << "opcode " << c.opcode << " index " << c.index;
        // Only bytes from limit + 1 on are checked; those between the terminator and the limit may
        // hold anything.
        for (size_t i = (size_t) c.limit + 1; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '\x7f') << "opcode " << c.opcode << " wrote past its limit at byte " << i;
    }
}

// Display texts are matched whole and in letter case; numbers are read as atof reads them and
// clamped; text that is neither, or a parameter that does not exist, changes nothing.
TEST(IPlugVST, TextEntryWithDisplayTextsAndNumbers)
{
    TestPlugin plugin;
    struct Case
    {
        VstInt32 index;
        const char* text;
        VstIntPtr answer;
        const char* display; // of the parameter afterwards
    };
    // Cases run in sequence on one plug-in, so a refused entry leaves the display from the case
    // before: "On" and "1" are refused and kBand_Low still shows "on". "  440 Hz" is accepted
    // because atof skips the spaces and stops at " Hz"; "-1e9" clamps to -24.0 and 50000 to 20000.
    const Case cases[] = {
        {kBand_Low, "on", 1, "on"},
        {kBand_Low, "On", 0, "on"},
        {kBand_Low, "1", 0, "on"},
        {kBand_Low, "off", 1, "off"},
        {kBand_Low, "off ", 0, "off"},
        {kFreq_Low, "50000", 1, "20000"},
        {kFreq_Low, "  440 Hz", 1, "440"},
        {kFreq_Low, "Hz", 0, "440"},
        {kFreq_Low, "", 0, "440"},
        {kFreq_Low, "nan", 0, "440"},
        {kGain_Low, "-6.5", 1, "-6.5"},
        {kGain_Low, "-1e9", 1, "-24.0"},
        {kOrder_HP, "3", 1, "3"},
        {kFreq_Low, nullptr, 1, "440"}, // the host asks whether the parameter takes text
    };
    for (const Case& c : cases)
    {
        // With a null text, answer 1 tells the host the parameter takes text, and nothing changes.
        EXPECT_EQ(plugin->dispatch(effString2Parameter, c.index, 0, const_cast<char*>(c.text)), c.answer)
            << c.index << " \"" << (c.text ? c.text : "(none)") << "\"";
        EXPECT_EQ(plugin->text(effGetParamDisplay, c.index), c.display) << c.index << " \"" << (c.text ? c.text : "(none)") << "\"";
    }
    const std::vector<float> before = plugin.values();
    // -1, 25 and 1 << 30 lie outside 0 to 24; values() snapshots every parameter, so any stray
    // write shows in the comparison below.
    for (VstInt32 index : {-1, 25, 1 << 30})
        EXPECT_EQ(plugin->dispatch(effString2Parameter, index, 0, const_cast<char*>("1")), 0) << index;
    // A null text for a parameter that does not exist answers 0, so the takes-text answer depends
    // on the index as well.
    EXPECT_EQ(plugin->dispatch(effString2Parameter, 25, 0, nullptr), 0);
    EXPECT_EQ(plugin.values(), before);
    EXPECT_EQ(plugin.host.count(audioMasterAutomate), 0) << "a change from the host is not reported back";
}

TEST(IPlugVST, ParameterEntries)
{
    TestPlugin plugin;
    // The switch reads as on from 0.5 up: 0.49 comes back from getParameter as 0.0 and 0.5 as 1.0.
    plugin->setParameter(kBand_Low, 0.49f);
    EXPECT_EQ(plugin->getParameter(kBand_Low), 0.0f);
    plugin->setParameter(kBand_Low, 0.5f);
    EXPECT_EQ(plugin->getParameter(kBand_Low), 1.0f);
    plugin->setParameter(kGain_Low, 0.25f);
    EXPECT_EQ(plugin->text(effGetParamDisplay, kGain_Low), "-12.0");

    const std::vector<float> before = plugin.values();
    // NaN and infinity, then two indices outside 0 to 24; none of them may move any value.
    plugin->setParameter(kGain_Low, std::nanf(""));
    plugin->setParameter(kGain_Low, INFINITY);
    plugin->setParameter(-1, 0.5f);
    plugin->setParameter(25, 0.5f);
    EXPECT_EQ(plugin.values(), before) << "values that are not numbers and invalid indices change nothing";
    EXPECT_EQ(plugin->getParameter(25), 0.0f);
    EXPECT_EQ(plugin->getParameter(-7), 0.0f);
    EXPECT_EQ(plugin.host.count(audioMasterAutomate), 0);
}

TEST(IPlugVST, ProgramNameAndSelection)
{
    TestPlugin plugin;
    // Setting the name answers 0 even though the name is stored, as the next read shows.
    EXPECT_EQ(plugin->dispatch(effSetProgramName, 0, 0, const_cast<char*>("Mine")), 0);
    EXPECT_EQ(plugin->text(effGetProgramName), "Mine");
    // A null name is ignored and "Mine" stays.
    EXPECT_EQ(plugin->dispatch(effSetProgramName, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin->text(effGetProgramName), "Mine");
    // With one program, any requested number, whether 1, negative or wider than 32 bits, leaves
    // program 0 selected.
    for (VstIntPtr program : {(VstIntPtr) 1, (VstIntPtr) -1, (VstIntPtr) 1 << 40})
    {
        plugin->dispatch(effSetProgram, 0, program);
        EXPECT_EQ(plugin->dispatch(effGetProgram), 0) << program;
    }
}

// The plug-in declares no MIDI: what the host sends is taken and nothing goes back.
TEST(IPlugVST, MidiIsTakenAndNotEchoed)
{
    TestPlugin plugin;
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.deltaFrames = 17;
    note.midiData[0] = (char) 0x90;
    note.midiData[1] = 60;
    note.midiData[2] = 100;
    char dump[] = {(char) 0xF0, 1, 2, (char) 0xF7};
    VstMidiSysexEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof sysex;
    sysex.dumpBytes = sizeof dump;
    // sysex points at the four-byte dump; lyingSysex claims a negative length, and other has a
    // type that is neither the MIDI nor the SysEx one.
    sysex.sysexDump = dump;
    VstMidiSysexEvent lyingSysex = sysex;
    lyingSysex.dumpBytes = -5;
    VstEvent other{};
    other.type = 99;
    // Room for four event pointers, as a host allocates it.
    struct
    {
        // numEvents is 5, matching the five pointers, one of them null.
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[5];
    } list{5, 0, {reinterpret_cast<VstEvent*>(&note), nullptr, reinterpret_cast<VstEvent*>(&sysex),
                  reinterpret_cast<VstEvent*>(&lyingSysex), &other}};
    // Despite the null pointer, the negative SysEx length and the unknown type, the list is taken
    // and answered with 1.
    EXPECT_EQ(plugin->dispatch(effProcessEvents, 0, 0, &list), 1);
    // No list at all answers 0.
    EXPECT_EQ(plugin->dispatch(effProcessEvents, 0, 0, nullptr), 0);
    // Nothing taken from the host is sent back through audioMasterProcessEvents.
    EXPECT_EQ(plugin.host.count(audioMasterProcessEvents), 0);
}

// At effOpen the plug-in asks the host's product and, when it has one, its version; with no
// product it does not ask the version.
TEST(IPlugVST, AsksTheHostWhoItIsOnceWhenOpened)
{
    TestPlugin named(false);
    named.host.productString = "REAPER";
    named.host.vendorVersion = 10203;
    // Opened twice; the counts below show the host is asked only at the first effOpen.
    named->dispatch(effOpen);
    named->dispatch(effOpen);
    EXPECT_EQ(named.host.count(audioMasterGetProductString), 1);
    EXPECT_EQ(named.host.count(audioMasterGetVendorVersion), 1);

    TestPlugin anonymous(false);
    // An empty product string counts as no product, so the vendor version is not asked.
    anonymous.host.productString = "";
    anonymous->dispatch(effOpen);
    EXPECT_EQ(anonymous.host.count(audioMasterGetProductString), 1);
    EXPECT_EQ(anonymous.host.count(audioMasterGetVendorVersion), 0);

    // Nothing else reaches the host from opening, setting up and processing.
    for (const Vst2HostCall& call : named.host.calls())
        EXPECT_TRUE(call.opcode == audioMasterGetProductString || call.opcode == audioMasterGetVendorVersion)
            << "opcode " << call.opcode;
}

// A host that gives no callback, and calls with records that are not the plug-in's.
TEST(IPlugVST, HostileHostsGetRefusalsNotCrashes)
{
    // The instance has no host callback at all; it must still open, set up, resume, process 100
    // frames and hand out a non-empty chunk before it closes.
    std::unique_ptr<Vst2Instance> lonely = Vst2Instance::CreateWithoutCallback(TheModule());
    ASSERT_NE(lonely, nullptr);
    lonely->dispatch(effOpen);
    lonely->dispatch(effSetBlockSize, 0, 32);
    lonely->dispatch(effMainsChanged, 0, 1);
    HostBuffers<float> block(2, 2, 100);
    lonely->effect()->processReplacing(lonely->effect(), block.inPtrs.get(), block.outPtrs.get(), 100);
    EXPECT_FALSE(lonely->getChunk(false).empty());
    lonely->close();

    TestPlugin plugin;
    // A zero-filled record that is not the plug-in's own; calls through the plug-in's functions
    // with it, or with null, must answer 0.
    AEffect stranger{};
    AEffect* e = plugin.effect();
    EXPECT_EQ(e->dispatcher(&stranger, effGetVendorVersion, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(e->dispatcher(nullptr, effGetVendorVersion, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(e->getParameter(nullptr, 0), 0.0f);
    e->setParameter(&stranger, 0, 1.0f);
    // These calls carry no expectations: the test fails only if one of them crashes.
    e->processReplacing(nullptr, nullptr, nullptr, 64);
    e->processDoubleReplacing(&stranger, nullptr, nullptr, 64);

    // Pointers the host leaves out: nothing is written, the answer says so.
    for (VstInt32 opcode : {effGetProgramNameIndexed, effGetEffectName, effGetVendorString, effGetProductString,
                            effGetInputProperties, effGetOutputProperties, effGetChunk, effSetChunk, effProcessEvents,
                            effEditGetRect, effGetMidiKeyName, effCanDo, effSetSpeakerArrangement})
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << "opcode " << opcode;
    // Text opcodes given no buffer answer 0.
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName,
                            effSetProgramName})
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << "opcode " << opcode;
    // The Cockos display request with no buffer answers 0 rather than the value it gives when it
    // writes.
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, 7, kGain, nullptr, 0.5f), 0);
    // Answers 1 even with both sides missing, as each side is skipped on its own.
    EXPECT_EQ(plugin->dispatch(effGetSpeakerArrangement, 0, 0, nullptr), 1);

    // Processing with no buffers, or a count below one, renders nothing and reads nothing.
    plugin.prepare(64);
    // After prepare(64), null buffer arrays on each processing entry, and frame counts of -1 and
    // 0, must pass with nothing read or rendered.
    e->processReplacing(e, nullptr, nullptr, 64);
    e->process(e, nullptr, nullptr, 64);
    e->processDoubleReplacing(e, nullptr, nullptr, 64);
    e->processReplacing(e, block.inPtrs.get(), block.outPtrs.get(), -1);
    e->processReplacing(e, block.inPtrs.get(), block.outPtrs.get(), 0);
}
