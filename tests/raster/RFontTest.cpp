// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawn white on black, checked by the box of its lit pixels against the box it was given
// and its measured size. Faces differ between machines, so positions are checked to a few
// pixels (stated at each check), never glyph shapes.
#include "RFont.h"
#include "RasterTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
// Opaque black background; InkOf reads only the red channel, so white text on it shows as red
// above zero wherever a glyph covers a pixel.
constexpr RPixel kBlack = 0xFF000000;

// The box starts inverted (l at INT_MAX, r at INT_MIN), so any() is false until a lit pixel is
// seen; one lit pixel at x 5 gives l 5 and r 6.
struct Ink
{
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN; // lit pixels, r and b exclusive
    int most = 0;                                           // highest red value
    bool any() const { return r > l; }
};

// Scans every pixel and counts any nonzero red as ink, so partly covered antialiased edges widen
// the box too.
Ink InkOf(const RBitmap& bmp)
{
    Ink ink;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
        {
            const int v = RRed(bmp.At(x, y));
            if (v == 0)
                continue;
            ink.l = std::min(ink.l, x), ink.r = std::max(ink.r, x + 1);
            ink.t = std::min(ink.t, y), ink.b = std::max(ink.b, y + 1);
            ink.most = std::max(ink.most, v);
        }
    return ink;
}

// Returns null when RFont::Create refuses the spec; the colour is set to white so red equals
// coverage.
std::unique_ptr<RFont> MakeFont(int height = 12, int weight = 400, RFontQuality q = RFontQuality::Default,
                                int orientation = 0)
{
    RFontSpec spec;
    spec.height = height;
    spec.weight = weight;
    spec.quality = q;
    spec.orientation = orientation;
    auto font = RFont::Create(spec);
    if (font)
        font->SetColour(0xFFFFFFFF);
    return font;
}

// Thirteen characters, the count the width bounds below are built on.
const char* const kText = "Parvel 1k -24";
} // namespace

TEST(RFont, VerdanaOrItsFallbackMeasuresTheCellHeight)
{
    for (int height : {7, 12, 24})
    {
        auto font = MakeFont(height);
        ASSERT_TRUE(font) << "height " << height;
        int w = 0, h = 0;
        font->Measure(kText, w, h);
#if defined(_WIN32)
        // GDI rounds the scaled ascent and descent each, so the cell may be a pixel off.
        EXPECT_NEAR(h, height, 1);
#else
        EXPECT_EQ(h, height);
#endif
        // Some 13 glyphs of a sans face: between a quarter and a whole cell height each.
        EXPECT_GT(w, 13 * height / 4);
        // At height 12 the width must fall between 39 (13 * 12 / 4) and 156 pixels.
        EXPECT_LT(w, 13 * height);
        int w2 = 0;
        // Only the width is checked for empty text; h is overwritten and ignored.
        font->Measure("", w2, h);
        EXPECT_EQ(w2, 0);
    }
    // A zero, negative or very large height makes Create fail, so MakeFont gives null.
    EXPECT_FALSE(MakeFont(0));
    EXPECT_FALSE(MakeFont(-12));
    EXPECT_FALSE(MakeFont(5000));
}

TEST(RFont, TextSitsInItsBoxByAlignment)
{
    auto font = MakeFont(12);
    ASSERT_TRUE(font);
    int w = 0, h = 0;
    font->Measure(kText, w, h);
    const RRect box{30, 10, 170, 26};
    // Tolerance: ink starts within 2 pixels of where the advance says (side bearings), stays in
    // the cell vertically, and is no wider than the advance plus 1.
    for (RTextAlign align : {RTextAlign::Left, RTextAlign::Centre, RTextAlign::Right})
    {
        SCOPED_TRACE((int) align);
        Filled bmp(200, 40, kBlack);
        RCanvas canvas(bmp);
        font->Draw(canvas, kText, box, align, false, false);
        const Ink ink = InkOf(bmp);
        ASSERT_TRUE(ink.any());
        // Where the advance should start; for box 30 to 170 (width 140) and a measured w of 80,
        // Centre gives 30 + 30 = 60 and Right gives 90.
        const int start = align == RTextAlign::Left ? box.l : align == RTextAlign::Right ? box.r - w : box.l + (box.W() - w) / 2;
        EXPECT_GE(ink.l, start - 1);
        EXPECT_LE(ink.l, start + 2);
        EXPECT_LE(ink.r, start + w + 1);
        EXPECT_GE(ink.r, start + w - 3);
        EXPECT_GE(ink.t, box.t);
        EXPECT_LE(ink.b, box.t + h);
        EXPECT_GE(ink.b - ink.t, h / 2) << "glyphs of a cell's height";
        // Needs at least one fully covered pixel, since the colour is opaque white.
        EXPECT_EQ(ink.most, 255);
    }
}

TEST(RFont, ClipToBoxAndTheCanvasClip)
{
    auto font = MakeFont(16);
    ASSERT_TRUE(font);
    // Twenty pixels wide and eight high against a 16-pixel font, so the text overruns the box both
    // ways.
    const RRect narrow{20, 10, 40, 18}; // narrower and lower than the text
    Filled unclipped(200, 40, kBlack), clipped(200, 40, kBlack), canvasClipped(200, 40, kBlack);
    {
        RCanvas c(unclipped);
        font->Draw(c, kText, narrow, RTextAlign::Left, false, false);
    }
    {
        RCanvas c(clipped);
        font->Draw(c, kText, narrow, RTextAlign::Left, true, false);
        // Clipping to the box must put the canvas clip back to its full 200 width.
        EXPECT_EQ(c.Clip().r, 200) << "the canvas clip is restored";
    }
    {
        RCanvas c(canvasClipped);
        // This clip covers x 0 to 30 and so cuts the box at 20 to 40; the text is not clipped to
        // its box here, only the canvas clip may hold it.
        c.SetClip(RRect{0, 0, 30, 40});
        font->Draw(c, kText, narrow, RTextAlign::Left, false, false);
    }
    // Shows the text really overruns the box, so the two clipped checks below test something.
    EXPECT_GT(InkOf(unclipped).r, narrow.r + 20) << "unclipped text runs past its box";
    EXPECT_GT(InkOf(unclipped).b, narrow.b);
    EXPECT_TRUE(InkOf(clipped).any());
    EXPECT_FALSE(ChangedOutside(clipped, narrow.l, narrow.t, narrow.r, narrow.b, kBlack));
    EXPECT_TRUE(InkOf(canvasClipped).any());
    EXPECT_FALSE(ChangedOutside(canvasClipped, 0, 0, 30, 40, kBlack));
}

TEST(RFont, TextFarOutsideDrawsNothingOutsideTheClip)
{
    auto font = MakeFont(12);
    auto turned = MakeFont(12, 400, RFontQuality::Default, 90);
    ASSERT_TRUE(font && turned);
    // Boxes at the ends of the int range, one spanning all of it, and boxes beside the clip; each
    // is drawn with every alignment, both orientations and a short and a 5000-glyph text.
    const RRect boxes[] = {
        {INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10}, {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
        {INT_MIN, 5, INT_MAX, 20},                      {-1000, -1000, -900, -990},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},           {5, INT_MAX - 3, 100, INT_MAX},
        {-60, 3, 2, 20},                                {30, -8, 60, 0},
    };
    std::string longText(5000, 'W');
    for (const RRect& box : boxes)
        for (RTextAlign align : {RTextAlign::Left, RTextAlign::Centre, RTextAlign::Right})
            for (RFont* f : {font.get(), turned.get()})
                for (const char* text : {kText, longText.c_str()})
                {
                    Filled bmp(64, 32, kBlack);
                    RCanvas canvas(bmp);
                    canvas.SetClip(RRect{4, 4, 60, 28});
                    f->Draw(canvas, text, box, align, false, false);
                    // Only pixels outside the clip 4, 4 to 60, 28 are checked; ink inside it is
                    // allowed.
                    EXPECT_FALSE(ChangedOutside(bmp, 4, 4, 60, 28, kBlack))
                        << box.l << "," << box.t << "," << box.r << "," << box.b << " align " << (int) align;
                }
}

TEST(RFont, ColourAlphaOnlyWhenAsked)
{
    auto font = MakeFont(16);
    ASSERT_TRUE(font);
    // Alpha 0x80 is 128, so over black the brightest pixel reaches about 128 only when the last
    // Draw argument asks for the colour's alpha; otherwise it is 255.
    font->SetColour(0x80FFFFFF);
    Filled withAlpha(120, 24, kBlack), opaque(120, 24, kBlack);
    RCanvas a(withAlpha), o(opaque);
    font->Draw(a, "HHHH", RRect{0, 0, 120, 24}, RTextAlign::Left, false, true);
    font->Draw(o, "HHHH", RRect{0, 0, 120, 24}, RTextAlign::Left, false, false);
    EXPECT_NEAR(InkOf(withAlpha).most, 128, 1);
    EXPECT_EQ(InkOf(opaque).most, 255);
}

TEST(RFont, QualityWeightAndOrientation)
{
    auto plain = MakeFont(16, 400, RFontQuality::NoAntialias);
    auto bold = MakeFont(16, 700);
    auto regular = MakeFont(16, 400);
    auto turned = MakeFont(16, 400, RFontQuality::Default, 90);
    ASSERT_TRUE(plain && bold && regular && turned);

    Filled b(200, 40, kBlack);
    RCanvas c(b);
    plain->Draw(c, kText, RRect{0, 0, 200, 40}, RTextAlign::Left, false, false);
    // Without antialiasing every pixel must be pure background or pure white.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_TRUE(b.At(x, y) == kBlack || b.At(x, y) == 0xFFFFFFFF) << "one-bit glyphs only";

    int wBold = 0, wRegular = 0, h = 0;
    bold->Measure(kText, wBold, h);
    regular->Measure(kText, wRegular, h);
    EXPECT_GT(wBold, wRegular);

    // Turned 90 degrees counter-clockwise, the text runs upward from its reference point, the
    // cell's top on the left.
    int w = 0;
    turned->Measure(kText, w, h);
    Filled t(40, 200, kBlack);
    RCanvas tc(t);
    // The box's lower left corner (10, 190) is the reference point the turned text rises from.
    turned->Draw(tc, kText, RRect{10, 190, 30, 200}, RTextAlign::Left, false, false);
    const Ink ink = InkOf(t);
    ASSERT_TRUE(ink.any());
    // Upright text would be wider than tall; turned, its ink must be more than twice as tall as
    // wide.
    EXPECT_GT(ink.b - ink.t, 2 * (ink.r - ink.l));
    EXPECT_NEAR(ink.b, 190, 3);
    // The advance w now runs upward, so the top ink lies about w above 190.
    EXPECT_NEAR(ink.t, 190 - w, 3);
    EXPECT_GE(ink.l, 10);
    // The cell's height now runs across, from x 10 to 10 + h.
    EXPECT_LE(ink.r, 10 + h);
}
