// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformLogic.h"

#include "IParamSpec.h"
#include "IPopupMenu.h"

// Integer division truncates toward zero: 240 gives 2, -360 gives -3, and a partial 100 gives 0.
// Partial deltas are dropped, not accumulated.
int PlatformLogic::WheelNotches(int delta)
{
    return delta / 120;
}

// Space and the four arrows map one by one. Digit and letter codes equal their ASCII characters,
// so '7' gives KEY_DIGIT_0 + 7 and 'C' gives KEY_ALPHA_A + 2.
int PlatformLogic::KeyCodeFromVirtualKey(int vk)
{
    if (vk == 0x20)
        return KEY_SPACE;
    switch (vk)
    {
    case 0x26:
        return KEY_UPARROW;
    case 0x28:
        return KEY_DOWNARROW;
    case 0x25:
        return KEY_LEFTARROW;
    case 0x27:
        return KEY_RIGHTARROW;
    default:
        break;
    }
    if (vk >= '0' && vk <= '9')
        return KEY_DIGIT_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z')
        return KEY_ALPHA_A + (vk - 'A');
    return KEY_NONE;
}

// Each flag bit sets one key, so flags 0x5 give L and S pressed.
IMouseKeys PlatformLogic::MouseKeysFromFlags(unsigned flags, bool alt)
{
    IMouseKeys k;
    k.L = (flags & 0x1) != 0;
    k.R = (flags & 0x2) != 0;
    k.S = (flags & 0x4) != 0;
    k.C = (flags & 0x8) != 0;
    k.A = alt;
    return k;
}

bool PlatformLogic::TextEntryAccepts(const IParamSpec* param, unsigned ch)
{
    // Digits and signs pass before the parameter's kind is looked at, so any parameter accepts
    // "-1". A '.' needs a Double parameter or a text parser.
    if (!param || ch == '\b')
        return true;
    if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-')
        return true;
    const bool textParsed = static_cast<bool>(param->textParser);
    if (ch == '.')
        return param->Kind() == ParamKind::Double || textParsed;
    if (ch == 'k' || ch == 'K' || ch == ',')
        return textParsed;
    return false;
}

// A focused or redrawn state is set back to open and this tick is skipped, so drawing resumes on
// the next tick. Commit and cancel states are left in place for the caller to read.
PlatformLogic::TextEntryMachine::Tick PlatformLogic::TextEntryMachine::OnTick()
{
    if (!open || state == kOpen)
        return Tick::Draw;
    if (state == kCancel || state == kCommit)
        return Tick::Finish;
    state = kOpen;
    return Tick::Skip;
}

namespace
{
// Fills table from base with menu's items, then gives each submenu the next free block by growing
// table before recursing. A submenu's own submenus therefore take their blocks before its next
// sibling does. With three top items and a two-item submenu under item 0 that itself holds a
// one-item submenu, ids are 0-2 for the top, 3-4 for the submenu and 5 for the nested one.
void Number(IPopupMenu* menu, std::vector<PlatformLogic::MenuCommand>& table, int base, int depth)
{
    // A menu that contains itself would recurse for ever; no menu of ours nests that deep.
    if (depth > 16)
        return;
    const int n = menu->NItems();
    for (int i = 0; i < n; ++i)
        table[(size_t) (base + i)] = {menu, i};
    for (int i = 0; i < n; ++i)
        if (IPopupMenu* sub = menu->Item(i)->Submenu())
        {
            const int subBase = (int) table.size();
            table.resize(table.size() + (size_t) sub->NItems());
            Number(sub, table, subBase, depth + 1);
        }
}
} // namespace

std::vector<PlatformLogic::MenuCommand> PlatformLogic::NumberMenuCommands(IPopupMenu* top)
{
    std::vector<MenuCommand> table;
    if (!top)
        return table;
    table.resize((size_t) top->NItems());
    Number(top, table, 0, 0);
    return table;
}

// The chosen index is set on the menu that holds the item, which may be a submenu, and that menu
// is returned for the caller to read.
IPopupMenu* PlatformLogic::ChooseMenuCommand(const std::vector<MenuCommand>& commands, int id)
{
    if (id < 0 || id >= (int) commands.size())
        return nullptr;
    const MenuCommand& c = commands[(size_t) id];
    const IPopupMenuItem* item = c.menu ? c.menu->Item(c.item) : nullptr;
    if (!item || !item->Enabled() || item->Submenu())
        return nullptr;
    c.menu->SetChosenIdx(c.item);
    return c.menu;
}

namespace
{
// The item of menu that path reaches: an item whose text is the whole path, or a submenu entry
// whose text and a "/" begin it and whose submenu holds the rest. Texts may hold "/" themselves
// ("+/- 12 dB"), so every split is tried.
bool FindPath(IPopupMenu* menu, const std::string& path, int depth, IPopupMenu*& found, int& item)
{
    if (!menu || depth > 16)
        return false;
    for (int i = 0; i < menu->NItems(); ++i)
    {
        const IPopupMenuItem* it = menu->Item(i);
        if (it->IsSeparator())
            continue;
        const std::string& text = it->Text();
        if (path == text)
        {
            found = menu;
            item = i;
            return true;
        }
        // For "Frequency View/+/- 12 dB", the submenu entry "Frequency View" matches with the "/"
        // after it, and the rest, "+/- 12 dB", is then matched whole against the submenu's items.
        if (it->Submenu() && path.size() > text.size() && path.compare(0, text.size(), text) == 0 &&
            path[text.size()] == '/' && FindPath(it->Submenu(), path.substr(text.size() + 1), depth + 1, found, item))
            return true;
    }
    return false;
}
} // namespace

// The whole tree is renumbered to turn the found menu and item into an id. This matches the
// caller's table because both come from NumberMenuCommands on the same tree.
int PlatformLogic::FindMenuCommand(IPopupMenu* top, const std::string& path)
{
    IPopupMenu* menu = nullptr;
    int item = -1;
    if (!FindPath(top, path, 0, menu, item))
        return -1;
    const std::vector<MenuCommand> commands = NumberMenuCommands(top);
    for (size_t id = 0; id < commands.size(); ++id)
        if (commands[id].menu == menu && commands[id].item == item)
            return (int) id;
    return -1;
}
