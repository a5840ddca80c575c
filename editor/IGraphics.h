// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics core: an off-screen drawing surface and an ordered list of controls. It routes
// mouse and key events to the controls, moves parameter values between the controls and the
// plug-in, asks the platform for popup menus and text entry, loads artwork through a
// process-wide cache and draws bitmaps, rectangles, lines, circles and text for the controls.
// A platform class (the Windows window, or the headless layer) derives from it and fills the
// window slots.
//
// Redraw protocol: a change only marks a control dirty. The window's timer asks
// CollectDirtyArea for the union of the dirty controls' rectangles and, when it paints, calls
// DrawArea, which draws every visible control that meets the area in list order into the
// surface and presents that area.
//
// Threads: everything runs on the user-interface thread except PushParamToControls, which
// bindings call from the audio thread with the plug-in lock held. The control list is only
// changed under the plug-in lock, so such a push never meets a half-built or deleted list;
// the values it writes are atomics (IControl.h). Controls removed while one of them handles an
// event stay alive until the event is fully dispatched.
#pragma once

#include "IControl.h"
#include "IEditorLink.h"
#include "IGraphicsTypes.h"
#include "IPopupMenu.h"
#include "RCanvas.h"
#include "RSurface.h"

#include <memory>
#include <vector>

class IParamSpec;
class IPlugBase;
class RMemBitmap;

class IGraphics : public IEditorLink
{
public:
    static constexpr int kDefaultFrameRate = 25;

    IGraphics(IPlugBase* plug, int width, int height, int frameRate = kDefaultFrameRate);
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;
    // Deletes every control, last first, and the surface.
    ~IGraphics() override;

    // Window slots the platform fills.
    virtual bool PresentArea(const IRect& rect) = 0;
    // The core's part: stores the size, forgets the capture, deletes every control (last first),
    // makes a new surface and asks the plug-in to resize the host's window; the effect rebuilds
    // the controls from its resize hook. A platform adds its window and does nothing at all
    // when the size does not change.
    virtual void Resize(int width, int height);
    bool IsWindowOpen() override = 0;
    // Shows the menu modally; returns the (sub)menu holding the chosen item, with its chosen
    // index set, or null when nothing was chosen. The caller keeps ownership of the menu tree.
    virtual IPopupMenu* OpenPopupMenu(IPopupMenu* menu, const IRect& rect) = 0;
    // Opens a one-line text field over rect; the typed text comes back through CommitTextEntry.
    virtual void OpenTextEntry(IControl* control, const ITextStyle& style, const IRect& rect, const char* text,
                               IParamSpec* param) = 0;
    void* OpenEditorWindow(void* parent) override = 0;
    void CloseEditorWindow() override = 0;
    virtual void* NativeWindow() = 0;
    virtual void HideCursor() = 0;
    virtual void RestoreCursor() = 0;
    // Whether HideCursor hid the cursor and nothing has restored it since. Not virtual: a control
    // deleted while the core is being destroyed may ask.
    bool CursorHidden() const { return mCursorHidden; }
    virtual std::unique_ptr<RMemBitmap> LoadBitmapResource(int id, const char* name) = 0;
    // Ends an open text entry without applying it: the control it belongs to is about to go.
    virtual void CancelTextEntry() {}

    // IEditorLink.
    void SetParamOnControls(int paramIdx, double normalized) override;
    void PushParamToControls(int paramIdx, double value, bool isNormalized) override;
    void PrepareDrawingSurfaces() override;
    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }

    // Controls. The core owns what it is given.
    int AddControl(IControl* control);
    void AttachBackground(int id, const char* name);
    int NControls() const { return (int) mControls.size(); }
    IControl* GetControl(int idx) const;
    int IndexOf(const IControl* control) const;
    // Marks every control for drawing without telling the effect (a window that just opened).
    void SetAllControlsDirty();

    // Artwork: the strip of resource id, decoded once per process. A resource that cannot be
    // loaded gives a reference without bitmap, which draws nothing.
    IBitmapRef GetBitmap(int id, const char* name, int nFrames);

    // Redraw cycle.
    bool CollectDirtyArea(IRect& area);
    void DrawArea(const IRect& rect);

    // Events, in editor pixels.
    void DispatchMouseDown(int x, int y, const IMouseKeys& keys);
    void DispatchMouseUp(int x, int y, const IMouseKeys& keys);
    void DispatchMouseDrag(int x, int y, const IMouseKeys& keys);
    bool DispatchDoubleClick(int x, int y, const IMouseKeys& keys);
    void DispatchMouseWheel(int x, int y, const IMouseKeys& keys, int notches);
    bool DispatchMouseOver(int x, int y, const IMouseKeys& keys);
    void DispatchMouseOut();
    bool DispatchKeyDown(int x, int y, int key);

    // Value prompts: a menu of display texts for a switch, a text entry for anything else.
    void PromptForParamValue(IControl* control, IParamSpec* param, const IRect& rect);
    // The platform hands a finished text entry back here. Texts without a digit change nothing.
    void CommitTextEntry(IControl* control, IParamSpec* param, const char* text);
    // Runs fn as one host edit gesture on paramIdx unless a press already holds one open, so that
    // hosts recording automation only inside gestures record edits made outside a press.
    template <typename Fn>
    void EditOutsidePress(int paramIdx, Fn&& fn);

    // Drawing into the surface, clipped to the area being drawn.
    void BlitBitmap(const IBitmapRef& bitmap, const IRect& dest, int srcX, int srcY, const BlendSpec* blend);
    // frame counts from 1.
    void BlitBitmapFrame(const IBitmapRef& bitmap, const IRect& dest, int frame, const BlendSpec* blend);
    void StrokeRect(const IRGBA& colour, const IRect& rect);
    void FillRect(const IRGBA& colour, const IRect& rect);
    void DrawLine(const IRGBA& colour, int x1, int y1, int x2, int y2, bool antialias);
    void DrawCircle(const IRGBA& colour, float cx, float cy, float r, bool antialias);
    void FillCircle(const IRGBA& colour, float cx, float cy, float r, bool antialias);
    // Draws text into rect (not clipped to it) with the style's font, colour and alignment.
    // False when the font cannot be made.
    bool DrawStyledText(ITextStyle& style, const char* text, const IRect& rect);

    // The surface; null until the plug-in has attached the editor.
    RSurface* Surface() const { return mSurface.get(); }
    const IRect& DrawRect() const { return mDrawRect; }
    IPlugBase* Plug() const { return mPlug; }
    int FrameRate() const { return mFrameRate; }
    int CaptureIdx() const { return mCaptureIdx; }
    int MouseOverIdx() const { return mMouseOverIdx; }
    bool MouseOverEnabled() const { return mMouseOverEnabled; }
    void SetMouseOverEnabled(bool enabled) { mMouseOverEnabled = enabled; }
    // Forgets the press in progress (a popup menu takes the mouse).
    void ReleaseCapture();

protected:
    // The cursor position remembered while it is hidden.
    bool mCursorHidden = false;
    int mHiddenCursorX = 0, mHiddenCursorY = 0;

private:
    class DispatchScope;
    int TopmostAt(int x, int y) const;
    IControl* CaptureOrTopmost(int x, int y, int& idx) const;
    void BeginGesture(int paramIdx);
    void EndOpenGesture();
    void RetireControls();

    IPlugBase* mPlug;
    std::vector<std::unique_ptr<IControl>> mControls;
    IRect mDrawRect;
    std::unique_ptr<RSurface> mSurface;
    std::unique_ptr<RCanvas> mCanvas;
    int mWidth;
    int mHeight;
    int mFrameRate;
    int mCaptureIdx = -1;
    int mMouseOverIdx = -1;
    int mLastX = -1, mLastY = -1;
    bool mMouseOverEnabled = false;
    // The parameter whose host gesture a press opened, -1 when none is open.
    int mGestureParam = -1;
    // Controls removed while an event was being dispatched, deleted once it is done.
    int mDispatchDepth = 0;
    std::vector<std::unique_ptr<IControl>> mRetired;
};

template <typename Fn>
void IGraphics::EditOutsidePress(int paramIdx, Fn&& fn)
{
    if (paramIdx < 0 || mGestureParam >= 0)
    {
        fn();
        return;
    }
    BeginGesture(paramIdx);
    fn();
    EndOpenGesture();
}
