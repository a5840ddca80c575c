// SPDX-License-Identifier: GPL-3.0-or-later
#include "IPlugBase.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Same rule as the parameter texts, with kNameSize: at most kNameSize − 1 characters, always
// terminated, and null treated as empty.
void CopyName(char (&dst)[IPlugBase::kNameSize], const char* src)
{
    size_t n = src ? std::strlen(src) : 0;
    if (n > (size_t) IPlugBase::kNameSize - 1)
        n = (size_t) IPlugBase::kNameSize - 1;
    if (n > 0)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

std::string BusLabel(const char* text)
{
    std::string label = text ? text : "";
    if (label.size() > (size_t) IPlugBase::kBusLabelSize - 1)
        label.resize((size_t) IPlugBase::kBusLabelSize - 1);
    return label;
}

// A negative index writes slot 0. An index at or past the end appends at the next free slot, not
// at idx, so index 5 on an empty list is stored at 0.
void SetLabel(std::vector<std::string>& labels, int idx, const char* text)
{
    if (idx < 0)
        idx = 0;
    if (idx < (int) labels.size())
        labels[(size_t) idx] = BusLabel(text);
    else
        labels.push_back(BusLabel(text));
}

// Out-of-range indices give an empty string, never null. The pointer stays valid until that label
// is set again.
const char* LabelAt(const std::vector<std::string>& labels, int idx)
{
    if (idx < 0 || idx >= (int) labels.size())
        return "";
    return labels[(size_t) idx].c_str();
}

struct HostEntry
{
    const char* substring;
    int id;
};

// Order matters: the first substring found wins ("cubase" before "nuendo", "live" late
// because it occurs inside other names).
constexpr HostEntry kHosts[] = {
    {"cubase", 3},       {"reaper", 1},       {"nuendo", 4},     {"cakewalk", 5},
    {"samplitude", 8},   {"fruity", 7},       {"live", 9},       {"melodyne", 12},
    {"vstmanlib", 13},   {"aulab", 14},       {"garageband", 22}, {"forte", 15},
    {"chainer", 16},     {"audition", 17},    {"orion", 18},     {"sawstudio", 20},
    {"logic", 21},       {"digital", 23},     {"audiomulch", 25}, {"presonus", 26},
    {"vst3plugintesthost", 27}, {"protools", 2}, {"ardour", 28}, {"openmpt", 30},
    {"renoise", 29},     {"standalone", 24},
};
} // namespace

IPlugBase::IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                     const char* productName, const char* mfrName, int vendorVersion, int uniqueID, int mfrID,
                     int latency, bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst, PluginApi api)
    : mUniqueID(uniqueID),
      mMfrID(mfrID),
      mVersion(vendorVersion),
      mApi(api),
      mStateChunks(plugDoesChunks),
      mIsInst(plugIsInst),
      mDoesMidi(plugDoesMidi),
      mLatency(latency < 0 ? 0 : latency)
{
    // Each parameter and preset is a separately allocated record, and every preset starts with the
    // name "empty".
    for (int i = 0; i < nParams; ++i)
        mParams.push_back(std::make_unique<IParamSpec>());
    for (int i = 0; i < nPresets; ++i)
        mPresets.push_back(std::make_unique<IPresetSlot>("empty"));

    CopyName(mEffectName, effectName);
    CopyName(mProductName, productName);
    CopyName(mMfrName, mfrName);

    // The channel counts are the largest inputs and largest outputs over all pairs, possibly taken
    // from different pairs: "1-2 2-1" gives 2 inputs and 2 outputs.
    ParseChannelIO(channelIOStr);
    int nIn = 0, nOut = 0;
    for (const ChannelIOPair& pair : mChannelIO)
    {
        if (pair.inputs > nIn)
            nIn = pair.inputs;
        if (pair.outputs > nOut)
            nOut = pair.outputs;
    }
    // The pointer arrays are sized before any channel stores an address into them. Each channel
    // points at its own slot, so resizing these vectors later would leave those addresses
    // dangling.
    mInData.assign((size_t) nIn, nullptr);
    mOutData.assign((size_t) nOut, nullptr);
    mInBase.assign((size_t) nIn, nullptr);
    mOutBase.assign((size_t) nOut, nullptr);
    for (int i = 0; i < nIn; ++i)
    {
        auto channel = std::make_unique<InputChannel>();
        channel->source = &mInData[(size_t) i];
        mInChannels.push_back(std::move(channel));
    }
    for (int i = 0; i < nOut; ++i)
    {
        auto channel = std::make_unique<OutputChannel>();
        channel->dest = &mOutData[(size_t) i];
        mOutChannels.push_back(std::move(channel));
    }
}

IPlugBase::~IPlugBase()
{
    // The editor's controls may still refer to the parameters and channels.
    mEditor.reset();
}

// "1-1 2-2": pairs of inputs-outputs separated by spaces; a pair that does not parse is (0, 0).
void IPlugBase::ParseChannelIO(const char* text)
{
    // "1-1 2-2" yields the pairs (1,1) and (2,2). "2-x" yields (0,0), which still occupies a place
    // in the list.
    const char* p = text;
    while (p && *p)
    {
        ChannelIOPair pair;
        char* end = nullptr;
        const long nIn = std::strtol(p, &end, 10);
        // end == p means no digits were read, and the '-' must follow the number directly.
        if (end != p && *end == '-')
        {
            const char* outStart = end + 1;
            const long nOut = std::strtol(outStart, &end, 10);
            if (end != outStart)
            {
                pair.inputs = (int) nIn;
                pair.outputs = (int) nOut;
            }
        }
        mChannelIO.push_back(pair);
        // Moves to the character after the next space; when no space remains, the loop ends after
        // this token.
        p = std::strchr(p, ' ');
        if (p)
            ++p;
    }
}

// Only takes the plug-in lock for its scope and does no other work here.
void IPlugBase::RestartProcessing()
{
    PlugLockGuard lock(*this);
}

void IPlugBase::ParamChanged(int)
{
    PlugLockGuard lock(*this);
}

// Default block: each output copies the input of the same index, outputs without a matching input
// are zeroed, and null outputs are skipped. memmove tolerates overlapping buffers.
void IPlugBase::RenderBlock(double** inputs, double** outputs, int nFrames)
{
    if (!outputs || nFrames <= 0)
        return;
    const int nIn = NInChannels();
    for (int c = 0; c < NOutChannels(); ++c)
    {
        double* out = outputs[c];
        if (!out)
            continue;
        const double* in = (inputs && c < nIn) ? inputs[c] : nullptr;
        // An in-place channel already holds its input.
        if (in == out)
            continue;
        if (in)
            std::memmove(out, in, (size_t) nFrames * sizeof(double));
        else
            std::memset(out, 0, (size_t) nFrames * sizeof(double));
    }
}

void IPlugBase::ActivationChanged(bool)
{
    PlugLockGuard lock(*this);
}

void IPlugBase::HandleMidiMessage(const MidiMessage& msg)
{
    SendMidiToHost(msg);
}

void IPlugBase::HandleSysEx(const SysExMessage&) {}

// Writes an empty name when the buffer has room, and reports that no name is given.
bool IPlugBase::GetMidiNoteName(int, char* name, int capacity)
{
    if (name && capacity > 0)
        name[0] = '\0';
    return false;
}

bool IPlugBase::SerializeEffectState(IStateChunk& chunk)
{
    return SerializeParams(chunk);
}

int IPlugBase::UnserializeEffectState(const IStateChunk& chunk, int startPos)
{
    return UnserializeParams(chunk, startPos);
}

int64_t IPlugBase::EffectStateLength(const IStateChunk& chunk, int startPos) const
{
    // A start position from 0 to Size inclusive gets the fixed upper bound; any other gets −1.
    return startPos >= 0 && startPos <= chunk.Size() ? MaxEffectStateLength() : -1;
}

int64_t IPlugBase::MaxEffectStateLength() const
{
    // Eight per parameter, so 20 parameters give 160.
    return 8 * (int64_t) ParamCount();
}

void IPlugBase::ShowHostParamMenu(int, int, int) {}

void IPlugBase::SetParamFromEditor(int paramIdx, double normalized)
{
    // Unknown indices are ignored, and the host is not notified.
    IParamSpec* param = Param(paramIdx);
    if (!param)
        return;
    {
        PlugLockGuard lock(*this);
        // The value change and ParamChanged happen within one lock scope.
        param->SetFromNormalized(normalized);
        ParamChanged(paramIdx);
    }
    // The host hears of the edit only once the lock is released: a host that holds its own
    // lock while it waits for a block to finish would otherwise deadlock against its own
    // notification handler. The host gets the editor's value, not the one rounded to the step.
    NotifyHostParamValue(paramIdx, normalized);
}

// Pushes every parameter's normalised value and prepares the surfaces under the lock before taking
// ownership. Re-attaching the already-owned editor repeats that work but skips reset, which would
// otherwise delete the editor being attached.
void IPlugBase::AttachEditor(IEditorLink* editor)
{
    if (!editor)
        return;
    PlugLockGuard lock(*this);
    for (int i = 0; i < ParamCount(); ++i)
        editor->SetParamOnControls(i, mParams[(size_t) i]->NormalizedValue());
    editor->PrepareDrawingSurfaces();
    if (editor != mEditor.get())
        mEditor.reset(editor);
}

void IPlugBase::SetLatencySamples(int samples)
{
    // Negative latency is stored as 0. The delay line follows only once CreateLatencyDelayLine has
    // made one.
    mLatency = samples < 0 ? 0 : samples;
    if (mDelayLine)
        mDelayLine->SetDelay(mLatency);
}

bool IPlugBase::SendSysExToHost(const SysExMessage&)
{
    return false;
}

void IPlugBase::RefreshParamControls()
{
    if (!mEditor)
        return;
    for (int i = 0; i < ParamCount(); ++i)
        mEditor->PushParamToControls(i, mParams[(size_t) i]->Value(), false);
}

void IPlugBase::ChangeSampleRate(double rate)
{
    // NaN, infinite, zero and negative rates are ignored, and the previous rate is kept.
    if (std::isfinite(rate) && rate > 0.0)
        mSampleRate.store(rate, std::memory_order_relaxed);
}

void IPlugBase::ChangeBlockSize(int n)
{
    if (n < 0)
        n = 0;
    if (n == mBlockSize)
        return;
    // If allocation fails, every scratch buffer is released and the block size drops to 0, so no
    // channel is left with a buffer shorter than mBlockSize.
    try
    {
        for (auto& channel : mInChannels)
            channel->scratch.assign((size_t) n, 0.0);
        for (auto& channel : mOutChannels)
            channel->scratch.assign((size_t) n, 0.0);
        mBlockSize = n;
    }
    catch (const std::exception&)
    {
        for (auto& channel : mInChannels)
            std::vector<double>().swap(channel->scratch);
        for (auto& channel : mOutChannels)
            std::vector<double>().swap(channel->scratch);
        mBlockSize = 0;
    }
    // Runs on both paths, so the channels follow the buffers just assigned or released.
    PointChannelsAtScratch();
}

bool IPlugBase::LegalIO(int nIn, int nOut) const
{
    for (const ChannelIOPair& pair : mChannelIO)
    {
        // A negative count acts as a wildcard: LegalIO(−1, 2) is true if any pair has 2 outputs.
        if ((nIn < 0 || nIn == pair.inputs) && (nOut < 0 || nOut == pair.outputs))
            return true;
    }
    return false;
}

int IPlugBase::LookUpHostId(const char* name)
{
    if (!name)
        return 0;
    std::string lower(name);
    // Lowercasing makes the search case-insensitive. The unsigned char cast keeps tolower defined
    // for characters with negative values.
    for (char& ch : lower)
        ch = (char) std::tolower((unsigned char) ch);
    for (const HostEntry& host : kHosts)
    {
        // The first match in table order wins; a name with no match gives 0.
        if (lower.find(host.substring) != std::string::npos)
            return host.id;
    }
    return 0;
}

void IPlugBase::IdentifyHost(const char* name, int version)
{
    mHostId = LookUpHostId(name);
    mHostVersion = version;
}

IParamSpec* IPlugBase::Param(int idx) const
{
    if (idx < 0 || idx >= ParamCount())
        return nullptr;
    return mParams[(size_t) idx].get();
}

IPresetSlot* IPlugBase::Preset(int idx) const
{
    if (idx < 0 || idx >= PresetCount())
        return nullptr;
    return mPresets[(size_t) idx].get();
}

void IPlugBase::SetInputBusLabel(int idx, const char* label)
{
    SetLabel(mInputBusLabels, idx, label);
}

void IPlugBase::SetOutputBusLabel(int idx, const char* label)
{
    SetLabel(mOutputBusLabels, idx, label);
}

const char* IPlugBase::InputBusLabel(int idx) const
{
    return LabelAt(mInputBusLabels, idx);
}

const char* IPlugBase::OutputBusLabel(int idx) const
{
    return LabelAt(mOutputBusLabels, idx);
}

const ChannelIOPair* IPlugBase::ChannelIO(int idx) const
{
    if (idx < 0 || idx >= NChannelIO())
        return nullptr;
    return &mChannelIO[(size_t) idx];
}

InputChannel* IPlugBase::InChannel(int idx)
{
    if (idx < 0 || idx >= NInChannels())
        return nullptr;
    return mInChannels[(size_t) idx].get();
}

OutputChannel* IPlugBase::OutChannel(int idx)
{
    if (idx < 0 || idx >= NOutChannels())
        return nullptr;
    return mOutChannels[(size_t) idx].get();
}

void IPlugBase::CreateLatencyDelayLine()
{
    // Replaces any previous delay line and gives it the current latency; SetLatencySamples keeps
    // it up to date afterwards.
    mDelayLine = std::make_unique<ILatencyDelayLine>(NInChannels(), NOutChannels());
    mDelayLine->SetDelay(mLatency);
}
