// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency display's geometry, its tables and curves, and the redraw check. Drawing is in
// FrequencyDisplayDraw.cpp.
//
// The curves come from sections the display designs itself from the parameters, with the same
// design function as the audio path, so they never wait for a processed block. Everything here
// allocates once, at construction; drawing allocates only what the text drawing needs.
#include "FrequencyDisplay.h"

#include "EditorLayout.h"
#include "EditorOptionValues.h"
#include "EqualiserDesign.h"
#include "FrequencyTables.h"
#include "Parvel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The snapshot's entries in order: the parameter and by how much it must move to count.
struct SnapshotEntry
{
    int param;
    double threshold;
};

constexpr SnapshotEntry kSnapshotEntries[ParamSnapshot::kSize] = {
    {kBand_Low, 0.1},    {kBand_LoMid, 0.1},  {kBand_HiMid, 0.1},  {kBand_High, 0.1},  {kBand_HP, 0.1},
    {kBand_LP, 0.1},     {kFreq_Low, 0.1},    {kFreq_LoMid, 0.1},  {kFreq_HiMid, 0.1},  {kFreq_High, 0.1},
    {kFreq_HP, 0.1},     {kFreq_LP, 0.1},     {kQ_Low, 0.001},     {kQ_LoMid, 0.001},   {kQ_HiMid, 0.001},
    {kQ_High, 0.001},    {kGain_Low, 0.05},   {kGain_LoMid, 0.05}, {kGain_HiMid, 0.05}, {kGain_High, 0.05},
    {kOrder_HP, 0.001},  {kOrder_LP, 0.001},  {kLoShelf, 0.001},   {kHiShelf, 0.001},
};

// Where each group starts; switches and frequencies are indexed like the handles.
constexpr int kSwitchEntry = 0;
constexpr int kFreqEntry = 6;
constexpr int kQEntry = 12;
constexpr int kGainEntry = 16;
constexpr int kOrderEntry = 20;
constexpr int kShelfEntry = 22;

constexpr IRGBA kHandleColours[FrequencyDisplay::kNumHandles] = {
    {255, 204, 85, 85}, {255, 204, 153, 17}, {255, 85, 204, 170}, {255, 17, 119, 204}, {255, 187, 187, 187},
    {255, 187, 187, 187},
};
constexpr IRGBA kLabel{255, 204, 204, 204};
constexpr IRGBA kNameText{85, 170, 170, 170};

// |H|^2 to dB, with silence held at -100 dB (a NaN too, so no curve point is ever undefined).
float ToDb(float power)
{
    return power > 1e-10f ? 10.0f * std::log10(power) : -100.0f;
}
} // namespace

ParamSnapshot ParamSnapshot::Of(const Parvel& effect)
{
    ParamSnapshot s;
    for (int i = 0; i < kSize; ++i)
        s.values[(size_t) i] = effect.Param(kSnapshotEntries[i].param)->Value();
    return s;
}

bool ParamSnapshot::DiffersFrom(const ParamSnapshot& other) const
{
    for (int i = 0; i < kSize; ++i)
        if (std::fabs(values[(size_t) i] - other.values[(size_t) i]) > kSnapshotEntries[i].threshold)
            return true;
    return false;
}

FrequencyDisplay::FrequencyDisplay(Parvel* effectIn, const IRect& rect) : IControl(effectIn, rect), effect(effectIn)
{
    const size_t width = rect.W() > 0 ? (size_t) rect.W() : 0;
    freqTable.assign(width, 0.0f);
    phiTable.assign(width, 0.0f);
    totalCurve.assign(width, 0.0f);
    for (auto& c : curves)
        c.assign(width, 0.0f);
    for (int k = 0; k < kNumHandles; ++k)
        handles[(size_t) k].colour = kHandleColours[k];
    labelStyle = ITextStyle("Verdana", 7, kLabel);
    nameStyle = ITextStyle("Verdana", 12, kNameText);
    RebuildTables();
    RecomputeCurves();
}

void FrequencyDisplay::SetAnalyserView(std::unique_ptr<AnalyserView> view)
{
    analyserView = std::move(view);
    MarkDirty(false);
}

float FrequencyDisplay::Scale() const
{
    return EditorLayout::ScaleFor(effect->Options().sizeIndex);
}

float FrequencyDisplay::MagRange() const
{
    // Bounded wherever it is set; a range of zero would still put every gain at infinity.
    const float m = effect->Options().magRange;
    if (!(m >= (float) kMinOptionSpanDb))
        return (float) kMinOptionSpanDb;
    return std::min(m, (float) kMaxOptionDb);
}

float FrequencyDisplay::XOfFreq(float f) const
{
    const float mx = (float) marginX * Scale();
    const float w = (float) mRect.W() - 2.0f * mx;
    return std::log(f / minFreq) * w / std::log(maxFreq / minFreq) + ((float) mRect.L + mx) + 0.5f;
}

float FrequencyDisplay::FreqOfX(float x) const
{
    const float mx = (float) marginX * Scale();
    const float w = (float) mRect.W() - 2.0f * mx;
    if (!(w > 0.0f))
        return minFreq;
    return minFreq * std::exp(std::log(maxFreq / minFreq) * (x - (float) mRect.L - mx - 0.5f) / w);
}

float FrequencyDisplay::YOfDb(float g) const
{
    const float my = (float) marginY * Scale();
    const float h = (float) mRect.H() - 2.0f * my;
    const float m = MagRange();
    return (1.0f - (m + g) / (2.0f * m)) * h + ((float) mRect.T + my) + 0.5f;
}

float FrequencyDisplay::DbOfY(float y) const
{
    const float my = (float) marginY * Scale();
    const float h = (float) mRect.H() - 2.0f * my;
    const float m = MagRange();
    if (!(h > 0.0f))
        return 0.0f;
    return (1.0f - (y - (float) mRect.T - my - 0.5f) / h) * 2.0f * m - m;
}

void FrequencyDisplay::PlotYRange(float& top, float& bottom) const
{
    const float my = (float) marginY * Scale();
    const float h = (float) mRect.H() - 2.0f * my;
    top = std::floor(YOfDb(MagRange()));
    bottom = std::max(std::ceil(h + ((float) mRect.T + my) + 0.5f), top);
}

void FrequencyDisplay::ColumnRange(int& x0, int& x1) const
{
    const float left = std::floor(XOfFreq(minFreq));
    const float right = std::max(std::ceil(XOfFreq(maxFreq)), left);
    x0 = (int) left;
    x1 = (int) right;
}

int FrequencyDisplay::ColumnCount() const
{
    int x0 = 0, x1 = 0;
    ColumnRange(x0, x1);
    const int n = (int) ((float) (x1 - x0) + 0.00001f);
    return std::clamp(n, 0, (int) freqTable.size());
}

void FrequencyDisplay::RebuildTables()
{
    nColumns = ColumnCount();
    if (nColumns < 1)
        return;
    FillLogFrequencies(freqTable.data(), minFreq, maxFreq, nColumns);
    FillPhi(phiTable.data(), freqTable.data(), sampleRate, nColumns);
}

void FrequencyDisplay::DesignSections()
{
    const auto& v = snapshot.values;
    EqualiserSettings s;
    for (int k = 0; k < kNumBands; ++k)
    {
        s.freq[k] = v[(size_t) (kFreqEntry + k)];
        s.q[k] = v[(size_t) (kQEntry + k)];
        s.gain[k] = v[(size_t) (kGainEntry + k)];
    }
    s.loShelf = v[kShelfEntry] >= 0.5;
    s.hiShelf = v[kShelfEntry + 1] >= 0.5;
    s.hpFreq = v[kFreqEntry + 4];
    s.lpFreq = v[kFreqEntry + 5];
    s.hpOrder = v[kOrderEntry];
    s.lpOrder = v[kOrderEntry + 1];
    const EqualiserSections sections{
        &highPass, &lowPass, {&bandSections[0], &bandSections[1], &bandSections[2], &bandSections[3]}};
    DesignEqualiser(s, sampleRate, sections);
}

void FrequencyDisplay::RecomputeCurves()
{
    const int n = nColumns;
    if (mRect.W() < 1 || n < 1)
        return;
    const float mx = (float) marginX * Scale();
    for (int k = 0; k < kNumBands; ++k)
    {
        const FilterStage::MZTiBiquadParams& section = bandSections[k];
        float* curve = curves[(size_t) k].data();
        section.MultiplyMagnitudeSquared(curve, phiTable.data(), n, true);
        // The bell's own column shows its exact gain. For a band at the top frequency that column
        // lies one past the plot, and before the first design the frequency is 0: neither is written.
        if (section.shape == FilterShape::Bell)
        {
            const float at = XOfFreq(section.freq) - mx - (float) mRect.L + 0.5f;
            if (at > -1.0f && at < (float) n)
                curve[(int) at] = std::pow(10.0f, 0.1f * section.gainDb);
        }
    }
    highPass.MultiplyMagnitudeSquared(curves[4].data(), phiTable.data(), n);
    lowPass.MultiplyMagnitudeSquared(curves[5].data(), phiTable.data(), n);

    std::fill(totalCurve.begin(), totalCurve.begin() + n, 0.0f);
    for (int j = 0; j < kNumHandles; ++j)
    {
        float* curve = curves[(size_t) j].data();
        const bool on = snapshot.values[(size_t) (kSwitchEntry + j)] >= 0.5;
        for (int i = 0; i < n; ++i)
        {
            curve[i] = ToDb(curve[i]);
            if (on)
                totalCurve[(size_t) i] += curve[i];
        }
    }
}

bool FrequencyDisplay::NeedsRedraw()
{
    snapshot = ParamSnapshot::Of(*effect);
    const double rate = effect->GetSampleRate();
    const bool rateChanged = rate > 0.0 && rate != sampleRate;
    const bool polled = analyserView && analyserView->Poll();
    // Another editor scale gives the plot another number of columns.
    const bool columnsChanged = ColumnCount() != nColumns;
    if (rateChanged)
    {
        sampleRate = rate;
        if (analyserView)
            analyserView->SyncBands();
    }
    if (rateChanged || columnsChanged)
        RebuildTables();

    if (snapshot.DiffersFrom(previousSnapshot) || rateChanged || columnsChanged)
    {
        previousSnapshot = snapshot;
        DesignSections();
        RecomputeCurves();
        for (int k = 0; k < kNumHandles; ++k)
        {
            HandleRecord& h = handles[(size_t) k];
            h.freq = snapshot.values[(size_t) (kFreqEntry + k)];
            if (k < kNumBands)
                h.gainDb = snapshot.values[(size_t) (kGainEntry + k)];
            h.enabled = snapshot.values[(size_t) (kSwitchEntry + k)] != 0.0;
        }
        MarkDirty(false);
        return true;
    }
    // Options the drawing reads, however they changed (menus, a restored state).
    if (Scale() != drawnScale || MagRange() != drawnMagRange || effect->Options().showBgText != drawnBgText)
        MarkDirty(false);
    return polled || IsDirty();
}
