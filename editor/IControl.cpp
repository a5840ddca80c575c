// SPDX-License-Identifier: GPL-3.0-or-later
#include "IControl.h"

#include "IGraphics.h"
#include "IPlugBase.h"

#include <algorithm>
#include <cmath>

ITextStyle::ITextStyle(const char* faceName, int sizePx, IRGBA colourIn, int styleIn, int alignIn)
    : size(sizePx), colour(colourIn), style(styleIn), align(alignIn)
{
    face[0] = '\0';
    if (faceName)
    {
        std::size_t n = 0;
        // Copies at most one byte less than the buffer, leaving room for the terminator; a longer
        // name is cut, and a null name leaves an empty face.
        for (; faceName[n] && n + 1 < sizeof face; ++n)
            face[n] = faceName[n];
        face[n] = '\0';
    }
}

IControl::IControl(IPlugBase* plug, const IRect& rect, int paramIdx, BlendSpec blend)
    : mPlug(plug), mRect(rect), mHitRect(rect), mParamIdx(paramIdx), mBlend(blend)
{
    // A bound control takes its parameter's default at once; an unbound one learns its default
    // from the first SetValueFromEffect.
    if (const IParamSpec* p = Param())
    {
        mDefaultValue.store(p->NormalizedOf(p->Default()), std::memory_order_relaxed);
        mDefaultKnown.store(true, std::memory_order_relaxed);
    }
}

IControl::~IControl() = default;

IParamSpec* IControl::Param() const
{
    // Null unless a plug-in is set and the index is non-negative.
    return mPlug && mParamIdx >= 0 ? mPlug->Param(mParamIdx) : nullptr;
}

void IControl::MouseDown(int, int, const IMouseKeys& keys)
{
    // A right click opens the value prompt; every other mouse hook in the base class does nothing.
    if (keys.R)
        PromptForValue();
}

void IControl::MouseUp(int, int, const IMouseKeys&) {}

void IControl::MouseDrag(int, int, int, int, const IMouseKeys&) {}

void IControl::MouseDoubleClick(int, int, const IMouseKeys&)
{
    if (!DefaultKnown())
        return;
    // Resetting uses MarkDirty(true), so the default also reaches the plug-in as an edit.
    SetValue(DefaultValue());
    MarkDirty(true);
}

void IControl::MouseWheel(int, int, const IMouseKeys&, int) {}

bool IControl::KeyDown(int, int, int)
{
    return false;
}

void IControl::MouseOver(int, int, const IMouseKeys&) {}

void IControl::MouseOut() {}

void IControl::SetValueFromEffect(double value)
{
    if (!DefaultKnown())
    {
        mDefaultValue.store(value, std::memory_order_relaxed);
        mDefaultKnown.store(true, std::memory_order_relaxed);
    }
    const double old = Value();
    // An unchanged value leaves the control clean, and the host is not told either way.
    if (value != old || std::isnan(value) || std::isnan(old))
    {
        SetValue(value);
        MarkDirty(false);
        // Setting redraw-pending makes the next MarkClean leave the control dirty, so a value
        // pushed while a drawing was running still gets drawn.
        SetRedrawPending();
    }
}

void IControl::SetValueFromUser(double value)
{
    if (value != Value())
    {
        SetValue(value);
        // Unlike a value from the effect, this passes the value on to the plug-in as an editor
        // edit.
        MarkDirty(true);
        SetRedrawPending();
    }
}

void IControl::TextEntered(const char*) {}

void IControl::SetHidden(bool hidden)
{
    mHidden = hidden;
    SetRedrawPending();
    MarkDirty(false);
}

void IControl::SetGrayed(bool grayed)
{
    mGrayed = grayed;
    // A grayed control blends at a quarter of its weight.
    mBlend.weight = grayed ? 0.25f : 1.0f;
    MarkDirty(false);
}

bool IControl::HitTest(int x, int y)
{
    // An empty hit rectangle never takes the mouse.
    return !mHitRect.Empty() && mHitRect.Contains(x, y);
}

void IControl::MarkDirty(bool notifyEffect)
{
    const double v = Value();
    // NaN stays NaN through min/max in this order; hold it at the low end instead.
    const double clamped = std::isnan(v) ? mClampLo : std::min(std::max(v, mClampLo), mClampHi);
    // The value is written back only when clamping changed it; with the default range, 1.2 becomes
    // 1.0.
    if (clamped != v)
        SetValue(clamped);
    mDirty.store(true, std::memory_order_relaxed);
    // The plug-in receives the clamped value, and only for a bound control.
    if (notifyEffect && mPlug && Param())
        mPlug->SetParamFromEditor(mParamIdx, clamped);
}

bool IControl::MarkClean()
{
    // If redraw was pending, the control stays dirty and true is returned; otherwise it becomes
    // clean.
    const bool pending = mRedrawPending.exchange(false, std::memory_order_relaxed);
    mDirty.store(pending, std::memory_order_relaxed);
    return pending;
}

bool IControl::NeedsRedraw()
{
    return IsDirty();
}

void IControl::SetAuxValueFromEffect(int auxIdx, double value)
{
    // Out-of-range indices are ignored.
    if (auxIdx < 0 || auxIdx >= (int) mAuxParams.size())
        return;
    if (mAuxParams[(size_t) auxIdx].first != value)
    {
        mAuxParams[(size_t) auxIdx].first = value;
        MarkDirty(false);
        SetRedrawPending();
    }
}

void IControl::SetClamp(double lo, double hi)
{
    mClampLo = lo;
    mClampHi = hi;
}

void IControl::FollowParam()
{
    if (const IParamSpec* p = Param())
        SetValueFromEffect(p->NormalizedValue());
}

void IControl::PromptForValue()
{
    IParamSpec* param = Param();
    if (!param || mPromptDisabled || !mGraphics)
        return;
    IRect r = mRect;
    // With no display texts there is no value menu, so the prompt is a 40 × 16 box centred on the
    // control; otherwise it covers the whole control.
    if (param->NDisplayTexts() == 0)
    {
        const int cx = (int) ((mRect.L + mRect.R) * 0.5);
        const int cy = (int) ((mRect.T + mRect.B) * 0.5);
        r = IRect(cx - 20, cy - 8, cx + 20, cy + 8);
    }
    // The prompt may rebuild the editor (a value menu is modal): nothing of this control is
    // touched after it.
    SetRedrawPending();
    mGraphics->PromptForParamValue(this, param, r);
}

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmapRef& bitmap, int blendMethod)
    : IControl(plug, IRect(x, y, x + bitmap.FrameW(), y + bitmap.FrameH()), paramIdx, BlendSpec{blendMethod, 1.0f}),
      mBitmap(bitmap)
{
}

int IBitmapControl::FrameFor(int n, double v, bool reversed)
{
    if (n < 2)
        return 0;
    if (reversed)
        v = 1.0 - v;
    // For n = 5 and v = 0.6: 4·0.6 + 0.5 = 2.9, which gives frame 2. v = 1 gives 4.5, frame 4.
    // Values above 1 stop at n - 1, and negatives or NaN give frame 0.
    const double f = (n - 1) * v + 0.5;
    if (!(f >= 0.0))
        return 0;
    return std::min((int) f, n - 1);
}

bool IBitmapControl::Draw(IGraphics& g)
{
    const int frame = FrameFor(mBitmap.N, Value());
    // BlitBitmapFrame is given the frame counted from 1.
    g.BlitBitmapFrame(mBitmap, mRect, frame + 1, &mBlend);
    return true;
}
