// SPDX-License-Identifier: GPL-3.0-or-later
#include "IPopupMenu.h"

#include <algorithm>
#include <cstdio>

// A null text is kept as an empty string, and the action is moved in, so an item made without one
// has an empty Action that ShowPopupMenu skips.
IPopupMenuItem::IPopupMenuItem(const char* text, int flags, std::function<void()> action)
    : mText(text ? text : ""), mFlags(flags), mAction(std::move(action))
{
}

IPopupMenuItem::IPopupMenuItem(const char* text, IPopupMenu* submenu) : mText(text ? text : ""), mSubmenu(submenu) {}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int flags, std::function<void()> action)
{
    // Items are held through unique_ptr, so the returned pointer stays valid when later items make
    // the vector grow, for as long as the menu lives.
    mItems.push_back(std::make_unique<IPopupMenuItem>(text, flags, std::move(action)));
    return mItems.back().get();
}

IPopupMenuItem* IPopupMenu::AddSubmenu(const char* text, IPopupMenu* submenu)
{
    mItems.push_back(std::make_unique<IPopupMenuItem>(text, submenu));
    return mItems.back().get();
}

IPopupMenuItem* IPopupMenu::AddSeparator()
{
    // A separator is an ordinary item with no action, so it takes an index and counts in the
    // prefix numbering of DisplayText.
    return AddItem("", kMenuSeparator);
}

IPopupMenuItem* IPopupMenu::Item(int idx) const
{
    // Out of range gives null, so the unchosen index -1 makes ChosenItem null.
    return idx >= 0 && idx < NItems() ? mItems[(size_t) idx].get() : nullptr;
}

std::string IPopupMenu::DisplayText(int idx) const
{
    const IPopupMenuItem* item = Item(idx);
    if (!item)
        return {};
    // The range check below keeps the null first entry from being used. With kPrefix2 and idx 4
    // the buffer holds "05: ", since the %s gets an empty string, and the item's text is appended
    // after it.
    static const char* const kFormats[] = {nullptr, "%1d: %s", "%02d: %s", "%03d: %s"};
    if (mPrefix < kPrefix1 || mPrefix > kPrefix3)
        return item->Text();
    char buf[16];
    std::snprintf(buf, sizeof buf, kFormats[mPrefix], idx + 1, "");
    return std::string(buf) + item->Text();
}

IPopupMenuTree::~IPopupMenuTree()
{
    // Collected now rather than when the tree was made, so that menus built top-down are owned
    // too. Breadth-first; a menu reachable twice is deleted once.
    std::vector<IPopupMenu*> all;
    if (mTop)
        all.push_back(mTop);
    // Indexed rather than iterated, because push_back inside the loop may reallocate the vector.
    for (size_t i = 0; i < all.size(); ++i)
        for (int k = 0; k < all[i]->NItems(); ++k)
            if (IPopupMenu* sub = all[i]->Item(k)->Submenu())
                if (std::find(all.begin(), all.end(), sub) == all.end())
                    all.push_back(sub);
    for (IPopupMenu* m : all)
        delete m;
}
