// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the effect's editor operations that the frequency display calls (the lookup of a
// control by parameter and the options menu), until the effect has its own editor: a menu with
// just "Sort Peak Bands", shown and acted on as the real one is.
#include "IGraphics.h"
#include "IPopupMenu.h"
#include "Parvel.h"

IGraphics* Parvel::Graphics() const
{
    return static_cast<IGraphics*>(GetGUI());
}

IControl* Parvel::FindControlForParam(int paramIdx) const
{
    IGraphics* g = Graphics();
    if (!g || paramIdx < 0 || paramIdx >= ParamCount())
        return nullptr;
    for (int i = 0; i < g->NControls(); ++i)
        if (g->GetControl(i)->ParamIdx() == paramIdx)
            return g->GetControl(i);
    return nullptr;
}

IPopupMenu* Parvel::BuildMainMenu()
{
    auto* menu = new IPopupMenu;
    menu->AddItem("Sort Peak Bands", kMenuNoFlags, [this] { SortPeakBands(); });
    return menu;
}

void Parvel::ShowPopupMenu(IPopupMenu* menu, IGraphics* g, const IRect& rect)
{
    IPopupMenuTree tree(menu);
    if (!g || !menu)
        return;
    IPopupMenu* chosen = g->OpenPopupMenu(menu, rect);
    IPopupMenuItem* item = chosen ? chosen->ChosenItem() : nullptr;
    if (item && item->Action())
        item->Action()();
}
