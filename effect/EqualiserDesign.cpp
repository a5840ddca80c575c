// SPDX-License-Identifier: GPL-3.0-or-later
#include "EqualiserDesign.h"

#include "IPlugBase.h"

namespace
{
// Order parameters hold 0..7; the chain's order N is value + 1, rounded to absorb a value a
// hair off the integer.
int CutOrderOf(double value) { return (int) (value + 1.5); }
} // namespace

EqualiserSettings EqualiserSettings::Read(const IPlugBase& plug)
{
    const auto value = [&plug](int idx) { return plug.Param(idx)->Value(); };
    EqualiserSettings s;
    for (int k = 0; k < kNumBands; ++k)
    {
        const int base = kParamsPerBand * k;
        s.freq[k] = value(base + 1);
        s.q[k] = value(base + 2);
        s.gain[k] = value(base + 3);
    }
    s.loShelf = value(kLoShelf) >= 0.5;
    s.hiShelf = value(kHiShelf) >= 0.5;
    s.hpFreq = value(kFreq_HP);
    s.hpOrder = value(kOrder_HP);
    s.lpFreq = value(kFreq_LP);
    s.lpOrder = value(kOrder_LP);
    return s;
}

void DesignEqualiser(const EqualiserSettings& s, double sampleRate, const EqualiserSections& out)
{
    const auto fs = (float) sampleRate;

    out.highPass->Update(CutOrderOf(s.hpOrder), (float) s.hpFreq, CutKind::HighPass, fs);
    out.lowPass->Update(CutOrderOf(s.lpOrder), (float) s.lpFreq, CutKind::LowPass, fs);

    const FilterShape shapes[kNumBands] = {
        s.loShelf ? FilterShape::LowShelf : FilterShape::Bell,
        FilterShape::Bell,
        FilterShape::Bell,
        s.hiShelf ? FilterShape::HighShelf : FilterShape::Bell,
    };
    for (int k = 0; k < kNumBands; ++k)
        out.bands[k]->Update((float) s.freq[k], (float) s.q[k], (float) s.gain[k], shapes[k], fs);
}
