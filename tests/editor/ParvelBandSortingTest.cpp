// SPDX-License-Identifier: GPL-3.0-or-later
// "Sort Peak Bands": the bell bands reordered by rising frequency with all four values, the
// shelves left alone, the filters and the display updated at once, the host told afterwards.
#include "DisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace
{
// These are one band's four parameter values, in the order its parameters are numbered.
struct Band
{
    double on, freq, q, gain;
};

// Band b's parameters are kParamsPerBand consecutive indices starting at kParamsPerBand * b, set
// in the order on, freq, q, gain.
void SetBands(DisplayFixture& f, const Band (&bands)[kNumBands])
{
    for (int b = 0; b < kNumBands; ++b)
    {
        const int base = kParamsPerBand * b;
        f.Set(base, bands[b].on);
        f.Set(base + 1, bands[b].freq);
        f.Set(base + 2, bands[b].q);
        f.Set(base + 3, bands[b].gain);
    }
}

// Tells whether another thread could take the plug-in lock while the host was told of an edit.
class LockProbe : public Parvel
{
public:
    // A second thread tries the plug-in lock while the notification is in progress. If try_lock
    // fails, the notifying thread was holding it. The join comes before the forward, so the flag
    // is final once this returns.
    void NotifyHostParamValue(int paramIdx, double normalized) override
    {
        std::thread other([this] {
            if (PlugLock().try_lock())
                PlugLock().unlock();
            else
                notifiedUnderLock = true;
        });
        other.join();
        Parvel::NotifyHostParamValue(paramIdx, normalized);
    }
    // The flag is only ever set to true, and it is read after SortPeakBands has returned.
    bool notifiedUnderLock = false;
};
} // namespace

// from[b] names the input band whose values must end up in slot b. With LoShelf on, bands 1 to 3
// are bells: 3000, 750, 10000 sorts to 750, 3000, 10000, giving {0, 2, 1, 3}. With both shelves
// on, only bands 1 and 2 move, even though 5000 and 100 stay out of order. Equal 1000s keep their
// input order 0, 1, 3 behind the 500.
TEST(ParvelBandSorting, BellBandsTakeTheirSlotsInRisingFrequencyWithAllFourValues)
{
    const struct
    {
        const char* name;
        bool loShelf, hiShelf;
        Band in[kNumBands];
        int from[kNumBands]; // the band whose values end up in each slot
    } cases[] = {
        {"LoShelf on", true, false, {{1, 100, 1, 3}, {1, 3000, 2, -4}, {0, 750, 3, 5}, {1, 10000, 4, -6}}, {0, 2, 1, 3}},
        {"both shelves: bands 1 and 2 only",
         true,
         true,
         {{1, 5000, 1, 3}, {1, 3000, 2, -4}, {0, 750, 3, 5}, {1, 100, 4, -6}},
         {0, 2, 1, 3}},
        {"HiShelf on", false, true, {{1, 3000, 1, 3}, {0, 750, 2, -4}, {1, 100, 3, 5}, {1, 50, 4, -6}}, {2, 1, 0, 3}},
        {"no shelves", false, false, {{1, 8000, 1, 3}, {0, 3000, 2, -4}, {1, 750, 3, 5}, {1, 100, 4, -6}}, {3, 2, 1, 0}},
        {"equal frequencies keep their order",
         false,
         false,
         {{1, 1000, 1, 3}, {0, 1000, 2, -4}, {1, 500, 3, 5}, {1, 1000, 4, -6}},
         {2, 0, 1, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DisplayFixture f;
        SetBands(f, c.in);
        f.Set(kLoShelf, c.loShelf);
        f.Set(kHiShelf, c.hiShelf);
        f.gfx->Tick();

        f.effect->SortPeakBands();
        for (int b = 0; b < kNumBands; ++b)
        {
            SCOPED_TRACE(::testing::Message() << "slot " << b);
            const Band& want = c.in[c.from[b]];
            const int base = kParamsPerBand * b;
            EXPECT_EQ(f.Value(base), want.on);
            EXPECT_EQ(f.Value(base + 1), want.freq);
            EXPECT_EQ(f.Value(base + 2), want.q);
            EXPECT_EQ(f.Value(base + 3), want.gain);
            // The comparison is made in float, so a filter holding its frequency in single
            // precision still matches.
            EXPECT_EQ((float) f.effect->Band(b).params.freq, (float) want.freq) << "filters updated without audio";
        }
        f.gfx->Tick();
        for (int b = 0; b < kNumBands; ++b)
            EXPECT_EQ(f.display->Handle(b).freq, c.in[c.from[b]].freq) << "the display follows, slot " << b;
        // Every gesture the sort begins must also be ended.
        EXPECT_EQ(f.effect->gestureBegins.size(), f.effect->gestureEnds.size());
        // This finds the first notice for kFreq_LoMid and requires it to carry that parameter's
        // final normalized value.
        const auto heard = std::find_if(f.effect->hostValues.begin(), f.effect->hostValues.end(),
                                        [](const auto& v) { return v.first == kFreq_LoMid; });
        ASSERT_NE(heard, f.effect->hostValues.end()) << "the host hears of the new values";
        EXPECT_DOUBLE_EQ(heard->second, f.effect->Param(kFreq_LoMid)->NormalizedValue());
    }
}

TEST(ParvelBandSorting, TheHostHearsOfTheSortedValuesOnlyOnceTheLockIsReleased)
{
    TempHome home;
    LockProbe effect;
    // LoMid at 3000 above HiMid at 750 gives the sort something to move, so it has values to
    // report.
    effect.Param(kFreq_LoMid)->SetPlain(3000);
    effect.Param(kFreq_HiMid)->SetPlain(750);
    effect.SortPeakBands();
    ASSERT_FALSE(effect.hostValues.empty());
    EXPECT_FALSE(effect.notifiedUnderLock);
}
