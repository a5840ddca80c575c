// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's layout: every control of one size, placed on the scaled grid with the artwork of
// that size. A size change deletes every control; this builds them again. Runs on the
// user-interface thread and takes no lock of its own (attaching a control takes the plug-in lock
// for a moment, see IGraphics).
#include "Parvel.h"

#include "AnalyserView.h"
#include "EditorLayout.h"
#include "FrequencyDisplay.h"
#include "IControls.h"
#include "IGUIResizeButton.h"
#include "IGraphics.h"

#include <algorithm>

namespace
{
using namespace EditorLayout;

// Per band: the strip for its three knobs, the strip for its on switch, and the grid columns of
// the knobs and of the number displays.
struct BandLayout
{
    Image knob;
    Image button;
    int knobColumn;
    int numberColumn;
};

// Entry b is band b, whose parameters start at kParamsPerBand * b: the switch, then frequency, Q
// and gain at +1, +2 and +3. Each number column is the one left of its knob column.
constexpr BandLayout kBands[kNumBands] = {
    {kRed, kLowButton, 1, 0},
    {kYellow, kLoMidButton, 3, 2},
    {kGreen, kHiMidButton, 6, 5},
    {kBlue, kHighButton, 8, 7},
};

// Switches the band on when its gain is edited while it is off: a band whose level the user sets
// should be heard.
void AutoEnableBand(Parvel* effect, int switchParam, IControl* switchControl)
{
    // A band that is already on is left alone, so later gain edits send the host nothing more.
    if (effect->Param(switchParam)->Value() >= 0.5)
        return;
    switchControl->SetValueFromEffect(1.0);
    effect->SetParamFromEditor(switchParam, 1.0);
}
} // namespace

void Parvel::BuildEditor(IGraphics* g)
{
    if (!g)
        return;
    // The size slot picks which of each image's per-size ids and names are loaded; s scales the
    // grid for that size.
    const int size = SizeSlot(options.sizeIndex);
    const float s = ScaleFor(size);
    auto image = [&](Image i) { return g->GetBitmap(kImages[i].ids[size], kImages[i].names[size], kImages[i].frames); };

    g->AttachBackground(kImages[kBackground].ids[size], kImages[kBackground].names[size]);
    IBitmapRef strips[kNumImages];
    // Only entries from kRed on are loaded; any before it stay empty references.
    for (int i = kRed; i < kNumImages; ++i)
        strips[i] = image((Image) i);

    const IBitmapRef& font = strips[kFont];
    // Number displays take the width of a band button frame, so they line up with the switches
    // placed above them in the same column.
    const int numberW = strips[kLowButton].FrameW();
    const int numberH = NumberHeight(s);
    // Builds a display without attaching it; each caller adds it to the graphics itself.
    auto numberAt = [&](int column, int row, int paramIdx) {
        const int x = GridX(s, column), y = GridY(s, row);
        return new IEditorControl(this, IRect(x, y, x + numberW, y + numberH), paramIdx, font);
    };

    IKnobPollingControl* gainKnobs[kNumBands];
    IEditorControl* gainNumbers[kNumBands];
    for (int b = 0; b < kNumBands; ++b)
    {
        const BandLayout& band = kBands[b];
        const int base = kParamsPerBand * b;
        const int kx = GridX(s, band.knobColumn);
        // Knobs sit on rows 1, 3 and 5, each with its number display on the row below.
        g->AddControl(new IKnobPollingControl(this, kx, GridY(s, 1), base + 1, strips[band.knob], 4.0));
        g->AddControl(new IKnobPollingControl(this, kx, GridY(s, 3), base + 2, strips[band.knob], 4.0));
        auto* gainKnob = new IKnobPollingControl(this, kx, GridY(s, 5), base + 3, strips[band.knob], 4.0);
        g->AddControl(gainKnob);
        // Kept with gainNumbers so the auto-enable callbacks can be attached once every control
        // exists.
        gainKnobs[b] = gainKnob;

        IEditorControl* freq = numberAt(band.numberColumn, 2, base + 1);
        IEditorControl* q = numberAt(band.numberColumn, 4, base + 2);
        g->AddControl(freq);
        g->AddControl(q);
        IEditorControl* gain = numberAt(band.numberColumn, 6, base + 3);
        g->AddControl(gain);
        gainNumbers[b] = gain;
        freq->EnableKiloMode();
        q->SetDecimals(2);
    }

    IEditorControl* hpNumber = numberAt(0, 10, kFreq_HP);
    IEditorControl* lpNumber = numberAt(7, 10, kFreq_LP);
    g->AddControl(hpNumber);
    g->AddControl(lpNumber);
    hpNumber->EnableKiloMode();
    lpNumber->EnableKiloMode();

    g->AddControl(new IKnobPollingControl(this, GridX(s, 1), GridY(s, 9), kFreq_HP, strips[kGrey], 4.0));
    g->AddControl(new IKnobPollingControl(this, GridX(s, 8), GridY(s, 9), kFreq_LP, strips[kGrey], 4.0));

    // Negative gearing flips the sign of the drag steps: t is -16, so a 17-pixel upward drag gives
    // d / t = -1 and lowers the value one step. The reversed class's SetStepped negates the step,
    // so the wheel also runs opposite to the low-pass slope knob.
    auto* hpSlope = new IKnobMultiReversedControl(this, GridX(s, 3), GridY(s, 8), kOrder_HP, strips[kLoCutOrder], -4.0);
    g->AddControl(hpSlope);
    hpSlope->SetStepped(true);
    auto* lpSlope = new IKnobPollingControl(this, GridX(s, 6), GridY(s, 8), kOrder_LP, strips[kHiCutOrder], 4.0);
    g->AddControl(lpSlope);
    lpSlope->SetStepped(true);

    // Kept so each band's gain callback can switch that band on through its own switch control.
    IControl* bandSwitches[kNumBands];
    for (int b = 0; b < kNumBands; ++b)
    {
        bandSwitches[b] = new ISwitchControl(this, GridX(s, kBands[b].numberColumn), GridY(s, 0),
                                             kParamsPerBand * b, strips[kBands[b].button]);
        g->AddControl(bandSwitches[b]);
    }
    g->AddControl(new ISwitchControl(this, GridX(s, 0), GridY(s, 11), kBand_HP, strips[kHpButton]));
    g->AddControl(new ISwitchControl(this, GridX(s, 7), GridY(s, 11), kBand_LP, strips[kLpButton]));
    g->AddControl(new ISwitchReversedControl(this, GridX(s, 0), GridY(s, 7), kLoShelf, strips[kShelfSwitch]));
    g->AddControl(new ISwitchControl(this, GridX(s, 7), GridY(s, 7), kHiShelf, strips[kShelfSwitch]));

    // The gain display and the resize button share one rectangle; ApplyGainVisibility hides one of
    // them and needs both pointers set first.
    const int gx = GridX(s, 4), gy = GridY(s, 11);
    const IRect gainRect(gx, gy, gx + strips[kSizeButton].FrameW(), gy + strips[kSizeButton].FrameH());
    gainDisplay = new IEditorControl(this, gainRect, kGain, font);
    gainDisplay->SetDecimals(1);
    g->AddControl(gainDisplay);
    sizeButton = new IGUIResizeButton(this, gainRect, strips[kSizeButton]);
    g->AddControl(sizeButton);
    ApplyGainVisibility();

    const int f = Scaled(s, 5.0f);
    freqDisplay = new FrequencyDisplay(this, IRect(f, f, f + Scaled(s, 194.0f), f + Scaled(s, 109.0f)));
    g->AddControl(freqDisplay);

    // Both plot limits are read before the view is made; std::max keeps the bottom from lying
    // above the top.
    float plotTop = 0.0f, plotBottom = 0.0f;
    freqDisplay->PlotYRange(plotTop, plotBottom);
    FrequencyDisplay* display = freqDisplay;
    auto view = std::make_unique<AnalyserView>(
        analyser, [display](float freq) { return display->XOfFreq(freq); },
        [display](float x) { return display->FreqOfX(x); }, plotTop, std::max(plotBottom, plotTop));
    view->SyncBands();
    // The raw pointer is taken before the view is moved into the display, which then owns it.
    // UpdateAnalyserViewRange returns early until this pointer is set.
    analyserView = view.get();
    freqDisplay->SetAnalyserView(std::move(view));
    UpdateAnalyserViewRange();

    // Controls are built without values; this pass gives each parameter control its parameter's
    // current normalised value.
    for (int i = 0; i < g->NControls(); ++i)
    {
        IControl* c = g->GetControl(i);
        if (const IParamSpec* p = c->Param())
            c->SetValueFromEffect(p->NormalizedValue());
    }

    // Only the gain knob and the gain number of each band get the callback. A size change deletes
    // these controls along with the captured switch, and the next build installs new callbacks.
    for (int b = 0; b < kNumBands; ++b)
    {
        const int switchParam = kParamsPerBand * b;
        IControl* sw = bandSwitches[b];
        auto callback = [this, switchParam, sw] { AutoEnableBand(this, switchParam, sw); };
        gainKnobs[b]->SetEditCallback(callback);
        gainNumbers[b]->SetEditCallback(callback);
    }
}
