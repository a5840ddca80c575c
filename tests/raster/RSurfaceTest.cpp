// SPDX-License-Identifier: GPL-3.0-or-later
// The surface a window copies to the screen. On Windows its pixels are those of a 32-bit
// top-down DIB section, so what the library draws is what GDI copies: checked through GDI itself
// (GetPixel in a memory DC: row 0 on top, red, green and blue in place).
#include "RSurface.h"

#include "RCanvas.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <utility>

TEST(RSurface, StartsTransparentAndGdiSeesWhatIsDrawn)
{
    RSurface surface(7, 5);
    ASSERT_EQ(surface.Width(), 7);
    ASSERT_EQ(surface.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(surface.At(x, y), 0u) << x << "," << y;
    RCanvas canvas(surface);
    canvas.FillRect(0, 0, 7, 5, RPack(255, 10, 20, 30), 1.0f, RBlendMode::Copy);
    canvas.FillRect(6, 0, 1, 1, RPack(255, 200, 100, 50), 1.0f, RBlendMode::Copy);
    canvas.FillRect(0, 4, 1, 1, RPack(255, 1, 2, 3), 1.0f, RBlendMode::Copy);
#if defined(_WIN32)
    ASSERT_NE(surface.NativeHandle(), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(surface.NativeHandle()));
    EXPECT_EQ(GetPixel(dc, 6, 0), RGB(200, 100, 50)) << "top right";
    EXPECT_EQ(GetPixel(dc, 0, 4), RGB(1, 2, 3)) << "bottom left";
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(10, 20, 30));
    SelectObject(dc, old);
    DeleteDC(dc);
#else
    EXPECT_EQ(surface.NativeHandle(), nullptr);
    EXPECT_EQ(surface.At(6, 0), RPack(255, 200, 100, 50));
#endif
}

TEST(RSurface, EmptySizesGiveNoPixelsAndNoHandle)
{
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}, std::pair{-1, -1}})
    {
        RSurface surface(w, h);
        EXPECT_EQ(surface.Width() * surface.Height(), 0) << w << " x " << h;
        EXPECT_EQ(surface.NativeHandle(), nullptr) << w << " x " << h;
        EXPECT_EQ(surface.At(0, 0), 0u);
    }
}
