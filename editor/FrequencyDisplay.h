// SPDX-License-Identifier: GPL-3.0-or-later
// The control at the top of the editor: the equaliser's response over a logarithmic frequency
// axis, one draggable handle per band and per cut filter, and the band analyser. Drawing is in
// FrequencyDisplayDraw.cpp, the mouse in FrequencyDisplayMouse.cpp.
//
// Threads: the editor's thread only. It reads the parameters (relaxed atomics) and designs its
// own copies of the filter sections from them, so the curves always show the parameters as they
// are, whether or not the audio thread has run since.
#pragma once

#include "AnalyserView.h"
#include "CutFilterChain.h"
#include "IControl.h"
#include "MZTiBiquadParams.h"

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
    // The plot's first and last pixel column for the current scale, and the columns between
    // them (one curve point each), at most the display's width.
    void ColumnRange(int& x0, int& x1) const;
    int ColumnCount() const;
    void RebuildTables();
    void DesignSections();
    void RecomputeCurves();
    void DrawGrid(IGraphics& g);
    void DrawCurve(IGraphics& g, const std::vector<float>& dB, const IRGBA& colour);
    void DrawHandles(IGraphics& g);
    // Host edit gestures around a handle drag, and the cursor a fine drag hid.
    void BeginDragGestures(int handle);
    void EndDragGestures();
    void ShowCursorAgain();
    // Whether the graphics core holding the display is alive and attached to the effect.
    bool EditorAlive() const;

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

    // The display's own sections, designed from the snapshot like the audio path's.
    CutFilterChain highPass, lowPass;
    FilterStage::MZTiBiquadParams bandSections[4];
    // What the last drawing used, so that a change of any of them redraws.
    float drawnScale = 0.0f;
    float drawnMagRange = 0.0f;
    bool drawnBgText = false;
    // Parameters whose host gesture a press opened (-1: none), and whether it hid the cursor.
    std::array<int, 2> openGestures{{-1, -1}};
    bool cursorHidden = false;
    ITextStyle labelStyle;
    ITextStyle nameStyle;
};
