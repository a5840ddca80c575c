// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency display's mouse: hovering shows the handles and a handle's curve, dragging a
// handle moves its band or cut filter (ten times finer with Shift, the cursor hidden), the wheel
// changes a band's Q or a cut filter's order, a click on empty space clears the analyser's held
// peaks and a right click opens the options menu.
//
// The display has no parameter, so the graphics core sends no host gesture around its presses;
// it opens and closes its own, so that hosts that record automation only inside gestures record
// handle drags and wheel turns too. Parameters change only through SetParamFromEditor; the
// handles and curves follow at the next NeedsRedraw.
#include "FrequencyDisplay.h"

#include "IGraphics.h"
#include "Parvel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The parameters of each handle: switch, frequency, gain (-1: a cut filter has none) and the one
// the wheel turns (Q or order).
struct HandleParams
{
    int power, freq, gain, wheel;
};

constexpr HandleParams kHandleParams[FrequencyDisplay::kNumHandles] = {
    {kBand_Low, kFreq_Low, kGain_Low, kQ_Low},
    {kBand_LoMid, kFreq_LoMid, kGain_LoMid, kQ_LoMid},
    {kBand_HiMid, kFreq_HiMid, kGain_HiMid, kQ_HiMid},
    {kBand_High, kFreq_High, kGain_High, kQ_High},
    {kBand_HP, kFreq_HP, -1, kOrder_HP},
    {kBand_LP, kFreq_LP, -1, kOrder_LP},
};

constexpr int kMaxOrder = 7;

// The plain value v, clamped to the parameter's range, as an edit from the editor.
void SetPlainFromEditor(Parvel& effect, int paramIdx, double v)
{
    effect.SetParamFromEditor(paramIdx, effect.Param(paramIdx)->NormalizedOf(v));
}

float Clamped(float v, float lo, float hi)
{
    return !(v >= lo) ? lo : v > hi ? hi : v;
}
} // namespace

FrequencyDisplay::~FrequencyDisplay()
{
    // Destroyed mid-drag by a rebuild of the editor: close what the press opened. While the
    // plug-in itself goes, the effect can no longer be called, and the platform has already
    // shown the cursor again when it closed its window.
    if (EditorAlive())
    {
        EndDragGestures();
        ShowCursorAgain();
    }
}

bool FrequencyDisplay::EditorAlive() const
{
    // The plug-in forgets its editor before deleting it, so a core being destroyed is no longer
    // the plug-in's.
    const IGraphics* g = GetGUI();
    return g && mPlug && mPlug->GetGUI() == static_cast<const IEditorLink*>(g);
}

int FrequencyDisplay::HitTestHandle(int x, int y) const
{
    float nearest = 4.0f * Scale() + 0.5f;
    int found = -1;
    for (int k = 0; k < kNumHandles; ++k)
    {
        const float dx = (float) x - XOfFreq((float) handles[(size_t) k].freq);
        const float dy = (float) y - YOfDb((float) handles[(size_t) k].gainDb);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < nearest)
        {
            found = k;
            nearest = d;
        }
    }
    return found;
}

void FrequencyDisplay::MouseOver(int x, int y, const IMouseKeys&)
{
    const bool wasOver = mouseOver;
    mouseOver = true;
    const int handle = HitTestHandle(x, y);
    const bool changed = handle != hoverHandle;
    hoverHandle = handle;
    if (!wasOver || changed)
        MarkDirty(false);
}

void FrequencyDisplay::MouseOut()
{
    hoverHandle = -1;
    mouseOver = false;
    MarkDirty(false);
}

void FrequencyDisplay::MouseDown(int x, int y, const IMouseKeys& keys)
{
    if (keys.L)
    {
        // A press whose release never arrived (the capture was lost) is over now.
        EndDragGestures();
        ShowCursorAgain();

        dragX = (float) x;
        dragY = (float) y;
        fineDrag = keys.S;
        dragHandle = HitTestHandle(x, y);
        if (dragHandle < 0)
        {
            effect->Analyser().ClearPeaks();
            return;
        }
        // Grabbing the handle of a band or cut filter that is off switches it on.
        const int power = kHandleParams[dragHandle].power;
        if (effect->Param(power)->Value() < 0.5)
        {
            mPlug->BeginParamGesture(power);
            effect->SetParamFromEditor(power, 1.0);
            mPlug->EndParamGesture(power);
            if (IControl* control = effect->FindControlForParam(power))
                control->SetValueFromEffect(1.0);
            MarkDirty(false);
        }
        BeginDragGestures(dragHandle);
        if (fineDrag)
            if (IGraphics* g = GetGUI())
            {
                g->HideCursor();
                cursorHidden = true;
            }
    }
    else if (keys.R)
    {
        // The chosen action may rebuild the editor, this display included: nothing of it is
        // touched after the menu.
        effect->ShowPopupMenu(effect->BuildMainMenu(), GetGUI(), IRect(x, y, x, y));
    }
}

void FrequencyDisplay::MouseUp(int, int, const IMouseKeys&)
{
    dragHandle = -1;
    EndDragGestures();
    ShowCursorAgain();
}

void FrequencyDisplay::MouseDrag(int x, int y, int dX, int dY, const IMouseKeys&)
{
    if (dragHandle < 0)
        return;
    dragX += 0.1f * (float) dX;
    dragY += 0.1f * (float) dY;
    // A fine drag moves the handle from the press point by a tenth of the pointer's way; a normal
    // one puts it under the pointer.
    const float px = fineDrag ? dragX : (float) x;
    const float py = fineDrag ? dragY : (float) y;
    const float m = MagRange();
    const HandleParams& p = kHandleParams[dragHandle];
    SetPlainFromEditor(*effect, p.freq, Clamped(FreqOfX(px), minFreq, maxFreq));
    if (p.gain >= 0)
        SetPlainFromEditor(*effect, p.gain, Clamped(DbOfY(py), -m, m));
    MarkDirty(false);
}

void FrequencyDisplay::MouseWheel(int x, int y, const IMouseKeys& keys, int notches)
{
    const int k = HitTestHandle(x, y);
    if (k < 0)
        return;
    const int paramIdx = kHandleParams[k].wheel;
    const IParamSpec* param = effect->Param(paramIdx);
    double normalized = 0.0;
    if (k < kNumBands)
    {
        // 1/20 of Q's logarithmic range per notch, a tenth of that with Shift.
        const double step = (keys.S ? 0.1 : 1.0) * 0.05;
        normalized = std::clamp(param->NormalizedOf(param->Value()) + step * notches, 0.0, 1.0);
    }
    else
    {
        const double order = std::clamp(param->Clamp(param->Value()) + notches, 0.0, (double) kMaxOrder);
        normalized = param->NormalizedOf(order);
    }
    mPlug->BeginParamGesture(paramIdx);
    effect->SetParamFromEditor(paramIdx, normalized);
    mPlug->EndParamGesture(paramIdx);
}

void FrequencyDisplay::BeginDragGestures(int handle)
{
    openGestures = {{kHandleParams[handle].freq, kHandleParams[handle].gain}};
    for (int paramIdx : openGestures)
        if (paramIdx >= 0)
            mPlug->BeginParamGesture(paramIdx);
}

void FrequencyDisplay::EndDragGestures()
{
    const std::array<int, 2> open = openGestures;
    openGestures = {{-1, -1}};
    for (int paramIdx : open)
        if (paramIdx >= 0)
            mPlug->EndParamGesture(paramIdx);
}

void FrequencyDisplay::ShowCursorAgain()
{
    if (!cursorHidden)
        return;
    cursorHidden = false;
    IGraphics* g = GetGUI();
    if (g && g->CursorHidden())
        g->RestoreCursor();
}
