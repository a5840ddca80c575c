// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalyserView.h"

#include "BandAnalyser.h"
#include "IGraphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace
{
constexpr int64_t kPollIntervalMs = 50;
constexpr IRGBA kLevelColour{255, 255, 170, 170};
constexpr IRGBA kPeakColour{255, 221, 255, 221};

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A pixel coordinate; values far outside any surface (or NaN) are held where the conversion is
// defined.
int Pixel(float v)
{
    return !(v >= -1.0e6f) ? -1000000 : v > 1.0e6f ? 1000000 : (int) v;
}
} // namespace

AnalyserView::AnalyserView(BandAnalyser& analyserIn, Mapping xOfFreqIn, Mapping freqOfXIn, float plotTopIn,
                           float plotBottomIn)
    : analyser(analyserIn), xOfFreq(std::move(xOfFreqIn)), freqOfX(std::move(freqOfXIn)), plotTop(plotTopIn),
      plotBottom(plotBottomIn >= plotTopIn ? plotBottomIn : plotTopIn),
      lastDrawTime(std::numeric_limits<int64_t>::min() / 2)
{
    // Room for every band the analyser can have, so that following it never allocates.
    levelY.reserve(BandAnalyser::kBands);
    peakY.reserve(BandAnalyser::kBands);
    bandFreqs.reserve(BandAnalyser::kBands);
    SyncBands();
}

void AnalyserView::SyncBands()
{
    const size_t n = std::min((size_t) 4 * (size_t) std::max(analyser.GroupCount(), 0), (size_t) BandAnalyser::kBands);
    if (bandFreqs.size() != n)
    {
        bandFreqs.resize(n);
        levelY.resize(n);
        peakY.resize(n);
        hasData = false;
    }
    if (n == analyser.bandFreqs.size())
        for (size_t i = 0; i < n; ++i)
            bandFreqs[i] = (float) analyser.bandFreqs[i].Load();
}

void AnalyserView::SetRange(float low, float high)
{
    dbLow = low;
    dbHigh = high >= low ? high : low;
}

bool AnalyserView::Poll()
{
    if (!analyser.enabled)
        return false;
    const int64_t now = NowMs();
    if (now - lastDrawTime <= kPollIntervalMs)
        return false;
    // Bands built since the view was made (the first sample rate) are taken up here.
    if (bandFreqs.size() != (size_t) 4 * (size_t) std::max(analyser.GroupCount(), 0))
        SyncBands();
    // Nothing to show before the analyser has bands.
    if (bandFreqs.empty())
        return false;

    if (levelY.size() == analyser.levels.size() && peakY.size() == analyser.peaks.size())
    {
        const float span = dbHigh - dbLow;
        const float height = plotBottom - plotTop;
        const auto toY = [&](double v) {
            float d = (float) (20.0 * std::log10(std::max(v, 1e-10)));
            d = !(d >= dbLow) ? dbLow : d > dbHigh ? dbHigh : d;
            // A range of zero width shows every level at its one value, on the plot's bottom.
            const float t = span > 0.0f ? (d - dbLow) / span : 0.0f;
            return (1.0f - t) * height + plotTop;
        };
        for (size_t i = 0; i < levelY.size(); ++i)
        {
            levelY[i] = toY(analyser.levels[i].Load());
            peakY[i] = toY(analyser.peaks[i].Load());
        }
    }
    hasData = true;
    return true;
}

void AnalyserView::Draw(IGraphics& g)
{
    if (bandFreqs.empty() || !analyser.enabled)
        return;
    lastDrawTime = NowMs();
    for (int line = 0; line < 2; ++line)
    {
        const std::vector<float>& y = line == 0 ? levelY : peakY;
        if (!hasData || y.size() != bandFreqs.size())
            continue;
        const IRGBA& colour = line == 0 ? kLevelColour : kPeakColour;
        for (size_t i = 1; i < y.size(); ++i)
            g.DrawLine(colour, Pixel(xOfFreq(bandFreqs[i - 1])), Pixel(y[i - 1]), Pixel(xOfFreq(bandFreqs[i])),
                       Pixel(y[i]), true);
    }
}
