// SPDX-License-Identifier: GPL-3.0-or-later
#include "EqualiserDesign.h"

#include "IPlugBase.h"

// Band k's frequency, Q and gain sit at kParamsPerBand * k + 1..3; offset 0, the band switch, is
// not read. Param(idx) is dereferenced unchecked, so each index read must have a record.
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

CutOrders DesignEqualiser(const EqualiserSettings& s, double sampleRate, const EqualiserSections& out)
{
    const auto fs = (float) sampleRate;

    // A chain whose order comes out as 0 is skipped here, not cleared.
    const CutOrders orders{CutOrderOf(s.hpOrder), CutOrderOf(s.lpOrder)};
    if (orders.highPass > 0)
        out.highPass->Update(orders.highPass, (float) s.hpFreq, CutKind::HighPass, fs);
    if (orders.lowPass > 0)
        out.lowPass->Update(orders.lowPass, (float) s.lpFreq, CutKind::LowPass, fs);

    // Only the outer bands can become shelves: band 0 becomes a low shelf and the last band a high
    // shelf when switched, while the middle two always stay bells.
    const FilterShape shapes[kNumBands] = {
        s.loShelf ? FilterShape::LowShelf : FilterShape::Bell,
        FilterShape::Bell,
        FilterShape::Bell,
        s.hiShelf ? FilterShape::HighShelf : FilterShape::Bell,
    };
    // Each band is updated regardless of its on switch.
    for (int k = 0; k < kNumBands; ++k)
        out.bands[k]->Update((float) s.freq[k], (float) s.q[k], (float) s.gain[k], shapes[k], fs);
    return orders;
}
