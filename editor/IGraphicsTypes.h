// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's value types: rectangles, colours, text styles, bitmap strips, mouse keys, blends
// and key codes.
#pragma once

#include "RBitmap.h"
#include "RRect.h"

class RFont;

// Pixels: left and top inclusive, right and bottom exclusive. All four 0 is the empty rectangle.
struct IRect
{
    int L = 0, T = 0, R = 0, B = 0;

    constexpr IRect() = default;
    constexpr IRect(int l, int t, int r, int b) : L(l), T(t), R(r), B(b) {}

    constexpr bool Empty() const { return L == 0 && T == 0 && R == 0 && B == 0; }
    constexpr int W() const { return R - L; }
    constexpr int H() const { return B - T; }
    constexpr bool operator==(const IRect& o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
    constexpr bool operator!=(const IRect& o) const { return !(*this == o); }

    // A rectangle that only touches this one at this one's right or bottom edge still meets it,
    // so a control drawn up to the edge of a dirty area is drawn again.
    constexpr bool Meets(const IRect& b) const { return R >= b.L && L < b.R && B >= b.T && T < b.B; }
    constexpr IRect Intersect(const IRect& b) const
    {
        if (Empty() || b.Empty() || !Meets(b))
            return IRect();
        return IRect(L > b.L ? L : b.L, T > b.T ? T : b.T, R < b.R ? R : b.R, B < b.B ? B : b.B);
    }
    constexpr IRect Union(const IRect& b) const
    {
        if (Empty())
            return b;
        if (b.Empty())
            return *this;
        return IRect(L < b.L ? L : b.L, T < b.T ? T : b.T, R > b.R ? R : b.R, B > b.B ? B : b.B);
    }
    constexpr bool Contains(int x, int y) const { return L <= x && x < R && T <= y && y < B; }
    constexpr RRect ToRRect() const { return RRect{L, T, R, B}; }
};

struct IRGBA
{
    int A = 255, R = 0, G = 0, B = 0;

    constexpr IRGBA() = default;
    constexpr IRGBA(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
    constexpr RPixel Packed() const { return RPack(A, R, G, B); }
    constexpr bool operator==(const IRGBA& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
};

struct ITextStyle
{
    enum Style
    {
        kNormal = 0,
        kBold = 1,
        kItalic = 2,
    };
    enum Align
    {
        kLeft = 0,
        kCentre = 1,
        kRight = 2,
    };
    enum Quality
    {
        kQualityDefault = 0,
        kQualityNoAntialias = 1,
        kQualityAntialias = 2,
        kQualityClearType = 3,
    };

    char face[32] = "Verdana";
    int size = 12; // font height in pixels, as the system font height
    IRGBA colour{255, 0, 0, 0};
    IRGBA textEntryBG{255, 255, 255, 255};
    IRGBA textEntryFG{255, 0, 0, 0};
    int style = kNormal;
    int align = kCentre;
    int orientation = 0; // degrees
    int quality = kQualityDefault;
    RFont* cachedFont = nullptr; // owned by the font cache

    ITextStyle() = default;
    ITextStyle(const char* faceName, int sizePx, IRGBA colourIn, int styleIn = kNormal, int alignIn = kCentre);
};

// A strip of frames from the bitmap cache. Frames are stacked top to bottom unless
// framesHorizontal is set.
struct IBitmapRef
{
    RBitmap* bitmap = nullptr; // owned by the bitmap cache
    int W = 0, H = 0;          // of the whole strip
    int N = 1;                 // frame count
    bool framesHorizontal = false;

    int FrameW() const { return framesHorizontal && N > 0 ? W / N : W; }
    int FrameH() const { return !framesHorizontal && N > 0 ? H / N : H; }
};

struct IMouseKeys
{
    bool L = false, R = false, S = false, C = false, A = false;
};

struct BlendSpec
{
    enum Method
    {
        kNone = 0,
        kCopy = 1,
        kAdd = 2,
        kDodge = 3,
    };
    int method = kNone;
    float weight = 1.0f;
};

// Keys the core dispatches: Space, the arrows, digits and letters.
enum KeyCode : int
{
    KEY_NONE = -1,
    KEY_SPACE = 0,
    KEY_UPARROW = 1,
    KEY_DOWNARROW = 2,
    KEY_LEFTARROW = 3,
    KEY_RIGHTARROW = 4,
    KEY_DIGIT_0 = 5,
    KEY_DIGIT_9 = 14,
    KEY_ALPHA_A = 15,
    KEY_ALPHA_Z = 40,
};
