// SPDX-License-Identifier: GPL-3.0-or-later
// Audio path (Feed, FeedStereo): allocation-free and lock-free.
#include "BandAnalyser.h"

#include <algorithm>
#include <cmath>

// Splits a mono or averaged stereo signal into the bank's log-spaced bands and publishes each
// band's envelope and held peak into levels and peaks. BuildBands designs the bands and resets
// them; SetBlockLength sizes the float buffer that FeedPieces converts each piece into. Reset and
// clear-peaks calls only zero the published values and raise flags; the next enabled feed applies
// them to the bank before processing.
static_assert(BandAnalyser::kBands == AnalyserBank::kLanes, "one lane per band");

void BandAnalyser::BuildBands(double fmin, double fmax, double fs)
{
    // Each band spans f/e to f*e; neighbouring centres lie (fmax/fmin)^(1/31) apart.
    const double e = std::pow(fmax / fmin, 1.0 / kBands);
    // With fmin 20 and fmax 20480, e = 1024^(1/32) ≈ 1.2397 and the relative width is about 1.2397
    // − 0.8066 ≈ 0.433.
    const double relativeWidth = e - 1.0 / e;
    for (int band = 0; band < kBands; ++band)
    {
        const double f = fmin * std::exp(std::log(fmax / fmin) * band / (kBands - 1));
        double bw = f * relativeWidth;
        // Keeps the upper edge at Nyquist; a centre at or above Nyquist leaves no positive width,
        // and SetBand silences that lane.
        if (f + bw > fs / 2.0)
            bw = fs / 2.0 - f;
        bandFreqs[band] = f;
        bank.SetBand(band, f, bw, fs);
    }
    groupCount = kGroups;
    ResetNow();
}

void BandAnalyser::SetBlockLength(int n)
{
    n = std::max(n, 0);
    if (n == blockLength && !input.empty())
        return;
    // Allocate first: if that throws, the old buffer and length stay valid together.
    std::vector<float> storage(static_cast<size_t>(n), 0.0f);
    input.swap(storage);
    blockLength = n;
}

void BandAnalyser::Feed(const double* samples, int count)
{
    FeedPieces(samples, nullptr, count);
}

void BandAnalyser::FeedStereo(const double* first, const double* second, int count)
{
    if (first == nullptr)
        first = second;
    // A null first falls back to second, and the same buffer passed twice is fed as mono.
    FeedPieces(first, second == first ? nullptr : second, count);
}

void BandAnalyser::FeedPieces(const double* first, const double* second, int count)
{
    if (!enabled.Load())
        return;
    ApplyRequests();
    if (first == nullptr || count <= 0 || blockLength == 0 || groupCount.Load() == 0)
        return;

    for (int done = 0; done < count;)
    {
        // Pieces never exceed the input buffer: 1000 samples with blockLength 256 run as 256, 256,
        // 256 and 232.
        const int n = std::min(count - done, blockLength);
        const double* a = first + done;
        if (second == nullptr)
        {
            for (int i = 0; i < n; ++i)
                input[i] = static_cast<float>(a[i]);
        }
        else
        {
            const double* b = second + done;
            for (int i = 0; i < n; ++i)
                input[i] = static_cast<float>((a[i] + b[i]) * 0.5);
        }
        bank.Process(input.data(), n, simdLevel);
        done += n;
    }
    Publish();
}

void BandAnalyser::ResetLevels()
{
    resetRequested = true;
    for (int i = 0; i < kBands; ++i)
    {
        levels[i] = 0.0;
        peaks[i] = 0.0;
    }
}

void BandAnalyser::ClearPeaks()
{
    clearPeaksRequested = true;
    for (auto& p : peaks)
        p = 0.0;
}

void BandAnalyser::ApplyRequests()
{
    // A reset also covers a pending peak clear, so that flag is dropped.
    if (resetRequested.Exchange(false))
    {
        clearPeaksRequested = false;
        ResetNow();
    }
    else if (clearPeaksRequested.Exchange(false))
    {
        bank.ClearPeaks();
    }
}

void BandAnalyser::ResetNow()
{
    resetRequested = false;
    clearPeaksRequested = false;
    bank.ResetLevels();
    Publish();
}

void BandAnalyser::Publish()
{
    if (groupCount.Load() == 0)
        return;
    for (int band = 0; band < kBands; ++band)
    {
        levels[band] = bank.envelope[band];
        peaks[band] = bank.heldPeak[band];
    }
}
