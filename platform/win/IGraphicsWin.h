// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics core in a Windows child window inside the host's window: the window procedure
// turns messages into the core's dispatch calls, a 40 ms timer drives the redraws, painting
// copies the drawing surface, and native popup menus and a one-line EDIT field carry menus and
// typed values. Everything here runs on the thread that owns the window, the host's
// user-interface thread. What needs no Windows API (key mapping, notches, the character filter,
// the entry's states, menu command ids) is in PlatformLogic.
#pragma once

#include "IGraphics.h"
#include "PlatformLogic.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class IGraphicsWin : public IGraphics
{
public:
    static constexpr const char* kWindowClass = "IPlugWndClass";
    static constexpr UINT_PTR kTimerId = 2;
    static constexpr int kTextEntryId = 99;

    IGraphicsWin(IPlugBase* plug, int width, int height, void* resourceModule);
    // Closes the window, then the core goes.
    ~IGraphicsWin() override;

    bool PresentArea(const IRect& rect) override;
    // Nothing when the size stays. Otherwise the core's resize, then the window grows by the
    // difference, and for a VST2 host its frame windows too; the whole editor is invalidated.
    void Resize(int width, int height) override;
    bool IsWindowOpen() override { return mWnd != nullptr; }
    IPopupMenu* OpenPopupMenu(IPopupMenu* menu, const IRect& rect) override;
    void OpenTextEntry(IControl* control, const ITextStyle& style, const IRect& rect, const char* text,
                       IParamSpec* param) override;
    void* OpenEditorWindow(void* parent) override;
    void CloseEditorWindow() override;
    void* NativeWindow() override { return mWnd; }
    void HideCursor() override;
    void RestoreCursor() override;
    std::unique_ptr<RMemBitmap> LoadBitmapResource(int id, const char* name) override;
    void CancelTextEntry() override;
    bool HasNativeWindows() const override { return true; }

    // The open text field, or null.
    HWND TextEntryWindow() const { return mEditWnd; }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEditMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnTimer();
    void Paint();
    // Ends the open text entry; with commit the typed text goes to its control.
    void EndTextEntry(bool commit);
    HMENU BuildMenu(IPopupMenu* menu, const std::vector<PlatformLogic::MenuCommand>& ids, int depth);

    HINSTANCE mResourceModule;
    HWND mWnd = nullptr;
    HWND mParent = nullptr;
    HWND mEditWnd = nullptr;
    IControl* mEditControl = nullptr;
    IParamSpec* mEditParam = nullptr;
    WNDPROC mDefEditProc = nullptr;
    HFONT mEditFont = nullptr;
    PlatformLogic::TextEntryMachine mEntry;
    // Set while this window releases the mouse itself, so that the capture-change message that
    // follows is not taken for a lost capture.
    bool mReleasingCapture = false;
    // While a popup menu is tracked: the command of the chosen item, which the menu's own
    // message loop may already have dispatched to this window before tracking returns.
    bool mTrackingMenu = false;
    int mMenuCommand = -1;
    int mLastX = 0, mLastY = 0;
};
