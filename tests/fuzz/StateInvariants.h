// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold after any restore, readable or not: every parameter finite and inside its
// range, every option usable by the editor; a refused state changes nothing; a state taken is
// saved, restored and saved again byte for byte. Shared by the mutation test, the corpus test
// and the libFuzzer entry.
#pragma once

#include "IStateChunk.h"
#include "Parvel.h"
#include "XmlStateBlob.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// An empty text when everything holds, else what does not.
inline std::string StateViolation(const Parvel& fx)
{
    for (int i = 0; i < fx.ParamCount(); ++i)
    {
        const IParamSpec* p = fx.Param(i);
        const double v = p->Value();
        if (! std::isfinite(v) || v < p->Min() || v > p->Max())
            return std::string(p->Name()) + " holds " + std::to_string(v);
    }
    const EditorOptions& o = fx.Options();
    if (o.sizeIndex < 0 || o.sizeIndex >= EditorOptions::kNumSizes)
        return "size index " + std::to_string(o.sizeIndex);
    if (! std::isfinite(o.magRange) || o.magRange <= 0.0f)
        return "display range " + std::to_string(o.magRange);
    if (! std::isfinite(o.analyserTop))
        return "analyser top " + std::to_string(o.analyserTop);
    if (! std::isfinite(o.analyserRange) || o.analyserRange <= 0.0f)
        return "analyser range " + std::to_string(o.analyserRange);
    return {};
}

inline std::vector<uint8_t> SavedState(Parvel& fx)
{
    IStateChunk c;
    fx.SerializeEffectState(c);
    return std::vector<uint8_t>(c.Data(), c.Data() + c.Size());
}

// Whether two snapshots would be saved as the same bytes.
inline bool SameSnapshot(const StateSnapshot& a, const StateSnapshot& b)
{
    const EditorOptionValues& x = a.options;
    const EditorOptionValues& y = b.options;
    return a.values == b.values && x.sizeIndex == y.sizeIndex && x.showGain == y.showGain
           && x.showBgText == y.showBgText && x.magRange == y.magRange && x.analyserOn == y.analyserOn
           && x.analyserInput == y.analyserInput && x.analyserTop == y.analyserTop && x.analyserRange == y.analyserRange;
}

// Restores bytes as a host's state chunk into fx and checks everything above. An empty text when
// everything holds, else what does not.
inline std::string CheckStateRestore(Parvel& fx, const uint8_t* data, size_t size)
{
    IStateChunk chunk;
    if (size > (size_t) INT32_MAX || ! chunk.PutBytes(data, (int) size))
        return {};
    const StateSnapshot before = fx.CaptureState();
    const bool readable = XmlStateBlob::Read(chunk, 0).has_value();
    if (fx.UnserializeEffectState(chunk, 0) != chunk.Size())
        return "the restore did not answer the chunk's length";
    const std::string violation = StateViolation(fx);
    if (! violation.empty())
        return violation;
    if (! readable)
        return SameSnapshot(fx.CaptureState(), before) ? std::string() : "a refused state changed the effect";
    const std::vector<uint8_t> saved = SavedState(fx);
    IStateChunk again;
    again.PutBytes(saved.data(), (int) saved.size());
    fx.UnserializeEffectState(again, 0);
    return SavedState(fx) == saved ? std::string() : "save, restore, save changed the state";
}
