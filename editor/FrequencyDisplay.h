// SPDX-License-Identifier: GPL-3.0-or-later
// The control at the top of the editor: the equaliser's response over a logarithmic frequency
// axis, one draggable handle per band and per cut filter, and the band analyser. Drawing is in
// FrequencyDisplay.cpp, the mouse in FrequencyDisplayMouse.cpp.
//
// Threads: the editor's thread only. It reads the parameters (relaxed atomics) and designs its
// own copies of the filter sections from them, so the curves always show the parameters as they
// are, whether or not the audio thread has run since.
#pragma once

#include "AnalyserView.h"
#include "IControl.h"

#include <array>
#include <memory>
#include <vector>

class Parvel;

// One handle: the band's frequency and gain (cut filters sit at -3 dB), its switch and colour.
struct HandleRecord
{
    double freq = 0.0;
    double gainDb = -3.0;
    bool enabled = false;
    IRGBA colour;
};

// The parameters the curves depend on, compared against thresholds to decide on a recompute.
struct ParamSnapshot
{
    static constexpr int kSize = 24;
    std::array<double, kSize> values{};

    // Reads the 24 values from the effect.
    static ParamSnapshot Of(const Parvel& effect);
    // Whether any entry differs from other's by more than its threshold.
    bool DiffersFrom(const ParamSnapshot& other) const;
};

class FrequencyDisplay : public IControl
{
public:
    static constexpr int kNumHandles = 6; // Low, LoMid, HiMid, High, high-pass, low-pass

    FrequencyDisplay(Parvel* effect, const IRect& rect);
    ~FrequencyDisplay() override;

    void MouseDown(int x, int y, const IMouseKeys& keys) override;
    void MouseUp(int x, int y, const IMouseKeys& keys) override;
    void MouseDrag(int x, int y, int dX, int dY, const IMouseKeys& keys) override;
    void MouseWheel(int x, int y, const IMouseKeys& keys, int notches) override;
    void MouseOver(int x, int y, const IMouseKeys& keys) override;
    void MouseOut() override;
    bool Draw(IGraphics& g) override;
    bool NeedsRedraw() override;

    // The display owns its analyser view.
    void SetAnalyserView(std::unique_ptr<AnalyserView> view);
    AnalyserView* GetAnalyserView() const { return analyserView.get(); }

    // Geometry, in single precision, for the current editor scale and display gain range.
    float XOfFreq(float f) const;
    float FreqOfX(float x) const;
    float YOfDb(float g) const;
    float DbOfY(float y) const;
    void PlotYRange(float& top, float& bottom) const;
    // The handle within its drawn radius of (x, y) nearest to it, lower index first; -1 for none.
    int HitTestHandle(int x, int y) const;

    const HandleRecord& Handle(int k) const { return handles[(size_t) k]; }
    int HoverHandle() const { return hoverHandle; }
    int DragHandle() const { return dragHandle; }
    bool IsMouseOver() const { return mouseOver; }
    // Columns of the plot, and the per-column curves in dB (index as the handles) and their sum.
    int Columns() const { return nColumns; }
    const std::vector<float>& Curve(int k) const { return curves[(size_t) k]; }
    const std::vector<float>& TotalCurve() const { return totalCurve; }

private:
    float Scale() const;
    float MagRange() const;
    void RebuildTables();
    void RecomputeCurves();
    void DrawGrid(IGraphics& g);
    void DrawCurve(IGraphics& g, const std::vector<float>& dB, const IRGBA& colour);
    void DrawHandles(IGraphics& g);

    Parvel* effect;
    std::unique_ptr<AnalyserView> analyserView;
    double sampleRate = 44100.0;
    int marginX = 14;
    int marginY = 14;
    float minFreq = 20.0f;
    float maxFreq = 20000.0f;
    bool mouseOver = false;
    int hoverHandle = -1;
    int dragHandle = -1;
    float dragX = 0.0f, dragY = 0.0f;
    bool fineDrag = false;
    std::array<HandleRecord, kNumHandles> handles;
    int nColumns = 0;
    std::vector<float> freqTable, phiTable, totalCurve;
    std::array<std::vector<float>, kNumHandles> curves;
    ParamSnapshot snapshot, previousSnapshot;
};
