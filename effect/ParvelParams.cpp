// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParvelParams.h"

#include "CutFilterChain.h"
#include "EffectDefaults.h"
#include "IPlugBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Maps a row's source to a number: switches become 1.0 or 0.0, and slot indexes the per-band or
// per-cut arrays but is ignored for LoShelf, HiShelf and OutputGain. A source outside the listed
// cases falls through to 0.0.
double SourceValue(const ParvelParamInfo& info, const EffectDefaults& d)
{
    const auto slot = (size_t) info.slot;
    switch (info.source)
    {
    case DefaultSource::BandOn: return d.bandOn[slot] ? 1.0 : 0.0;
    case DefaultSource::Freq: return d.freq[slot];
    case DefaultSource::Q: return d.q[slot];
    case DefaultSource::Gain: return d.gain[slot];
    case DefaultSource::LoShelf: return d.loShelf ? 1.0 : 0.0;
    case DefaultSource::HiShelf: return d.hiShelf ? 1.0 : 0.0;
    case DefaultSource::CutOn: return d.cutOn[slot] ? 1.0 : 0.0;
    case DefaultSource::CutFreq: return d.cutFreq[slot];
    case DefaultSource::CutOrder: return (double) d.cutOrder[slot];
    case DefaultSource::OutputGain: return d.outputGain;
    }
    return 0.0;
}
} // namespace

// A linear scan over all 25 rows; since row i holds index i, the returned index equals the row's
// position.
int FindParvelParam(const char* name)
{
    if (name == nullptr)
        return -1;
    for (const ParvelParamInfo& info : kParvelParams)
        if (std::strcmp(info.name, name) == 0)
            return info.index;
    return -1;
}

double ParvelParamDefault(const ParvelParamInfo& info, const EffectDefaults& defaults)
{
    const double v = SourceValue(info, defaults);
    // Only the user's value is checked; the factory value from a default-constructed
    // EffectDefaults is returned without the clamp.
    if (! std::isfinite(v))
        return SourceValue(info, EffectDefaults{});
    return std::clamp(v, info.min, info.max);
}

int CutOrderOf(double orderValue)
{
    // Compared as a double first: converting a value outside int is undefined.
    const double n = orderValue + 1.5;
    // Written as a negated comparison so NaN, which fails every comparison, also lands here. For
    // example, -0.6 gives 0.9, which passes and truncates to 0.
    if (!(n >= 0.0))
        return 0;
    return n >= (double) CutFilterChain::kMaxOrder ? CutFilterChain::kMaxOrder : (int) n;
}

void DefineParvelParams(IPlugBase& plug, const EffectDefaults& defaults)
{
    for (const ParvelParamInfo& info : kParvelParams)
    {
        IParamSpec* p = plug.Param(info.index);
        if (p == nullptr)
            continue;
        const double v = ParvelParamDefault(info, defaults);
        switch (info.kind)
        {
        // A switch is on from 0.5 up, and integers truncate: a default of 3.7 defines 3.
        case ParamKind::Bool: p->DefineBool(info.name, v >= 0.5); break;
        case ParamKind::Int: p->DefineInt(info.name, (int) v, (int) info.min, (int) info.max, info.label); break;
        default: p->DefineDouble(info.name, v, info.min, info.max, info.step, info.label, ShapeOf(info.mapping)); break;
        }
    }
}
