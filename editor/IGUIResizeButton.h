// SPDX-License-Identifier: GPL-3.0-or-later
// The size button: a left click moves the editor to the next size (Tiny, Large, Huge, Tiny …), a
// right click opens the Size menu. Its three frames show the sizes.
#pragma once

#include "IControl.h"

class Parvel;

class IGUIResizeButton : public IControl
{
public:
    IGUIResizeButton(Parvel* effect, const IRect& rect, const IBitmapRef& strip);

    void MouseDown(int x, int y, const IMouseKeys& keys) override;
    bool Draw(IGraphics& g) override;

    // The size a left click moves to from size.
    static int NextSize(int size) { return size == 0 ? 1 : size == 1 ? 2 : 0; }

private:
    Parvel* effect;
    IBitmapRef strip;
};
