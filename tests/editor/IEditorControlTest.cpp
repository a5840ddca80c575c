// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorTestSupport.h"
#include "IControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr int kFontId = 147; // the 1.0-scale font strip: 13 glyphs of 5 × 7 pixels
constexpr RPixel kBackground = RPack(255, 20, 30, 90);

// An opaque background under everything, so that glyph pixels can be told from the surface.
class Backdrop : public IControl
{
public:
    Backdrop(IPlugBase* plug, const IRect& r) : IControl(plug, r) {}
    bool Draw(IGraphics& g) override
    {
        // IRGBA takes alpha first, so unpacking kBackground in that order fills with exactly that
        // pixel.
        g.FillRect(IRGBA(RAlpha(kBackground), RRed(kBackground), RGreen(kBackground), RBlue(kBackground)), Rect());
        return true;
    }
};

// An editor with a full-surface backdrop and, over it, one IEditorControl on the given parameter
// drawn with the font strip. The default rectangle is 34 × 10 at (10, 20).
struct DisplayFixture : EditorFixture
{
    explicit DisplayFixture(int paramIdx, const IRect& rect = IRect(10, 20, 44, 30), PluginApi api = PluginApi::VST3)
        : EditorFixture(api)
    {
        // The backdrop is added first, so it is drawn before the display and lies beneath it.
        gfx->AddControl(new Backdrop(&plug, IRect(0, 0, 100, 80)));
        font = gfx->GetBitmap(kFontId, "font.png", 13);
        display = new IEditorControl(&plug, rect, paramIdx, font);
        gfx->AddControl(display);
        gfx->Tick(); // the first redraw check reads the parameter
    }
    void Set(int paramIdx, double plain)
    {
        // No push follows the set; the tick lets the display poll the new value and redraw.
        plug.Param(paramIdx)->SetPlain(plain);
        gfx->Tick();
    }
    // Types text into the entry a click on the display opens; the next tick commits it.
    void Type(const std::string& text)
    {
        gfx->QueueTypedText(text);
        // The click lands 2 px inside the display's top-left corner, which opens the entry that
        // takes the queued text.
        Click(display->Rect().L + 2, display->Rect().T + 2);
        gfx->Tick();
    }

    IBitmapRef font;
    IEditorControl* display = nullptr;
};

// Whether glyph frame (from 0) of the font strip is drawn at (x, y) over the backdrop: opaque
// strip pixels show as they are, transparent ones leave the backdrop, the rest lie between.
testing::AssertionResult GlyphAt(const DisplayFixture& f, int frame, int x, int y)
{
    const IBitmapRef& font = f.font;
    // The frames are stacked vertically in the strip, so frame n starts at row n · FrameH.
    const int gh = font.FrameH();
    int opaque = 0;
    for (int j = 0; j < gh; ++j)
        for (int i = 0; i < font.W; ++i)
        {
            const RPixel src = font.bitmap->At(i, frame * gh + j);
            const RPixel got = f.Pixel(x + i, y + j);
            const int a = RAlpha(src);
            bool ok = true;
            // A fully opaque strip pixel must come through unchanged, and it is counted so that a
            // glyph with no opaque pixel cannot pass by default.
            if (a == 255)
                ok = got == src, ++opaque;
            else if (a == 0)
                ok = got == kBackground;
            else
                for (int shift : {0, 8, 16})
                {
                    const int s = (int) ((src >> shift) & 255), b = (int) ((kBackground >> shift) & 255);
                    const int g = (int) ((got >> shift) & 255);
                    ok = ok && g >= std::min(s, b) - 1 && g <= std::max(s, b) + 1;
                }
            if (!ok)
                return testing::AssertionFailure()
                       << "glyph " << frame << " at (" << x << ", " << y << "): pixel (" << i << ", " << j << ") is "
                       << std::hex << got << ", strip " << src;
        }
    if (opaque == 0)
        return testing::AssertionFailure() << "glyph " << frame << " has no opaque pixel to compare";
    return testing::AssertionSuccess();
}

// Checks that every pixel in [x0, x1) × [y0, y1) still shows the backdrop.
bool RowsUntouched(const DisplayFixture& f, int x0, int x1, int y0, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (f.Pixel(x, y) != kBackground)
                return false;
    return true;
}
} // namespace

TEST(IEditorControl, ValueTextsRoundAsTheDisplayShowsThem)
{
    // Each case gives a plain value, the kilo switch and the decimals, plus the text expected. For
    // example, 999.6 rounds to "1000" with no switch to kilo, 1999.996 gives "2.00k", -0.04 at one
    // decimal keeps its sign as "-0.0", and -0.3 at none gives "0".
    struct Case
    {
        int paramIdx;
        bool kilo;
        int decimals;
        double plain;
        const char* text;
    } cases[] = {
        {kTestFreq, true, 1, 20.0, "20"},         {kTestFreq, true, 1, 999.4, "999"},
        {kTestFreq, true, 1, 999.6, "1000"},      {kTestFreq, true, 1, 1000.0, "1.00k"},
        {kTestFreq, true, 1, 1500.0, "1.50k"},    {kTestFreq, true, 1, 20000.0, "20.00k"},
        {kTestFreq, true, 1, 1999.996, "2.00k"},  {kTestFreq, true, 1, 12344.0, "12.34k"},
        {kTestGain, false, 2, 0.707, "0.71"},     {kTestGain, false, 1, -0.04, "-0.0"},
        {kTestGain, false, 1, 0.04, "0.0"},       {kTestGain, false, 1, -24.0, "-24.0"},
        {kTestGain, false, 1, 12.25, "12.3"},     {kTestGain, false, 1, 0.0, "0.0"},
        {kTestGain, false, 2, -1.005, "-1.00"},   {kTestGain, false, 0, 2.5, "3"},
        {kTestGain, false, 0, -3.7, "-4"},        {kTestGain, false, 0, -0.3, "0"},
        {kTestFreq, false, 0, 440.0, "440"},
    };
    for (const Case& c : cases)
    {
        // A new fixture per case, so no state carries over from the case before.
        DisplayFixture f(c.paramIdx);
        if (c.kilo)
            f.display->EnableKiloMode();
        f.display->SetDecimals(c.decimals);
        // No tick comes between the set and the read: ValueText must reflect the parameter as it
        // stands.
        f.plug.Param(c.paramIdx)->SetPlain(c.plain);
        EXPECT_EQ(f.display->ValueText(), c.text) << c.plain << (c.kilo ? " kilo" : "") << ", " << c.decimals
                                                  << " decimals";
    }
}

TEST(IEditorControl, GlyphsAreDrawnFromTheFontStripCentredOnTheDisplay)
{
    DisplayFixture f(kTestFreq);
    // The glyph positions below assume 5 × 7 frames.
    ASSERT_NE(f.font.bitmap, nullptr);
    ASSERT_EQ(f.font.FrameW(), 5);
    ASSERT_EQ(f.font.FrameH(), 7);
    f.display->EnableKiloMode();
    f.Set(kTestFreq, 1500.0);
    // "1.50k", 25 px in a 34 × 10 display at (10, 20): x0 = 10 + 9 / 2 = 14, y0 = 20 + 3 / 2 = 21.
    const int frames[] = {1, 12, 5, 0, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(GlyphAt(f, frames[i], 14 + 5 * i, 21));
    // The text covers x 14..39, so columns 10..14 and 39..44 of the display must still show the
    // backdrop.
    EXPECT_TRUE(RowsUntouched(f, 10, 14, 20, 30)) << "left of the text";
    EXPECT_TRUE(RowsUntouched(f, 39, 44, 20, 30)) << "right of the text";

    DisplayFixture gain(kTestGain);
    gain.Set(kTestGain, -0.04);
    // "-0.0": 20 px, x0 = 10 + 14 / 2 = 17.
    const int gainFrames[] = {11, 0, 12, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(GlyphAt(gain, gainFrames[i], 17 + 5 * i, 21));
}

TEST(IEditorControl, ATextWiderThanTheDisplayStartsLeftOfItRoundingTowardZero)
{
    // 25 × 6 pixels: "20.00k" is 30 px wide and the glyphs 7 high, so x0 = 30 + (-5) / 2 = 28 and
    // y0 = 40 + (-1) / 2 = 40 (not 27 and 39, as rounding down would give).
    DisplayFixture f(kTestFreq, IRect(30, 40, 55, 46));
    f.display->EnableKiloMode();
    f.plug.Param(kTestFreq)->SetPlain(20000.0);
    // RedrawAll draws every control whatever the dirty area is, since this fixture skips the tick
    // after the set.
    f.gfx->RedrawAll();
    const int frames[] = {2, 0, 12, 0, 0, 10};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(GlyphAt(f, frames[i], 28 + 5 * i, 40));
    // The check runs from x 20, outside the display, so it also confirms that nothing is drawn
    // left of x 28.
    EXPECT_TRUE(RowsUntouched(f, 20, 28, 38, 50));
    // Row 39 lies just above the glyph top at 40, along the full width.
    EXPECT_TRUE(RowsUntouched(f, 20, 60, 39, 40)) << "nothing above the first glyph row";
}

TEST(IEditorControl, TheDisplayFollowsItsParameterAndCallsBackOnlyForUserEdits)
{
    DisplayFixture f(kTestGain);
    int edits = 0;
    f.display->SetEditCallback([&] { ++edits; });
    f.Set(kTestGain, 6.0); // no push: the display polls
    // 6 dB on -24..24 normalises to (6 + 24) / 48 = 0.625.
    EXPECT_DOUBLE_EQ(f.display->Value(), 0.625);
    EXPECT_TRUE(GlyphAt(f, 6, 19, 21)) << "\"6.0\" starts at 10 + 19 / 2";
    // A pushed value is not a user edit, so the callback must stay silent.
    f.gfx->PushParamToControls(kTestGain, 0.0, true);
    f.gfx->Tick();
    EXPECT_EQ(edits, 0);
    // The wheel at (20, 25) lands inside the display, which makes it a user edit.
    f.gfx->DispatchMouseWheel(20, 25, IMouseKeys(), 1);
    EXPECT_EQ(edits, 1);
}

TEST(IEditorControl, AWheelNotchMovesFiveUnitsOfTheLastDigitOrOneWithShift)
{
    // The gain display shows one decimal, so its last digit is 0.1 dB: a plain notch moves 0.5,
    // shift moves 0.1, ctrl alone moves like no modifier, and three notches down with shift and
    // ctrl give -0.3.
    struct Case
    {
        int notches;
        bool shift, ctrl;
        double expected; // dB from 0
    } cases[] = {{1, false, false, 0.5}, {1, true, false, 0.1}, {1, false, true, 0.5},
                 {-2, false, false, -1.0}, {-3, true, true, -0.3}};
    for (const Case& c : cases)
    {
        DisplayFixture f(kTestGain);
        IMouseKeys keys;
        keys.S = c.shift;
        keys.C = c.ctrl;
        f.gfx->DispatchMouseWheel(20, 25, keys, c.notches);
        EXPECT_NEAR(f.plug.Param(kTestGain)->Value(), c.expected, 1e-9) << c.notches << " notches";
        // However many notches there are, one wheel event sends one host value inside one gesture.
        ASSERT_EQ(f.plug.hostValues.size(), 1u);
        EXPECT_EQ(f.plug.gestureBegins.size(), 1u);
        EXPECT_EQ(f.plug.gestureEnds.size(), 1u);
    }
}

TEST(IEditorControl, TypedFrequenciesAreReadAsTheUserMeantThem)
{
    // The typed text and the frequency in Hz that the display must set. A comma works as the point
    // ("0,25" gives 250). "1.5", "1K5" and "1.5k" all give 1500, while "20.5" and "100.5" stay in
    // Hz. Values past the range end at 20000 ("50000") or 20 ("5").
    struct Case
    {
        const char* typed;
        double hz;
    } cases[] = {{"2k", 2000.0},  {"0,25", 250.0},   {"50000", 20000.0}, {"100.5", 100.5}, {"1.5", 1500.0},
                 {"1K5", 1500.0}, {"20.5", 20.5},    {"250", 250.0},     {"1.5k", 1500.0}, {"5", 20.0}};
    for (const Case& c : cases)
    {
        DisplayFixture f(kTestFreq);
        f.display->EnableKiloMode();
        int edits = 0;
        f.display->SetEditCallback([&] { ++edits; });
        f.Type(c.typed);
        ASSERT_EQ(f.gfx->Entries().size(), 1u);
        // The entry keeps the raw text, so the reading is done by the display and not by a filter
        // on the field.
        EXPECT_EQ(f.gfx->Entries()[0].committed, c.typed) << "the field lets every character through";
        // The tolerance scales with the expected value.
        EXPECT_NEAR(f.plug.Param(kTestFreq)->Value(), c.hz, c.hz * 1e-12) << "typed " << c.typed;
        EXPECT_EQ(edits, 1) << "typed " << c.typed;
        EXPECT_EQ(f.plug.hostValues.size(), 1u);
        EXPECT_EQ(f.plug.gestureBegins.size(), f.plug.gestureEnds.size());
    }
}

TEST(IEditorControl, AnyButtonOpensACentredEntryWithTheValueAndTheDisplaysTextSize)
{
    for (const IMouseKeys& keys : {EditorFixture::Left(), EditorFixture::Right()})
    {
        // This display is 34 × 11 at (10, 20), and kilo mode stays off, so the entry opens on
        // "1500".
        DisplayFixture f(kTestFreq, IRect(10, 20, 44, 31), PluginApi::VST2);
        f.Set(kTestFreq, 1500.0);
        f.Click(12, 22, keys);
        ASSERT_EQ(f.gfx->Entries().size(), 1u);
        // The centre is ((10 + 44) / 2, (20 + 31) / 2) = (27, 25.5 down to 25), so the 40 × 16
        // entry spans 7..47 and 17..33.
        EXPECT_EQ(f.gfx->Entries()[0].rect, IRect(7, 17, 47, 33)) << "40 × 16 around (27, 25)";
        EXPECT_EQ(f.gfx->Entries()[0].initialText, "1500");
        EXPECT_EQ(f.display->TextStyle().size, 13) << "more than 10 px high";
        EXPECT_FALSE(f.display->PromptDisabled());
    }
    DisplayFixture small(kTestGain);
    // The default display is 10 px high, one row short of the size-13 case.
    EXPECT_EQ(small.display->TextStyle().size, 12) << "10 px high";
}
