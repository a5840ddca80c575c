// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics core on no window system: it draws into its memory surface like the Windows
// window does and records what a window would have shown. Popup menus and text entries are
// answered from a script that a test or tool sets; typed text goes through the same character
// filter and entry states as the Windows text field. Tick() is the window's timer tick.
#pragma once

#include "IGraphics.h"
#include "PlatformLogic.h"

#include <deque>
#include <string>
#include <vector>

class IGraphicsHeadless : public IGraphics
{
public:
    IGraphicsHeadless(IPlugBase* plug, int width, int height, void* resourceModule = nullptr);
    ~IGraphicsHeadless() override;

    // Window slots.
    bool PresentArea(const IRect& rect) override;
    void Resize(int width, int height) override;
    bool IsWindowOpen() override { return mOpen; }
    IPopupMenu* OpenPopupMenu(IPopupMenu* menu, const IRect& rect) override;
    void OpenTextEntry(IControl* control, const ITextStyle& style, const IRect& rect, const char* text,
                       IParamSpec* param) override;
    void* OpenEditorWindow(void* parent) override;
    void CloseEditorWindow() override;
    void* NativeWindow() override { return mOpen ? this : nullptr; }
    void HideCursor() override;
    void RestoreCursor() override;
    std::unique_ptr<RMemBitmap> LoadBitmapResource(int id, const char* name) override;
    void CancelTextEntry() override;
    bool HasNativeWindows() const override { return false; }

    // The window's timer tick: finishes a text entry, or draws what is dirty.
    void Tick();
    // Draws the whole editor, as a window that was just uncovered.
    void RedrawAll();

    // Scripts. A menu choice is a path of item texts joined by "/" ("Size/Huge"); an empty
    // string dismisses the menu. A typed text is filtered like the text field filters keys and
    // committed with Enter at the next tick; without a script the entry stays open.
    void QueueMenuChoice(const std::string& path) { mMenuChoices.push_back(path); }
    void QueueTypedText(const std::string& text) { mTypedTexts.push_back(text); }
    // Text-field events a user would cause while an entry is open.
    void TypeIntoEntry(const std::string& text);
    void PressEnter() { mEntry.Enter(); }
    void PressEscape() { mEntry.Escape(); }
    void FocusEntry() { mEntry.FocusGained(); }
    void ClickEditorDuringEntry() { mEntry.EditorButtonDown(); }

    // What a window would have shown.
    struct MenuRecord
    {
        IRect rect;
        std::vector<std::string> texts; // every item, submenus flattened depth first as "A/B"
        std::vector<int> flags;
        std::string chosen;             // path of the chosen item, "" when none
    };
    struct EntryRecord
    {
        IRect rect;
        std::string initialText;
        int limit = 0;
        std::string committed; // the text handed back on commit
        bool finished = false, cancelled = false;
    };
    const std::vector<IRect>& Presented() const { return mPresented; }
    void ClearPresented() { mPresented.clear(); }
    const std::vector<MenuRecord>& Menus() const { return mMenus; }
    const std::vector<EntryRecord>& Entries() const { return mEntries; }
    bool TextEntryOpen() const { return mEntry.open; }
    bool CursorHidden() const { return mCursorHidden; }
    int CursorHideCount() const { return mHideCount; }
    int CursorRestoreCount() const { return mRestoreCount; }
    void* Parent() const { return mParent; }

private:
    void FinishEntry(bool commit);

    void* mResourceModule;
    void* mParent = nullptr;
    bool mOpen = false;
    int mHideCount = 0;
    int mRestoreCount = 0;
    std::vector<IRect> mPresented;
    std::vector<MenuRecord> mMenus;
    std::vector<EntryRecord> mEntries;
    std::deque<std::string> mMenuChoices;
    std::deque<std::string> mTypedTexts;

    PlatformLogic::TextEntryMachine mEntry;
    IControl* mEntryControl = nullptr;
    IParamSpec* mEntryParam = nullptr;
    std::string mEntryText;
};
