// SPDX-License-Identifier: GPL-3.0-or-later
#include "IGUIResizeButton.h"

#include "IGraphics.h"
#include "Parvel.h"

IGUIResizeButton::IGUIResizeButton(Parvel* effectIn, const IRect& rect, const IBitmapRef& stripIn)
    : IControl(effectIn, rect, -1, BlendSpec()), effect(effectIn), strip(stripIn)
{
}

void IGUIResizeButton::MouseDown(int x, int y, const IMouseKeys& keys)
{
    // Both branches may delete this button along with every other control: nothing of it is
    // touched afterwards.
    if (keys.L)
        effect->SetEditorSize(NextSize(effect->Options().sizeIndex));
    else if (keys.R)
        effect->ShowPopupMenu(effect->BuildSizeMenu(), GetGUI(), IRect(x, y, x, y));
}

bool IGUIResizeButton::Draw(IGraphics& g)
{
    const int size = effect->Options().sizeIndex;
    const int frame = size == 0 ? 0 : size == 1 ? 1 : 2;
    g.BlitBitmapFrame(strip, mRect, frame + 1, &mBlend);
    return true;
}
