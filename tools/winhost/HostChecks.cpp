// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostChecks.h"

#include <cstdio>

namespace
{
int gFailures = 0;
MenuProbe gProbe;
HWND gEditor = nullptr;

// The popup menu window of this thread; another program's menu may be open on the same desktop.
HWND OwnMenuWindow()
{
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() && IsWindowVisible(w))
            return w;
    return nullptr;
}

void CALLBACK ChooseHuge(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND menuWnd = OwnMenuWindow();
    HMENU top = menuWnd ? reinterpret_cast<HMENU>(SendMessageA(menuWnd, MN_GETHMENU, 0, 0)) : nullptr;
    if (top)
    {
        gProbe.opened = true;
        gProbe.topItems = GetMenuItemCount(top);
        char text[64] = {};
        GetMenuStringA(top, 3, text, sizeof text, MF_BYPOSITION);
        gProbe.sizeItem = text;
        if (HMENU size = GetSubMenu(top, 3))
        {
            gProbe.tinyChecked = (GetMenuState(size, 2, MF_BYPOSITION) & MF_CHECKED) != 0;
            gProbe.hugeId = GetMenuItemID(size, 4);
        }
    }
    // The menu closes and the command of the item arrives in the editor's queue.
    EndMenu();
    if (gProbe.hugeId != 0xFFFF)
        PostMessageA(gEditor, WM_COMMAND, gProbe.hugeId, 0);
}
} // namespace

void Check(bool ok, const std::string& what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok)
        ++gFailures;
}

int Failures()
{
    return gFailures;
}

void ChooseHugeFromMainMenu(HWND editor)
{
    gProbe = MenuProbe();
    gEditor = editor;
    SetTimer(nullptr, 0, 300, ChooseHuge);
}

const MenuProbe& LastMenuProbe()
{
    return gProbe;
}
