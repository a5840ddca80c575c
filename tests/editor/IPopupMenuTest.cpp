// SPDX-License-Identifier: GPL-3.0-or-later
#include "IPopupMenu.h"

#include <gtest/gtest.h>

#include <memory>

TEST(IPopupMenuTree, ReleasesSubmenusAddedAfterItWasMadeAndAMenuReachedTwiceOnce)
{
    auto token = std::make_shared<int>(0);
    {
        // Built top-down, as the option menus are: the tree exists before its submenus.
        IPopupMenuTree tree(new IPopupMenu);
        auto* sub = new IPopupMenu;
        auto* deeper = new IPopupMenu;
        tree.Top()->AddSubmenu("Size", sub);
        tree.Top()->AddSubmenu("Size again", sub);
        sub->AddItem("Tiny", kMenuNoFlags, [token] {});
        sub->AddSubmenu("More", deeper);
        deeper->AddItem("Huge", kMenuNoFlags, [token] {});
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1) << "every item's action was released with its menu";
}
