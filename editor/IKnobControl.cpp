// SPDX-License-Identifier: GPL-3.0-or-later
// Knobs: dragging and the wheel move the normalised value; polling knobs follow their
// parameter at every redraw check and can step through an integer range.
#include "IControls.h"

#include "IGraphics.h"
#include "IParamSpec.h"

IKnobControl::IKnobControl(IPlugBase* plug, const IRect& rect, int paramIdx, double gearingIn, Direction dir)
    : IControl(plug, rect, paramIdx), direction(dir), gearing(gearingIn)
{
}

void IKnobControl::MouseDrag(int, int, int dX, int dY, const IMouseKeys& keys)
{
    const double g = keys.S || keys.C ? gearing * 10.0 : gearing;
    // Upwards is towards the top edge: dY over (top - bottom) is positive when moving up.
    const int span = direction == Direction::Vertical ? mRect.T - mRect.B : mRect.R - mRect.L;
    const int delta = direction == Direction::Vertical ? dY : dX;
    // A strip that failed to load leaves a zero-sized knob: no travel covers its range.
    if (span == 0 || g == 0.0)
        return;
    SetValue(Value() + (double) delta / span / g);
    MarkDirty(true);
}

void IKnobControl::MouseWheel(int, int, const IMouseKeys& keys, int notches)
{
    SetValue(Value() + notches * (keys.S || keys.C ? 0.001 : 0.01));
    MarkDirty(true);
}

IKnobMultiControl::IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmapRef& strip,
                                     double gearingIn)
    : IKnobControl(plug, IRect(x, y, x + strip.FrameW(), y + strip.FrameH()), paramIdx, gearingIn), bitmap(strip)
{
}

bool IKnobMultiControl::Draw(IGraphics& g)
{
    const int frame = IBitmapControl::FrameFor(bitmap.N, Value());
    g.BlitBitmapFrame(bitmap, mRect, frame + 1, &mBlend);
    return true;
}

IKnobPollingControl::~IKnobPollingControl() = default;

void IKnobPollingControl::MouseDown(int x, int y, const IMouseKeys& keys)
{
    downX = x;
    downY = y;
    IKnobMultiControl::MouseDown(x, y, keys);
}

void IKnobPollingControl::MouseDrag(int x, int y, int dX, int dY, const IMouseKeys& keys)
{
    if (step == 0.0)
    {
        IKnobMultiControl::MouseDrag(x, y, dX, dY, keys);
        return;
    }
    // One step per (|gearing| · 4) pixels of travel from where the last step happened; the
    // division truncates toward zero, so a partial distance never steps.
    int t = (int) (gearing * 4.0);
    if (t == 0) // a gearing below 1/4 would divide by zero: step on every pixel beyond one
        t = gearing < 0.0 ? -1 : 1;
    const int d = downY - y;
    if ((d < 0 ? -d : d) <= (t < 0 ? -t : t))
        return;
    downY = y;
    SetValue(Value() + (step < 0.0 ? -step : step) * (d / t));
    MarkDirty(true);
}

void IKnobPollingControl::MouseWheel(int x, int y, const IMouseKeys& keys, int notches)
{
    if (step == 0.0)
    {
        IKnobMultiControl::MouseWheel(x, y, keys, notches);
        return;
    }
    SetValue(Value() + notches * step);
    MarkDirty(true);
}

void IKnobPollingControl::MarkDirty(bool notifyEffect)
{
    IKnobMultiControl::MarkDirty(notifyEffect);
    // Only user edits: values from the effect (possibly on the audio thread) run nothing here.
    if (notifyEffect && editCallback)
        editCallback();
}

bool IKnobPollingControl::NeedsRedraw()
{
    FollowParam();
    return IKnobMultiControl::NeedsRedraw();
}

void IKnobPollingControl::SetStepped(bool on)
{
    const IParamSpec* p = Param();
    // 1 / (max - 1) is a little more than one integer of a 0..max range; the parameter rounds the
    // result to the nearest integer, so a step moves exactly one.
    step = on && p && p->Min() == 0.0 && p->Max() > 1.0 ? 1.0 / (p->Max() - 1.0) : 0.0;
}

bool IKnobMultiReversedControl::Draw(IGraphics& g)
{
    const int frame = IBitmapControl::FrameFor(bitmap.N, Value(), true);
    g.BlitBitmapFrame(bitmap, mRect, frame + 1, &mBlend);
    return true;
}

void IKnobMultiReversedControl::SetStepped(bool on)
{
    IKnobPollingControl::SetStepped(on);
    step = -step;
}
