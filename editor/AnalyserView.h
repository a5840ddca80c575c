// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the band analyser inside the frequency display: the 32 band levels and held peaks as two
// polylines, read from the analyser at most every 50 ms while it is switched on. The layout makes
// one per editor build; the frequency display owns it, the effect keeps a reference to the latest.
//
// Threads: the editor's thread only; the analyser's published levels are relaxed atomics that
// the audio thread writes.
#pragma once

#include "IGraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class BandAnalyser;
class IGraphics;

class AnalyserView
{
public:
    using Mapping = std::function<float(float)>;

    // plotBottom is raised to plotTop when it lies above it.
    AnalyserView(BandAnalyser& analyser, Mapping xOfFreq, Mapping freqOfX, float plotTop, float plotBottom);

    // Takes new levels and peaks when the analyser is on and 50 ms have passed since the last
    // drawing; true when it did.
    bool Poll();
    void Draw(IGraphics& g);
    // Follows the analyser's bands (after it was rebuilt for a new sample rate).
    void SyncBands();

    // The level range shown, in dB; dbHigh is raised to dbLow when it lies below it.
    void SetRange(float dbLow, float dbHigh);
    float DbLow() const { return dbLow; }
    float DbHigh() const { return dbHigh; }
    bool HasData() const { return hasData; }
    const std::vector<float>& LevelY() const { return levelY; }
    const std::vector<float>& PeakY() const { return peakY; }
    const std::vector<float>& BandFreqs() const { return bandFreqs; }

private:
    BandAnalyser& analyser;
    Mapping xOfFreq;
    Mapping freqOfX;
    float plotTop;
    float plotBottom;
    float dbLow = -60.0f;
    float dbHigh = 6.0f;
    std::vector<float> levelY;
    std::vector<float> peakY;
    std::vector<float> bandFreqs;
    bool hasData = false;
    int64_t lastDrawTime = 0;
};
