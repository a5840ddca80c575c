// SPDX-License-Identifier: GPL-3.0-or-later
#include "IGraphicsHeadless.h"

#include "IParamSpec.h"
#include "PlatformGraphics.h"
#include "RResource.h"

IGraphicsHeadless::IGraphicsHeadless(IPlugBase* plug, int width, int height, void* resourceModule)
    : IGraphics(plug, width, height), mResourceModule(resourceModule)
{
}

IGraphicsHeadless::~IGraphicsHeadless()
{
    CloseEditorWindow();
}

bool IGraphicsHeadless::PresentArea(const IRect& rect)
{
    // A long-running tool presents many times; the record keeps the latest areas only.
    if (mPresented.size() >= 4096)
        mPresented.erase(mPresented.begin(), mPresented.begin() + 2048);
    mPresented.push_back(rect);
    return true;
}

// A call with the same size returns before touching the core. While the window is closed, only the
// core's size changes and no control is marked dirty, because OpenEditorWindow marks them all
// anyway.
void IGraphicsHeadless::Resize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    IGraphics::Resize(width, height);
    if (mOpen)
        SetAllControlsDirty();
}

// The object itself stands in for a native handle, matching NativeWindow(). Every control is
// marked dirty, so the first Tick() draws the whole editor.
void* IGraphicsHeadless::OpenEditorWindow(void* parent)
{
    mParent = parent;
    mOpen = true;
    SetAllControlsDirty();
    return this;
}

void IGraphicsHeadless::CloseEditorWindow()
{
    // An entry still open goes with the window; the next one is not refused.
    CancelTextEntry();
    if (mCursorHidden)
        RestoreCursor();
    mOpen = false;
}

// Hides and restores are counted only on a real change of state, so two hides in a row count once
// and the two counts show whether calls stayed paired.
void IGraphicsHeadless::HideCursor()
{
    if (mCursorHidden)
        return;
    mCursorHidden = true;
    ++mHideCount;
}

void IGraphicsHeadless::RestoreCursor()
{
    if (!mCursorHidden)
        return;
    mCursorHidden = false;
    ++mRestoreCount;
}

std::unique_ptr<RMemBitmap> IGraphicsHeadless::LoadBitmapResource(int id, const char* name)
{
    return RLoadPngResource(mResourceModule, id, name);
}

namespace
{
// Appends every item of menu to r depth first, each text prefixed by its ancestors' texts and "/",
// with a separator written as "-". A submenu entry comes before its own items, so a Size submenu
// holding Huge gives "Size" then "Size/Huge". Recursion stops past depth 16.
void Flatten(IPopupMenu* menu, const std::string& prefix, IGraphicsHeadless::MenuRecord& r, int depth)
{
    if (depth > 16)
        return;
    for (int i = 0; i < menu->NItems(); ++i)
    {
        IPopupMenuItem* item = menu->Item(i);
        const std::string path = prefix + (item->IsSeparator() ? std::string("-") : menu->DisplayText(i));
        r.texts.push_back(path);
        r.flags.push_back(item->Flags());
        if (item->Submenu())
            Flatten(item->Submenu(), path + "/", r, depth + 1);
    }
}
} // namespace

IPopupMenu* IGraphicsHeadless::OpenPopupMenu(IPopupMenu* menu, const IRect& rect)
{
    ReleaseCapture();
    if (!menu)
        return nullptr;
    MenuRecord record;
    record.rect = rect;
    Flatten(menu, "", record, 0);
    IPopupMenu* chosen = nullptr;
    // One scripted path is used up for each menu opened, even when it reaches no item that can be
    // chosen. Then nullptr dismisses the menu and record.chosen stays empty, which is how an empty
    // path dismisses it.
    if (!mMenuChoices.empty())
    {
        const std::string path = mMenuChoices.front();
        mMenuChoices.pop_front();
        const auto commands = PlatformLogic::NumberMenuCommands(menu);
        chosen = PlatformLogic::ChooseMenuCommand(commands, PlatformLogic::FindMenuCommand(menu, path));
        if (chosen)
            record.chosen = path;
    }
    mMenus.push_back(record);
    SetAllControlsDirty();
    return chosen;
}

void IGraphicsHeadless::OpenTextEntry(IControl* control, const ITextStyle&, const IRect& rect, const char* text,
                                      IParamSpec* param)
{
    // A null control, or an entry already open, refuses the call and leaves no record.
    if (!control || mEntry.open)
        return;
    mEntry.Open();
    mEntryControl = control;
    mEntryParam = param;
    mEntryText = text ? text : "";
    EntryRecord record;
    record.rect = rect;
    record.initialText = mEntryText;
    record.limit = control->TextEntryLimit();
    mEntries.push_back(record);
    // The scripted text goes through the character filter, and Enter puts the machine in its
    // commit state, so the next Tick() commits it through FinishEntry.
    if (!mTypedTexts.empty())
    {
        // The field starts with its text selected, so typing replaces it.
        mEntryText.clear();
        TypeIntoEntry(mTypedTexts.front());
        mTypedTexts.pop_front();
        mEntry.Enter();
    }
}

void IGraphicsHeadless::TypeIntoEntry(const std::string& text)
{
    if (!mEntry.open)
        return;
    // Without a control the limit is 0, so nothing is appended and only backspaces act. Rejected
    // characters are dropped silently, and with a limit of 4, typing "12345" leaves "1234".
    const int limit = mEntryControl ? mEntryControl->TextEntryLimit() : 0;
    for (unsigned char ch : text)
    {
        if (!PlatformLogic::TextEntryAccepts(mEntryParam, ch))
            continue;
        if (ch == '\b')
        {
            if (!mEntryText.empty())
                mEntryText.pop_back();
            continue;
        }
        if ((int) mEntryText.size() < limit)
            mEntryText.push_back((char) ch);
    }
}

void IGraphicsHeadless::CancelTextEntry()
{
    if (!mEntry.open)
        return;
    mEntries.back().finished = true;
    mEntries.back().cancelled = true;
    mEntry.Close();
    mEntryControl = nullptr;
    mEntryParam = nullptr;
}

void IGraphicsHeadless::FinishEntry(bool commit)
{
    // The control and parameter are read before Close() clears them. CommitTextEntry runs last,
    // after the machine is closed, so an entry opened from within it is not refused by
    // mEntry.open.
    IControl* control = mEntryControl;
    IParamSpec* param = mEntryParam;
    // At most 31 characters are read back, as from the native field.
    const std::string text = mEntryText.substr(0, 31);
    EntryRecord& record = mEntries.back();
    record.finished = true;
    record.cancelled = !commit;
    if (commit)
        record.committed = text;
    mEntry.Close();
    mEntryControl = nullptr;
    mEntryParam = nullptr;
    if (commit)
        CommitTextEntry(control, param, text.c_str());
}

// A machine in its commit state passes true to FinishEntry and one in its cancel state passes
// false; otherwise the dirty area is drawn through DrawArea.
void IGraphicsHeadless::Tick()
{
    PlatformLogic::TimerTick(
        *this, mEntry, [this](bool commit) { FinishEntry(commit); }, [this](const IRect& area) { DrawArea(area); });
}

// Unlike Tick(), this draws the whole editor at once, whatever state the text entry is in.
void IGraphicsHeadless::RedrawAll()
{
    SetAllControlsDirty();
    DrawArea(IRect(0, 0, Width(), Height()));
}

IGraphics* CreatePlatformGraphics(IPlugBase* plug, int width, int height, void* resourceModule)
{
    return new IGraphicsHeadless(plug, width, height, resourceModule);
}
