// SPDX-License-Identifier: GPL-3.0-or-later
// What a platform layer does with its input that needs no window system: wheel notches, key
// mapping, mouse keys, the text field's character filter and its states, and the command ids of
// popup menus. The Windows window and the headless layer both call these, so the tests cover
// them on any platform.
#pragma once

#include "IGraphicsTypes.h"

#include <string>
#include <vector>

class IParamSpec;
class IPopupMenu;

namespace PlatformLogic
{
// Wheel notches from a wheel delta (120 per notch), truncated toward zero.
int WheelNotches(int delta);

// The key code of a Windows virtual-key code (space, arrows, 0..9, A..Z), or KEY_NONE.
int KeyCodeFromVirtualKey(int vk);

// Mouse keys from a mouse message's key flags (MK_LBUTTON 1, MK_RBUTTON 2, MK_SHIFT 4,
// MK_CONTROL 8) and the Alt key's state.
IMouseKeys MouseKeysFromFlags(unsigned flags, bool alt);

// Whether the text field lets character ch through for param. Without a parameter, and for a
// backspace, everything passes. Switches and counts take digits and signs; continuous values a
// decimal point as well; a parameter read by a text parser (a frequency in kilo mode) also the
// kilo sign and a decimal comma.
bool TextEntryAccepts(const IParamSpec* param, unsigned ch);

// The states of the one-line text entry, and what the window's events do to them.
struct TextEntryMachine
{
    enum State
    {
        kOpen = 0,
        kFocused = 1,   // the field received the focus
        kRedrawn = 2,   // the editor has just been redrawn around the field
        kCancel = 3,    // cancel requested
        kCommit = 4,    // commit requested
    };
    enum class Tick
    {
        Draw,   // no entry, or an open one: look for dirty controls
        Skip,   // the tick ends without drawing
        Finish, // finish the entry (commit or cancel), then the tick ends
    };

    bool open = false;
    int state = kOpen;

    void Open() { open = true, state = kOpen; }
    void Close() { open = false, state = kOpen; }
    void FocusGained() { state = kFocused; }
    void FocusLost() { state = kCommit; }
    void Enter() { state = kCommit; }
    void Escape() { state = kCancel; }
    // A button pressed in the editor window while the field is open: while the field has just
    // taken the focus this cancels (a right click on it), otherwise it commits.
    void EditorButtonDown() { state = state == kFocused ? kCancel : kCommit; }
    void Wheel() { state = kCancel; }
    // What the timer tick does; moves the focused and redrawn states back to open.
    Tick OnTick();
    // After a tick that drew the editor while the field is open.
    void Redrawn() { state = kRedrawn; }
};

// The window timer's tick, the same on every platform: a text entry asked to end is finished
// (finish(commit)) and the tick ends; an entry that just took the focus or was just drawn around
// skips one tick; otherwise, when controls are dirty, draw(area) shows their area, and an open
// entry is marked as drawn around.
template <typename Graphics, typename Finish, typename Draw>
void TimerTick(Graphics& g, TextEntryMachine& entry, Finish&& finish, Draw&& draw)
{
    switch (entry.OnTick())
    {
    case TextEntryMachine::Tick::Finish:
        finish(entry.state == TextEntryMachine::kCommit);
        return;
    case TextEntryMachine::Tick::Skip:
        return;
    case TextEntryMachine::Tick::Draw:
        break;
    }
    IRect area;
    if (!g.CollectDirtyArea(area))
        return;
    draw(area);
    if (entry.open)
        entry.Redrawn();
}

// One command id of a native popup menu: the menu and the position of the item it chooses.
struct MenuCommand
{
    IPopupMenu* menu = nullptr;
    int item = -1;
};

// Command ids over the whole tree: the top menu's items take 0 .. n-1; each submenu, when its
// item is reached, takes the next free block for its own items, depth first. The result is
// indexed by command id.
std::vector<MenuCommand> NumberMenuCommands(IPopupMenu* top);

// The menu holding the item that command id chooses, with its chosen index set; null when the id
// is outside the table or names an item that cannot be chosen (disabled, title, separator,
// submenu entry).
IPopupMenu* ChooseMenuCommand(const std::vector<MenuCommand>& commands, int id);

// The command id of the item reached by path: item texts joined by "/" through submenus
// ("Size/Huge", "Frequency View/+/- 12 dB"); -1 when there is none.
int FindMenuCommand(IPopupMenu* top, const std::string& path);
} // namespace PlatformLogic
