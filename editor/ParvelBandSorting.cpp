// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's "Sort Peak Bands": the bell bands reordered by rising frequency under the plug-in
// lock, so that no processing block sees a half-sorted set, and the filters updated at once.
// The host hears of the new values only after the lock is released, as with every editor edit
// (IPlugBase::SetParamFromEditor): a host that holds its own lock while it waits for a block
// would otherwise deadlock against its notification handler.
#include "BandSorter.h"
#include "FrequencyDisplay.h"
#include "Parvel.h"

#include <array>

void Parvel::SortPeakBands()
{
    struct Edit
    {
        int paramIdx;
        double normalized;
    };
    std::array<Edit, kNumBands * kParamsPerBand> edits{};
    int nEdits = 0;

    {
        PlugLockGuard lock(*this);
        // Plain values move as they are (clamped to the range), not through a normalised round
        // trip that could change them in their last digits.
        const auto set = [&](int paramIdx, double plain) {
            IParamSpec* param = Param(paramIdx);
            param->SetPlain(plain);
            ParamChanged(paramIdx);
            edits[(size_t) nEdits++] = {paramIdx, param->NormalizedOf(plain)};
        };
        const BandSorter sorter(
            [this](int b) {
                const int base = kParamsPerBand * b;
                BandSorter::BandData d;
                d.enabled = ParamOn(base);
                d.freq = ParamValue(base + 1);
                d.q = ParamValue(base + 2);
                d.gain = ParamValue(base + 3);
                d.index = b;
                return d;
            },
            [&](int b, const BandSorter::BandData& d) {
                const int base = kParamsPerBand * b;
                set(base + 1, d.freq);
                set(base + 2, d.q);
                set(base + 3, d.gain);
                set(base, d.enabled ? 1.0 : 0.0);
            });
        sorter.Sort(ParamOn(kLoShelf), ParamOn(kHiShelf));
        UpdateFilters();
    }

    for (int i = 0; i < nEdits; ++i)
    {
        const Edit& e = edits[(size_t) i];
        BeginParamGesture(e.paramIdx);
        NotifyHostParamValue(e.paramIdx, e.normalized);
        EndParamGesture(e.paramIdx);
        if (IControl* control = FindControlForParam(e.paramIdx))
            control->SetValueFromEffect(e.normalized);
    }
    if (freqDisplay)
    {
        freqDisplay->MarkDirty(false);
        freqDisplay->SetRedrawPending();
    }
}
