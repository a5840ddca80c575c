// SPDX-License-Identifier: GPL-3.0-or-later
// IPlugVST3's saved state: the effect's state chunk followed by the 4-byte bypass flag.
#include "IPlugVST3.h"

#include "pluginterfaces/base/ibstream.h"

#include <algorithm>
#include <climits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int kStateReadPiece = 128;
constexpr int kBypassBytes = 4;

// The stream's bytes into chunk. Reading stops once more than maxBytes have arrived: such a
// stream holds no state of this plug-in (false), and no stream is read without bound, whatever
// size it reports. A stream that delivers less than its size ends the reading when it runs dry.
bool ReadStream(IBStream& stream, IStateChunk& chunk, int64 maxBytes)
{
    int64 size = -1;
    if (stream.seek(0, IBStream::kIBSeekEnd, &size) != kResultOk)
        size = -1;
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    const int64 wanted = size < 0 ? maxBytes + 1 : std::min(size, maxBytes + 1);

    uint8 piece[kStateReadPiece];
    while (chunk.Size() < wanted)
    {
        const auto want = (int32) std::min<int64>(kStateReadPiece, wanted - chunk.Size());
        int32 got = 0;
        if (stream.read(piece, want, &got) != kResultOk || got <= 0)
            break;
        if (!chunk.PutBytes(piece, std::min(got, want)))
            return false;
    }
    return chunk.Size() <= maxBytes;
}
} // namespace

tresult PLUGIN_API IPlugVST3::getState(IBStream* state)
{
    if (state == nullptr)
        return kResultFalse;
    PlugLockGuard guard(*this);
    IStateChunk chunk;
    if (!SerializeEffectState(chunk))
        return kResultFalse;
    int32 written = 0;
    if (chunk.Size() > 0
        && (state->write(chunk.Data(), chunk.Size(), &written) != kResultOk || written != chunk.Size()))
        return kResultFalse;
    const uint32 flag = IsBypassed() ? 1u : 0u;
    uint8 bytes[kBypassBytes] = {(uint8) flag, 0, 0, 0};
    written = 0;
    if (state->write(bytes, kBypassBytes, &written) != kResultOk || written != kBypassBytes)
        return kResultFalse;
    return kResultOk;
}

// The stream holds the effect's state followed by the 4-byte bypass flag. The stream is read
// before the plug-in is locked, so a slow host stream does not hold up the audio. The flag is
// read from the 4 bytes right after the effect's blob, and only when they are there: a stream
// that holds the state alone leaves bypass as it is. The result is ok when the effect applied a
// state; otherwise nothing, the bypass flag included, has changed.
tresult PLUGIN_API IPlugVST3::setState(IBStream* state)
{
    if (state == nullptr)
        return kResultFalse;
    IStateChunk chunk;
    if (!ReadStream(*state, chunk, MaxEffectStateLength() + kBypassBytes) || chunk.Size() == 0)
        return kResultFalse;

    PlugLockGuard guard(*this);
    mRestoring = true;
    mRestoreApplied = false;
    const int read = UnserializeEffectState(chunk, 0);
    mRestoring = false;
    if (read < 0 || !mRestoreApplied)
        return kResultFalse;

    const int64 stateEnd = EffectStateLength(chunk, 0);
    int32_t flag = 0;
    if (stateEnd > 0 && stateEnd <= INT_MAX && chunk.GetInt32((int) stateEnd, flag) >= 0)
        TakeBypass(flag != 0);
    RefreshParamControls();
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setComponentState(IBStream* state)
{
    return setState(state);
}

void IPlugVST3::ParamChanged(int paramIdx)
{
    if (mRestoring)
        mRestoreApplied = true;
    IPlugBase::ParamChanged(paramIdx);
}
