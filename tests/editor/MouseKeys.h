// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse keys of a left or right press, as the editor tests send them.
#pragma once

#include "IGraphicsTypes.h"

inline IMouseKeys LeftButton(bool shift = false)
{
    IMouseKeys k;
    k.L = true;
    k.S = shift;
    return k;
}

inline IMouseKeys RightButton()
{
    IMouseKeys k;
    k.R = true;
    return k;
}
