// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandSorter.h"

#include <array>
#include <utility>

BandSorter::BandSorter(ReadBand read, WriteBand write) : readBand(std::move(read)), writeBand(std::move(write)) {}

void BandSorter::Sort(bool lowShelf, bool highShelf) const
{
    if (!readBand || !writeBand)
        return;
    const int first = lowShelf ? 1 : 0;
    // With both shelves on, first is 1 and last is 2, so only bands 1 and 2 are read and sorted.
    // With neither shelf, all four bands are.
    const int last = highShelf ? kNumBands - 2 : kNumBands - 1;
    std::array<BandData, kNumBands> bells;
    int n = 0;
    for (int b = first; b <= last; ++b)
        bells[(size_t) n++] = readBand(b);

    // Insertion sort: stable, and nothing to allocate for four bands.
    for (int i = 1; i < n; ++i)
    {
        const BandData moving = bells[(size_t) i];
        int j = i;
        // The strict less-than stops at an equal frequency, so bells with equal frequencies keep
        // their read order.
        for (; j > 0 && moving.freq < bells[(size_t) (j - 1)].freq; --j)
            bells[(size_t) j] = bells[(size_t) (j - 1)];
        bells[(size_t) j] = moving;
    }

    // Every read slot is written back, moved or not, starting at first, so a shelf slot is never
    // written.
    for (int i = 0; i < n; ++i)
        writeBand(first + i, bells[(size_t) i]);
}
