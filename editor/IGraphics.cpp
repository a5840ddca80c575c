// SPDX-License-Identifier: GPL-3.0-or-later
// The control list, the redraw cycle, parameter pushes, event dispatch and value prompts.
// Drawing and the artwork caches are in IGraphicsDraw.cpp.
#include "IGraphics.h"

#include "IPlugBase.h"
#include "PlugLockGuard.h"

#include <cctype>
#include <cmath>

// Counts the dispatch calls in progress; the outermost one deletes the controls retired meanwhile.
class IGraphics::DispatchScope
{
public:
    // Each Dispatch method and CommitTextEntry opens one scope on entry, so the depth counts how
    // deeply event handling is nested on this thread.
    explicit DispatchScope(IGraphics& g) : mG(g) { ++mG.mDispatchDepth; }
    ~DispatchScope()
    {
        // Retired controls are destroyed only when the outermost scope closes. A control that
        // triggers RetireControls from its own handler is therefore still alive while that handler
        // returns through the dispatch method.
        if (--mG.mDispatchDepth == 0)
            while (!mG.mRetired.empty())
                mG.mRetired.pop_back();
    }

private:
    IGraphics& mG;
};

IGraphics::IGraphics(IPlugBase* plug, int width, int height, int frameRate)
    : mPlug(plug), mWidth(width), mHeight(height), mFrameRate(frameRate)
{
}

IGraphics::~IGraphics()
{
    // Each pop_back destroys one control, last first, as RetireControls does. The retired list is
    // cleared after that.
    while (!mControls.empty())
        mControls.pop_back();
    mRetired.clear();
}

// A null control gives -1 and nothing is owned. The returned index is the control's position in
// the list, so a later AttachBackground shifts it up by one.
int IGraphics::AddControl(IControl* control)
{
    if (!control)
        return -1;
    control->mGraphics = this;
    std::unique_ptr<IControl> owned(control);
    // The audio thread walks the list under the plug-in lock when it pushes automation.
    PlugLockGuard lock(*mPlug);
    mControls.push_back(std::move(owned));
    return (int) mControls.size() - 1;
}

void IGraphics::AttachBackground(int id, const char* name)
{
    const IBitmapRef bg = GetBitmap(id, name, 1);
    auto control = std::make_unique<IBitmapControl>(mPlug, 0, 0, -1, bg, BlendSpec::kCopy);
    control->mGraphics = this;
    PlugLockGuard lock(*mPlug);
    // The background goes in front, so DrawArea paints it first and TopmostAt reaches it last.
    mControls.insert(mControls.begin(), std::move(control));
}

IControl* IGraphics::GetControl(int idx) const
{
    // Any index outside the list, including -1, gives null. This lets callers pass mCaptureIdx and
    // mMouseOverIdx without checking them first.
    return idx >= 0 && idx < NControls() ? mControls[(size_t) idx].get() : nullptr;
}

int IGraphics::IndexOf(const IControl* control) const
{
    // A linear scan. Callers use it to check that a control pointer still belongs to the list
    // after a modal menu or a text entry, which may have retired it.
    for (int i = 0; i < NControls(); ++i)
        if (mControls[(size_t) i].get() == control)
            return i;
    return -1;
}

void IGraphics::SetAllControlsDirty()
{
    for (auto& c : mControls)
        c->MarkDirty(false);
}

void IGraphics::SetParamOnControls(int paramIdx, double normalized)
{
    // The value is already normalised. PushParamToControls is the variant that converts a plain
    // value first.
    for (auto& c : mControls)
        if (c->ParamIdx() == paramIdx)
            c->SetValueFromEffect(normalized);
}

void IGraphics::PushParamToControls(int paramIdx, double value, bool isNormalized)
{
    if (!isNormalized)
    {
        const IParamSpec* p = mPlug->Param(paramIdx);
        // For an unknown parameter the push is dropped and no control changes.
        if (!p)
            return;
        value = p->NormalizedOf(value);
    }
    for (auto& c : mControls)
        if (c->ParamIdx() == paramIdx)
            c->SetValueFromEffect(value);
}

void IGraphics::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    // The press and its host gesture are closed, and any text entry is cancelled, before the
    // controls go. The surface is remade at the new size before the plug-in is asked to resize.
    ReleaseCapture();
    EndOpenGesture();
    CancelTextEntry();
    RetireControls();
    PrepareDrawingSurfaces();
    mPlug->RequestEditorResize(width, height);
}

void IGraphics::RetireControls()
{
    std::vector<std::unique_ptr<IControl>> old;
    {
        PlugLockGuard lock(*mPlug);
        // The swap happens under the lock, so an audio-thread push sees either the full old list
        // or an empty one. The controls are deleted outside the lock.
        old.swap(mControls);
    }
    // Last first. A control whose handler is running on this thread (the size button, a menu
    // action) is kept until its event has been dispatched.
    while (!old.empty())
    {
        // After the move the slot holds null, so the pop_back below deletes nothing. Outside any
        // dispatch, the pop_back deletes the control itself.
        if (mDispatchDepth > 0)
            mRetired.push_back(std::move(old.back()));
        old.pop_back();
    }
}

bool IGraphics::CollectDirtyArea(IRect& area)
{
    area = IRect();
    bool any = false;
    // NeedsRedraw is called on every control, with no early exit, because polling controls update
    // their value inside it.
    for (auto& c : mControls)
        if (c->NeedsRedraw())
        {
            area = area.Union(c->Rect());
            any = true;
        }
    return any;
}

void IGraphics::DrawArea(const IRect& rect)
{
    if (mControls.empty())
        return;
    mDrawRect = rect;
    if (mCanvas)
        mCanvas->SetClip(rect.ToRRect());
    // Controls are drawn in list order, so later ones cover earlier ones. Each control is marked
    // clean whether or not it was drawn.
    for (auto& c : mControls)
    {
        if (!c->IsHidden() && mCanvas && !rect.Empty() && !c->Rect().Empty() && rect.Meets(c->Rect()))
            c->Draw(*this);
        c->MarkClean();
    }
    PresentArea(rect);
}

int IGraphics::TopmostAt(int x, int y) const
{
    // The search runs from the end of the list, so the control drawn on top wins. Hidden and
    // grayed controls let the pointer fall through to what lies below.
    for (int i = NControls() - 1; i >= 0; --i)
    {
        IControl* c = mControls[(size_t) i].get();
        if (!c->IsHidden() && !c->IsGrayed() && c->HitTest(x, y))
            return i;
    }
    return -1;
}

IControl* IGraphics::CaptureOrTopmost(int x, int y, int& idx) const
{
    // While a press holds the capture, its control keeps receiving events even after the pointer
    // has left it.
    idx = GetControl(mCaptureIdx) ? mCaptureIdx : TopmostAt(x, y);
    return GetControl(idx);
}

void IGraphics::ReleaseCapture()
{
    mCaptureIdx = -1;
    mLastX = mLastY = -1;
}

void IGraphics::BeginGesture(int paramIdx)
{
    mGestureParam = paramIdx;
    mPlug->BeginParamGesture(paramIdx);
}

void IGraphics::EndOpenGesture()
{
    if (mGestureParam < 0)
        return;
    const int idx = mGestureParam;
    // The field is cleared before the host call, so a nested EndOpenGesture during that call sends
    // no second end.
    mGestureParam = -1;
    mPlug->EndParamGesture(idx);
}

void IGraphics::DispatchMouseDown(int x, int y, const IMouseKeys& keys)
{
    DispatchScope scope(*this);
    ReleaseCapture();
    // A press whose release never arrived (capture lost) still closes its gesture first.
    EndOpenGesture();
    const int idx = TopmostAt(x, y);
    IControl* c = GetControl(idx);
    if (!c)
        return;
    mCaptureIdx = idx;
    mLastX = x;
    mLastY = y;
    const int paramIdx = c->Param() ? c->ParamIdx() : -1;
    // Under VST3, a right click on a parameter control shows the host's menu instead. The press is
    // dropped and no gesture is opened.
    if (mPlug->GetPluginApi() == PluginApi::VST3 && keys.R && paramIdx >= 0)
    {
        ReleaseCapture();
        mPlug->ShowHostParamMenu(paramIdx, x, y);
        return;
    }
    // The gesture is opened before MouseDown, so edits the control makes on the press fall inside
    // it.
    if (paramIdx >= 0)
        BeginGesture(paramIdx);
    c->MouseDown(x, y, keys);
}

void IGraphics::DispatchMouseUp(int x, int y, const IMouseKeys& keys)
{
    DispatchScope scope(*this);
    int idx = -1;
    IControl* c = CaptureOrTopmost(x, y, idx);
    ReleaseCapture();
    if (c)
        c->MouseUp(x, y, keys);
    // Only a gesture that a press opened is closed: a release after a double click, a resize or
    // the host's menu sends no end without a begin.
    EndOpenGesture();
}

void IGraphics::DispatchMouseDrag(int x, int y, const IMouseKeys& keys)
{
    DispatchScope scope(*this);
    IControl* c = GetControl(mCaptureIdx);
    // Drags go only to the captured control. An unchanged position is ignored, so dX and dY are
    // never both zero. For example, last (10,20) and now (13,18) give dX 3 and dY -2.
    if (!c || (x == mLastX && y == mLastY))
        return;
    const int dX = x - mLastX, dY = y - mLastY;
    mLastX = x;
    mLastY = y;
    c->MouseDrag(x, y, dX, dY, keys);
}

bool IGraphics::DispatchDoubleClick(int x, int y, const IMouseKeys& keys)
{
    DispatchScope scope(*this);
    ReleaseCapture();
    // The press's gesture is ended first, so EditOutsidePress opens a fresh gesture around the
    // double click's edit. The method always returns false.
    EndOpenGesture();
    IControl* c = GetControl(TopmostAt(x, y));
    if (c)
        EditOutsidePress(c->Param() ? c->ParamIdx() : -1, [&] { c->MouseDoubleClick(x, y, keys); });
    return false;
}

void IGraphics::DispatchMouseWheel(int x, int y, const IMouseKeys& keys, int notches)
{
    DispatchScope scope(*this);
    int idx = -1;
    IControl* c = CaptureOrTopmost(x, y, idx);
    if (c)
        EditOutsidePress(c->Param() ? c->ParamIdx() : -1, [&] { c->MouseWheel(x, y, keys, notches); });
}

bool IGraphics::DispatchMouseOver(int x, int y, const IMouseKeys& keys)
{
    // When mouse-over is disabled it returns false. Otherwise it returns true, even when no
    // control is under the pointer.
    if (!mMouseOverEnabled)
        return false;
    DispatchScope scope(*this);
    int idx = -1;
    IControl* c = CaptureOrTopmost(x, y, idx);
    if (!c)
        return true;
    mLastX = x;
    mLastY = y;
    c->MouseOver(x, y, keys);
    // An index from before a rebuild may lie outside the new list.
    if (mMouseOverIdx != idx)
        if (IControl* previous = GetControl(mMouseOverIdx))
            previous->MouseOut();
    mMouseOverIdx = idx;
    return true;
}

void IGraphics::DispatchMouseOut()
{
    DispatchScope scope(*this);
    for (auto& c : mControls)
        c->MouseOut();
    mMouseOverIdx = -1;
}

bool IGraphics::DispatchKeyDown(int x, int y, int key)
{
    DispatchScope scope(*this);
    int idx = -1;
    IControl* c = CaptureOrTopmost(x, y, idx);
    // The first control gets no key events; when AttachBackground was called, that control is the
    // background.
    if (!c || idx == 0)
        return false;
    return c->KeyDown(x, y, key);
}

void IGraphics::PromptForParamValue(IControl* control, IParamSpec* param, const IRect& rect)
{
    if (!control || !param)
        return;
    // A Bool parameter with display texts gets a menu of those texts, with the current one
    // checked. The chosen item's index is normalised.
    if (param->Kind() == ParamKind::Bool && param->NDisplayTexts() > 0)
    {
        IPopupMenuTree tree(new IPopupMenu);
        const std::string current = param->FormatCurrentValue();
        for (int i = 0; i < param->NDisplayTexts(); ++i)
        {
            const char* text = param->DisplayTextFor(i);
            const bool checked = text && current == text;
            tree.Top()->AddItem(text ? text : "", checked ? kMenuChecked : kMenuNoFlags);
        }
        IPopupMenu* chosen = OpenPopupMenu(tree.Top(), rect);
        // Only an item of the top menu counts. The control must still be in the list after the
        // modal menu before it is set.
        if (chosen == tree.Top() && chosen->ChosenIdx() >= 0)
        {
            const double v = param->NormalizedOf((double) chosen->ChosenIdx());
            if (IndexOf(control) >= 0)
                control->SetValueFromUser(v);
        }
        return;
    }
    const std::string text = param->FormatValue(param->Value(), false, false);
    OpenTextEntry(control, control->TextStyle(), rect, text.c_str(), param);
}

void IGraphics::CommitTextEntry(IControl* control, IParamSpec* param, const char* text)
{
    DispatchScope scope(*this);
    // A control retired since the entry opened is ignored. The scope keeps alive any controls that
    // the value change causes to be removed.
    if (!control || IndexOf(control) < 0)
        return;
    if (!param)
    {
        control->TextEntered(text ? text : "");
        return;
    }
    // An emptied field or one holding only signs or letters is not a value anyone meant.
    bool hasDigit = false;
    for (const char* p = text; p && *p; ++p)
        hasDigit = hasDigit || std::isdigit((unsigned char) *p);
    // Bool parameters are exempt from this check, so they accept typed words.
    if (param->Kind() != ParamKind::Bool && !hasDigit)
        return;
    const double v = param->NormalizedOf(param->ParseEditorText(text ? text : ""));
    EditOutsidePress(control->ParamIdx(), [&] { control->SetValueFromUser(v); });
}
