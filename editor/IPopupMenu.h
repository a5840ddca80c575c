// SPDX-License-Identifier: GPL-3.0-or-later
// Popup menu records: built for each opening by the effect's option menus and by value prompts,
// shown by the platform as a native menu, released after the chosen action has run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum MenuItemFlags : int
{
    kMenuNoFlags = 0,
    kMenuDisabled = 1,  // greyed, cannot be chosen
    kMenuTitle = 2,     // cannot be chosen, not greyed
    kMenuChecked = 4,   // check mark
    kMenuSeparator = 8, // a separator line; the text is ignored
};

class IPopupMenu;

class IPopupMenuItem
{
public:
    IPopupMenuItem(const char* text, int flags, std::function<void()> action = {});
    IPopupMenuItem(const char* text, IPopupMenu* submenu);

    const std::string& Text() const { return mText; }
    IPopupMenu* Submenu() const { return mSubmenu; }
    int Flags() const { return mFlags; }
    bool IsSeparator() const { return (mFlags & kMenuSeparator) != 0; }
    bool Enabled() const { return (mFlags & (kMenuDisabled | kMenuTitle | kMenuSeparator)) == 0; }
    bool Checked() const { return (mFlags & kMenuChecked) != 0; }
    const std::function<void()>& Action() const { return mAction; }

private:
    std::string mText;
    IPopupMenu* mSubmenu = nullptr; // not owned: the tree's owner releases every menu of it
    int mFlags = 0;
    std::function<void()> mAction;
};

class IPopupMenu
{
public:
    enum PrefixStyle
    {
        kNoPrefix = 0,
        kPrefix1 = 1, // "%1d: %s"
        kPrefix2 = 2, // "%02d: %s"
        kPrefix3 = 3, // "%03d: %s"
    };

    IPopupMenu() = default;
    IPopupMenu(const IPopupMenu&) = delete;
    IPopupMenu& operator=(const IPopupMenu&) = delete;

    IPopupMenuItem* AddItem(const char* text, int flags = kMenuNoFlags, std::function<void()> action = {});
    IPopupMenuItem* AddSubmenu(const char* text, IPopupMenu* submenu);
    IPopupMenuItem* AddSeparator();

    int NItems() const { return (int) mItems.size(); }
    IPopupMenuItem* Item(int idx) const;
    int PrefixStyle() const { return mPrefix; }
    void SetPrefixStyle(int style) { mPrefix = style; }
    int ChosenIdx() const { return mChosen; }
    void SetChosenIdx(int idx) { mChosen = idx; }
    IPopupMenuItem* ChosenItem() const { return Item(mChosen); }

    // The text a native menu shows for item idx: its text, or with the prefix style its 1-based
    // position (separators counted) in front.
    std::string DisplayText(int idx) const;

private:
    int mPrefix = kNoPrefix;
    int mChosen = -1;
    std::vector<std::unique_ptr<IPopupMenuItem>> mItems;
};

// Owns a whole menu tree: the top menu and every submenu reachable from it.
class IPopupMenuTree
{
public:
    // Takes ownership of top and of every submenu reachable from it when the tree is released,
    // including submenus added after the tree was made.
    explicit IPopupMenuTree(IPopupMenu* top) : mTop(top) {}
    ~IPopupMenuTree();
    IPopupMenuTree(const IPopupMenuTree&) = delete;
    IPopupMenuTree& operator=(const IPopupMenuTree&) = delete;

    IPopupMenu* Top() const { return mTop; }

private:
    IPopupMenu* mTop;
};
