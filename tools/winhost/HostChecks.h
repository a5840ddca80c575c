// SPDX-License-Identifier: GPL-3.0-or-later
// The checks parvel-editor-host prints, and the timer that chooses an item of the editor's native
// popup menu the way a user would while the menu is open.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// Prints "ok" or "FAIL" and the check; failures are counted.
void Check(bool ok, const std::string& what);
int Failures();

// What the menu timer saw of the open main menu, and the command it chose.
struct MenuProbe
{
    bool opened = false;
    int topItems = 0;
    std::string sizeItem;
    bool tinyChecked = false;
    UINT hugeId = 0xFFFF;
};

// Arms a timer that, once the editor's main menu is open, reads it, closes it and sends editor
// the command of "Size" / "Huge", as the user's choice arrives.
void ChooseHugeFromMainMenu(HWND editor);
const MenuProbe& LastMenuProbe();
