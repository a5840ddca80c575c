// SPDX-License-Identifier: GPL-3.0-or-later
// Switches: each click moves one frame on and wraps after the last.
#include "IControls.h"

#include "IGraphics.h"

ISwitchControl::ISwitchControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmapRef& bitmap, int blendMethod)
    : IBitmapControl(plug, x, y, paramIdx, bitmap, blendMethod)
{
}

void ISwitchControl::MouseDown(int, int, const IMouseKeys&)
{
    double v = Value();
    v += mBitmap.N > 1 ? 1.0 / (mBitmap.N - 1) : 1.0;
    // The margin absorbs the rounding of N - 1 added steps.
    if (v > 1.001)
        v = 0.0;
    SetValue(v);
    MarkDirty(true);
}

// The window reports the second click of a double click as a double click; it is still a click.
void ISwitchControl::MouseDoubleClick(int x, int y, const IMouseKeys& keys)
{
    MouseDown(x, y, keys);
}

bool ISwitchReversedControl::Draw(IGraphics& g)
{
    const int frame = FrameFor(mBitmap.N, Value(), true);
    g.BlitBitmapFrame(mBitmap, mRect, frame + 1, &mBlend);
    return true;
}
