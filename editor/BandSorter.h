// SPDX-License-Identifier: GPL-3.0-or-later
// Reorders the bell bands so that their frequencies rise from left to right, behind the menu
// item "Sort Peak Bands". A shelf band (band 0 as a low shelf, band 3 as a high shelf) stays
// where it is; the bells take the remaining slots. A band's switch, frequency, Q and gain move
// together. The effect supplies how a band is read and written.
#pragma once

#include <functional>

class BandSorter
{
public:
    static constexpr int kNumBands = 4;

    // One band's values as the sorter moves them: plain values, and the band they came from.
    struct BandData
    {
        bool enabled = false;
        double freq = 0.0;
        double q = 0.0;
        double gain = 0.0;
        int index = -1;
    };

    using ReadBand = std::function<BandData(int band)>;
    using WriteBand = std::function<void(int band, const BandData& data)>;

    BandSorter(ReadBand read, WriteBand write);

    // Reads the bells, sorts them by frequency (equal frequencies keep their band order) and
    // writes them back in that order. Allocates nothing.
    void Sort(bool lowShelf, bool highShelf) const;

private:
    ReadBand readBand;
    WriteBand writeBand;
};
