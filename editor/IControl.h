// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every control: a rectangle, an optional bound parameter, a normalised value, the
// dirty protocol and the edit plumbing to the plug-in. IBitmapControl shows one frame of a strip.
//
// Threads: controls live on the user-interface thread, but a binding pushes automation into
// them from the audio thread (IGraphics::PushParamToControls, with the plug-in lock held). The
// value, the default and the dirty flags are therefore relaxed atomics; everything else is
// touched only on the user-interface thread.
#pragma once

#include "IGraphicsTypes.h"

#include <atomic>
#include <utility>
#include <vector>

class IGraphics;
class IPlugBase;
class IParamSpec;

class IControl
{
public:
    IControl(IPlugBase* plug, const IRect& rect, int paramIdx = -1, BlendSpec blend = BlendSpec());
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    // Virtual operations, in slot order.
    virtual ~IControl();
    virtual void MouseDown(int x, int y, const IMouseKeys& keys);
    virtual void MouseUp(int x, int y, const IMouseKeys& keys);
    virtual void MouseDrag(int x, int y, int dX, int dY, const IMouseKeys& keys);
    virtual void MouseDoubleClick(int x, int y, const IMouseKeys& keys);
    virtual void MouseWheel(int x, int y, const IMouseKeys& keys, int notches);
    virtual bool KeyDown(int x, int y, int key);
    virtual void MouseOver(int x, int y, const IMouseKeys& keys);
    virtual void MouseOut();
    virtual bool Draw(IGraphics& g) = 0;
    // A value from the effect: not a user edit, the host hears nothing. May run on the audio thread.
    virtual void SetValueFromEffect(double value);
    // A value the user chose (text entry, value menu): a user edit when it differs.
    virtual void SetValueFromUser(double value);
    virtual void TextEntered(const char* text);
    virtual void SetHidden(bool hidden);
    virtual void SetGrayed(bool grayed);
    virtual bool HitTest(int x, int y);
    // Clamps the value, marks the control for drawing and, with notifyEffect, hands the value
    // to the plug-in as an edit from the editor.
    virtual void MarkDirty(bool notifyEffect);
    virtual bool MarkClean();
    virtual bool NeedsRedraw();
    virtual void IdleHook() {}
    virtual void SetAuxValueFromEffect(int auxIdx, double value);

    // Opens the value prompt for the bound parameter (text entry or value menu), unless the
    // control is unbound or prompting is disabled.
    void PromptForValue();
    // Takes the bound parameter's normalised value as a value from the effect: how polling
    // controls follow their parameter however it changed.
    void FollowParam();

    IPlugBase* Plug() const { return mPlug; }
    // The graphics core that holds the control; null before it is attached.
    IGraphics* GetGUI() const { return mGraphics; }
    // The bound parameter's record, or null for an unbound control.
    IParamSpec* Param() const;
    int ParamIdx() const { return mParamIdx; }
    const IRect& Rect() const { return mRect; }
    const IRect& HitRect() const { return mHitRect; }
    void SetHitRect(const IRect& r) { mHitRect = r; }
    double Value() const { return mValue.load(std::memory_order_relaxed); }
    void SetValue(double v) { mValue.store(v, std::memory_order_relaxed); }
    double DefaultValue() const { return mDefaultValue.load(std::memory_order_relaxed); }
    bool DefaultKnown() const { return mDefaultKnown.load(std::memory_order_relaxed); }
    bool IsDirty() const { return mDirty.load(std::memory_order_relaxed); }
    bool RedrawPending() const { return mRedrawPending.load(std::memory_order_relaxed); }
    void SetRedrawPending() { mRedrawPending.store(true, std::memory_order_relaxed); }
    bool IsHidden() const { return mHidden; }
    bool IsGrayed() const { return mGrayed; }
    bool PromptDisabled() const { return mPromptDisabled; }
    void SetPromptDisabled(bool disabled) { mPromptDisabled = disabled; }
    const BlendSpec& Blend() const { return mBlend; }
    ITextStyle& TextStyle() { return mText; }
    int TextEntryLimit() const { return mTextEntryLimit; }
    void SetClamp(double lo, double hi);

protected:
    int mTextEntryLimit = 7;
    ITextStyle mText;
    IPlugBase* mPlug;
    IRect mRect;
    IRect mHitRect;
    int mParamIdx;
    std::vector<std::pair<double, int>> mAuxParams; // (normalised value, parameter index)
    std::atomic<bool> mDefaultKnown{false};
    std::atomic<double> mValue{0.0};
    std::atomic<double> mDefaultValue{-1.0};
    double mClampLo = 0.0;
    double mClampHi = 1.0;
    std::atomic<bool> mDirty{true};
    bool mHidden = false;
    bool mGrayed = false;
    std::atomic<bool> mRedrawPending{false};
    bool mPromptDisabled = true;
    BlendSpec mBlend;

private:
    friend class IGraphics;
    IGraphics* mGraphics = nullptr;
};

// One frame of a strip: with N frames and the value v, frame int((N - 1) · v + 0.5).
class IBitmapControl : public IControl
{
public:
    IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmapRef& bitmap,
                   int blendMethod = BlendSpec::kNone);

    bool Draw(IGraphics& g) override;

    const IBitmapRef& Bitmap() const { return mBitmap; }
    // The frame (from 0) a strip of n frames shows for the normalised value v; reversed counts
    // from the other end.
    static int FrameFor(int n, double v, bool reversed = false);

protected:
    IBitmapRef mBitmap;
};
