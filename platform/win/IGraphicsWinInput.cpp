// SPDX-License-Identifier: GPL-3.0-or-later
// Native popup menus and the one-line text entry of the editor window.
#include "IGraphicsWin.h"

#include "IParamSpec.h"
#include "IPopupMenu.h"

#include <map>
#include <utility>

// Turns an IPopupMenu and its submenus into a Win32 popup menu by recursion. Each plain item's
// command id is its index in ids, the list numbered for the whole tree. Menus nested more than
// sixteen levels below the top return null, so the recursion always ends.
HMENU IGraphicsWin::BuildMenu(IPopupMenu* menu, const std::vector<PlatformLogic::MenuCommand>& ids, int depth)
{
    if (!menu || depth > 16)
        return nullptr;
    HMENU h = CreatePopupMenu();
    if (!h)
        return nullptr;
    for (int i = 0; i < menu->NItems(); ++i)
    {
        const IPopupMenuItem* item = menu->Item(i);
        if (item->IsSeparator())
        {
            // A separator carries no command, so it is appended with id 0.
            AppendMenuA(h, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // The display text is fetched before the submenu check because both branches label their
        // entry with it.
        const std::string text = menu->DisplayText(i);
        // A submenu entry is added with the submenu's handle as its id, so it has no command of
        // its own.
        if (item->Submenu())
        {
            // A submenu that cannot be built is left out.
            if (HMENU sub = BuildMenu(item->Submenu(), ids, depth + 1))
                AppendMenuA(h, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            continue;
        }
        // The search keeps the last pair that matches this menu and index. An item not in ids
        // keeps id 0, which is also the id of the first numbered command. For that reason the
        // choice is read from WM_COMMAND, not from TrackPopupMenu's return value.
        UINT id = 0;
        for (size_t k = 0; k < ids.size(); ++k)
            if (ids[k].menu == menu && ids[k].item == i)
                id = (UINT) k;
        UINT flags = MF_STRING;
        if (item->Flags() & kMenuDisabled)
            flags |= MF_GRAYED;
        // A title is drawn normally but cannot be chosen, while a disabled item is also greyed.
        if (item->Flags() & kMenuTitle)
            flags |= MF_DISABLED;
        if (item->Flags() & kMenuChecked)
            flags |= MF_CHECKED;
        AppendMenuA(h, flags, id, text.c_str());
    }
    return h;
}

IPopupMenu* IGraphicsWin::OpenPopupMenu(IPopupMenu* menu, const IRect& rect)
{
    // Capture is released first, so a drag still in progress does not keep the mouse while the
    // menu is open.
    ReleaseCapture();
    if (!mWnd || !menu)
        return nullptr;
    const std::vector<PlatformLogic::MenuCommand> ids = PlatformLogic::NumberMenuCommands(menu);
    HMENU h = BuildMenu(menu, ids, 0);
    if (!h)
        return nullptr;
    // The menu opens at the bottom-left corner of rect, which is turned into screen coordinates as
    // TrackPopupMenu needs.
    POINT p = {rect.L, rect.B};
    ClientToScreen(mWnd, &p);
    IPopupMenu* chosen = nullptr;
    // The choice comes as a command message, so that the item with id 0 can be chosen too. It is
    // either still queued when tracking returns or was dispatched to this window meanwhile.
    mTrackingMenu = true;
    mMenuCommand = -1;
    // Without TPM_RETURNCMD, a chosen item is sent to mWnd as WM_COMMAND. The call blocks until
    // the menu closes.
    TrackPopupMenu(h, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, p.x, p.y, 0, mWnd, nullptr);
    MSG msg;
    // If the command was not handled while tracking, it is still queued. It is removed here so it
    // is not dispatched later. An lParam of 0 marks a menu command rather than a control's
    // notification.
    if (mMenuCommand < 0 && PeekMessageA(&msg, mWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) && msg.lParam == 0)
        mMenuCommand = LOWORD(msg.wParam);
    mTrackingMenu = false;
    if (mMenuCommand >= 0)
        chosen = PlatformLogic::ChooseMenuCommand(ids, mMenuCommand);
    // DestroyMenu also frees the submenus attached to h. The whole editor is then repainted where
    // the menu covered it.
    DestroyMenu(h);
    InvalidateRect(mWnd, nullptr, FALSE);
    return chosen;
}

void IGraphicsWin::OpenTextEntry(IControl* control, const ITextStyle& style, const IRect& rect, const char* text,
                                 IParamSpec* param)
{
    // Only one entry can be open at a time, and it needs an open editor window.
    if (!control || mEditWnd || !mWnd)
        return;
    // Any alignment other than left or right is centred.
    const DWORD align = style.align == ITextStyle::kLeft ? ES_LEFT : style.align == ITextStyle::kRight ? ES_RIGHT : ES_CENTER;
    // The field is a child of the editor at rect's position, one pixel wider and taller than
    // rect's W() and H(). It gets the kTextEntryId child id.
    mEditWnd = CreateWindowExA(0, "EDIT", text ? text : "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | align,
                               rect.L, rect.T, rect.W() + 1, rect.H() + 1, mWnd,
                               reinterpret_cast<HMENU>((INT_PTR) kTextEntryId), mResourceModule, nullptr);
    if (!mEditWnd)
        return;
    // Font height is style.size. Weight is bold or 0, the default. Italic follows the style. A
    // failed font only leaves the field's own font in place.
    mEditFont = CreateFontA(style.size, 0, 0, 0, style.style == ITextStyle::kBold ? FW_BOLD : 0,
                            style.style == ITextStyle::kItalic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, style.face);
    SendMessageA(mEditWnd, EM_LIMITTEXT, (WPARAM) control->TextEntryLimit(), 0);
    if (mEditFont)
        SendMessageA(mEditWnd, WM_SETFONT, reinterpret_cast<WPARAM>(mEditFont), 0);
    // Selecting all of the initial text means the first key typed replaces it.
    SendMessageA(mEditWnd, EM_SETSEL, 0, -1);
    // The state is stored before subclassing, so EditProc already finds a complete entry when it
    // first runs.
    mEditControl = control;
    mEditParam = param;
    mEntry.Open();
    // EditProc finds this object through GWLP_USERDATA. The replaced procedure is kept to forward
    // messages and to be restored in EndTextEntry.
    SetWindowLongPtrA(mEditWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    mDefEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(mEditWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    // Focus arrives through EditProc as WM_SETFOCUS, which tells mEntry that focus was gained.
    SetFocus(mEditWnd);
}

LRESULT CALLBACK IGraphicsWin::EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A window without user data, or one that is no longer the open entry, gets default handling
    // instead of the entry's logic.
    auto* self = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (!self || self->mEditWnd != hWnd)
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    return self->HandleEditMessage(hWnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleEditMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    // Focus changes are reported to mEntry and then still passed to the original procedure.
    case WM_SETFOCUS:
        mEntry.FocusGained();
        break;
    case WM_KILLFOCUS:
        mEntry.FocusLost();
        break;
    // Return and Escape go to the entry's state machine and never reach the edit control.
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            mEntry.Enter();
            return 0;
        }
        if (wParam == VK_ESCAPE)
        {
            mEntry.Escape();
            return 0;
        }
        break;
    case WM_CHAR:
        // Enter and Escape were taken as keys; a multi-line field would insert them.
        if (wParam == '\r' || wParam == '\n' || wParam == 27)
            return 0;
        // Characters the parameter's filter rejects are dropped before the edit control sees them.
        if (!PlatformLogic::TextEntryAccepts(mEditParam, (unsigned) wParam))
            return 0;
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            mEntry.Enter();
            return 0;
        }
        break;
    // With no parameter, Return asks for all keys, so dialog handling around the field does not
    // consume Enter. With a parameter, the original procedure's code is used.
    case WM_GETDLGCODE:
        if (!mEditParam)
        {
            LRESULT code = CallWindowProcA(mDefEditProc, hWnd, msg, wParam, lParam);
            const MSG* m = reinterpret_cast<const MSG*>(lParam);
            if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        break;
    default:
        break;
    }
    return CallWindowProcA(mDefEditProc, hWnd, msg, wParam, lParam);
}

void IGraphicsWin::EndTextEntry(bool commit)
{
    if (!mEditWnd)
        return;
    // Text beyond 31 characters is cut by the 32-byte buffer.
    char text[32] = {};
    if (commit)
        GetWindowTextA(mEditWnd, text, (int) sizeof text);
    // The members are cleared first, so a second EndTextEntry returns early and a new entry may
    // open.
    IControl* control = mEditControl;
    IParamSpec* param = mEditParam;
    HWND edit = mEditWnd;
    mEditWnd = nullptr;
    mEditControl = nullptr;
    mEditParam = nullptr;
    mEntry.Close();
    // The original procedure is restored before destruction, so EditProc gets no messages while
    // the window is destroyed.
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mDefEditProc));
    mDefEditProc = nullptr;
    DestroyWindow(edit);
    if (mEditFont)
    {
        // The font is deleted only after the window that used it is gone.
        DeleteObject(mEditFont);
        mEditFont = nullptr;
    }
    // Last: the new value may rebuild the editor.
    if (commit)
        CommitTextEntry(control, param, text);
}

void IGraphicsWin::CancelTextEntry()
{
    // Cancelling ends the entry without committing the text.
    EndTextEntry(false);
}
