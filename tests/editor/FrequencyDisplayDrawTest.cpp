// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency display's drawing, checked by pixels of the rendered surface: grid and frame at
// their places, the curves against the parameters (never waiting for audio), the hover curve,
// handles, the background text and the thresholds that decide a recompute.
#include "DisplayFixture.h"
#include "FrequencyTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Exact pixel values the surface is compared against; the two IRGBA band colours are first turned
// into surface pixels with DisplayFixture::Opaque, and kWhite is the colour every test expects for
// the summed curve.
const RPixel kWhite = RPack(255, 255, 255, 255);
const RPixel kBackground = RPack(255, 51, 51, 51);
const RPixel kMajor = RPack(255, 153, 153, 153);
const RPixel kMinor = RPack(255, 102, 102, 102);
const RPixel kFrame = RPack(255, 204, 204, 204);
const IRGBA kLoMidColour{255, 204, 153, 17};
const IRGBA kLowColour{255, 204, 85, 85};

// The topmost row of column x in [from, to) holding pixel p, or -1.
int FirstRowWith(const DisplayFixture& f, int x, int from, int to, RPixel p)
{
    // Scans downwards, so the first match is the highest row holding p; the span is half-open, so
    // row `to` is never read, and -1 lets a caller assert that p is absent from the whole span.
    for (int y = from; y < to; ++y)
        if (f.Pixel(x, y) == p)
            return y;
    return -1;
}

// The display's pixels, row by row.
std::vector<RPixel> Grab(const DisplayFixture& f)
{
    // Only the display's own rectangle is copied, row-major from row r.T, so index i lies on row
    // r.T + i / r.W(); two grabs of one display can be compared element for element.
    const IRect r = f.display->Rect();
    std::vector<RPixel> px;
    for (int y = r.T; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x)
            px.push_back(f.Pixel(x, y));
    return px;
}
} // namespace

// Runs at the fixture's default size, where the geometry is fixed to the pixel and every probe
// below is an absolute surface coordinate.
TEST(FrequencyDisplayDraw, GridFrameAndLabelsSitWhereTheGeometryPutsThemAtScaleOne)
{
    DisplayFixture f;
    f.effect->Options().showBgText = false;
    // A steep low-pass at 20 Hz takes the white curve down to the plot's bottom, off the grid.
    f.Set(kBand_LP, 1);
    f.Set(kFreq_LP, 20);
    f.Set(kOrder_LP, 7);
    f.gfx->Tick();

    // The plot's frame stands at x0 = 19 and x1 = 186, so 186 - 19 = 167 columns, and its rows run
    // from 19 to 101; other tests turn a pixel x into a column index by subtracting 19.
    ASSERT_EQ(f.display->Rect(), IRect(5, 5, 199, 114));
    EXPECT_EQ(f.display->Columns(), 167);
    float top = 0, bottom = 0;
    f.display->PlotYRange(top, bottom);
    EXPECT_EQ(top, 19.0f);
    EXPECT_EQ(bottom, 101.0f);

    // Each probe names one grid line or frame edge, plus the pixel just outside each of the four
    // frame edges, which must still be background; the label goes into the failure message.
    const struct
    {
        int x, y;
        RPixel expected;
        const char* what;
    } cases[] = {
        {58, 40, kMajor, "100 Hz line"},
        {113, 40, kMajor, "1 kHz line"},
        {168, 40, kMajor, "10 kHz line"},
        {41, 40, kMinor, "50 Hz line"},
        {100, 60, kMajor, "0 dB line"},
        {100, 90, kMinor, "-18 dB line"},
        {100, 20, kMajor, "+24 dB line"},
        {19, 50, kFrame, "frame, left (x0)"},
        {186, 50, kFrame, "frame, right (x1)"},
        {100, 19, kFrame, "frame, top"},
        {100, 101, kFrame, "frame, bottom"},
        {18, 50, kBackground, "left of the frame"},
        {187, 50, kBackground, "right of the frame"},
        {100, 18, kBackground, "above the frame"},
        {100, 102, kBackground, "below the frame"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.Pixel(c.x, c.y), c.expected) << c.what << " at (" << c.x << ", " << c.y << ")";

    // The "0" of the 0 dB line, right-aligned left of the plot and left-aligned right of it.
    const auto inked = [&](int l, int t, int r, int b) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (f.Pixel(x, y) != kBackground)
                    return true;
        return false;
    };
    // The 0 dB boxes straddle row 60, where the 0 dB line is probed above; the 1k boxes start at
    // column 100 and lie in the margins above and below the frame.
    EXPECT_TRUE(inked(5, 56, 17, 65)) << "0 dB label left of the plot";
    EXPECT_TRUE(inked(189, 56, 199, 65)) << "0 dB label right of the plot";
    EXPECT_TRUE(inked(100, 9, 126, 17)) << "1k label above the plot";
    EXPECT_TRUE(inked(100, 104, 126, 112)) << "1k label below the plot";
}

TEST(FrequencyDisplayDraw, ABellPeaksAtItsGainInItsHandlesColumnWithoutAnyAudio)
{
    const struct
    {
        int size, band;
        double freq, gain;
    } cases[] = {
        {0, 1, 1000, 12}, {0, 2, 5000, -12}, {0, 0, 100, 18}, {1, 1, 1000, 12}, {2, 3, 8000, 12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << ", band " << c.band << ", " << c.freq << " Hz, "
                                          << c.gain << " dB");
        DisplayFixture f(c.size);
        f.effect->Options().showBgText = false;
        // A band's parameters start at kParamsPerBand * band: offset 0 switches it on, 1 takes the
        // frequency, 3 the gain, and offset 2 is held at 2.0 so every case has the same shape.
        const int base = kParamsPerBand * c.band;
        f.Set(base, 1);
        f.Set(base + 1, c.freq);
        f.Set(base + 2, 2.0);
        f.Set(base + 3, c.gain);
        f.gfx->Tick();

        const int x = f.HandleX(c.band);
        // Truncating YOfDb to an int picks the pixel row of the gain; the curve must be white
        // exactly there in the handle's column.
        const int row = (int) f.display->YOfDb((float) c.gain);
        EXPECT_EQ(f.Pixel(x, row), kWhite) << "the curve's extreme in the handle's column";
        // Nothing of the curve lies beyond its extreme in that column.
        const IRect r = f.display->Rect();
        // For a boost the peak is the highest white pixel in the column; for a cut the search
        // starts one row below the trough and must find no white at all.
        if (c.gain > 0)
            EXPECT_EQ(FirstRowWith(f, x, r.T, r.B, kWhite), row);
        else
            EXPECT_EQ(FirstRowWith(f, x, row + 1, r.B, kWhite), -1);
    }
}

TEST(FrequencyDisplayDraw, CurvesFollowParametersWithNoAudioAndEqualTheAudioSectionsOnceItRuns)
{
    DisplayFixture f;
    f.effect->Options().showBgText = false;
    f.Set(kBand_LoMid, 1);
    f.Set(kFreq_LoMid, 1000);
    f.Set(kGain_LoMid, 12);
    f.gfx->Tick();
    const int x = f.HandleX(1);
    EXPECT_EQ(f.Pixel(x, (int) f.display->YOfDb(12)), kWhite);

    // A host changes the gain while no audio runs: the curve follows at the next tick.
    f.Set(kGain_LoMid, -6);
    f.gfx->Tick();
    EXPECT_EQ(f.Pixel(x, (int) f.display->YOfDb(-6)), kWhite);
    EXPECT_NE(f.Pixel(x, (int) f.display->YOfDb(12)), kWhite);

    // Once audio has run, the effect's own section gives the display's curve column for column.
    f.Prepare();
    f.Render(128, 1000, 0.1);
    const int n = f.display->Columns();
    // The expected curve: n log-spaced frequencies from 20 Hz to 20 kHz, turned into phi at the
    // effect's sample rate, band 1's squared magnitude multiplied in, then 10·log10 of the power
    // in dB.
    std::vector<float> freqs((size_t) n), phi((size_t) n), power((size_t) n);
    FillLogFrequencies(freqs.data(), 20.0f, 20000.0f, n);
    FillPhi(phi.data(), freqs.data(), f.effect->GetSampleRate(), n);
    f.effect->Band(1).params.MultiplyMagnitudeSquared(power.data(), phi.data(), n, true);
    // Pixel x minus the plot's left edge 19 gives the column; that one column is skipped in the
    // loop and checked on its own, since the display holds the bell's exact gain there.
    const int peakColumn = x - 19;
    for (int i = 0; i < n; ++i)
    {
        if (i == peakColumn)
            continue;
        ASSERT_FLOAT_EQ(f.display->Curve(1)[(size_t) i], 10.0f * std::log10(power[(size_t) i])) << "column " << i;
    }
    EXPECT_FLOAT_EQ(f.display->Curve(1)[(size_t) peakColumn], -6.0f) << "the bell's exact gain in its column";
}

TEST(FrequencyDisplayDraw, AtSixDbRangeATwelveDbBellIsClippedToThePlotWhileItsHandleSitsAtTwelve)
{
    DisplayFixture f;
    f.effect->Options().showBgText = false;
    f.effect->Options().magRange = 6.0f;
    f.Set(kBand_LoMid, 1);
    f.Set(kFreq_LoMid, 1000);
    f.Set(kGain_LoMid, 12);
    // The pointer is over the display so that handles are drawn, which lets the check at the end
    // prove that none appears inside it.
    f.gfx->DispatchMouseOver(150, 90, IMouseKeys());
    f.gfx->Tick();

    float top = 0, bottom = 0;
    f.display->PlotYRange(top, bottom);
    const IRect r = f.display->Rect();
    // With a ±6 dB range the 12 dB bell would rise above the plot; no column may hold white in any
    // row above top.
    for (int x = r.L; x < r.R; ++x)
        ASSERT_EQ(FirstRowWith(f, x, 0, (int) top, kWhite), -1) << "curve drawn above the plot in column " << x;
    // Where the bell has come down below +6 dB the curve is inside the plot again.
    const std::vector<float>& total = f.display->TotalCurve();
    // Walks right from the peak column while the total stays at or above 5 dB, just under the
    // range's 6 dB; the first column below it must exist, lie right of the peak and be drawn white
    // inside the plot.
    int column = f.HandleX(1) - 19;
    while (column < f.display->Columns() && total[(size_t) column] >= 5.0f)
        ++column;
    ASSERT_LT(column, f.display->Columns());
    EXPECT_GT(column, f.HandleX(1) - 19) << "the peak itself lies above the plot";
    EXPECT_EQ(f.Pixel(19 + column, (int) f.display->YOfDb(total[(size_t) column])), kWhite);

    // The handle keeps its true +12 dB position above top and still answers hit testing, yet no
    // pixel of its colour appears anywhere from row 0 to r.B.
    const float handleY = f.display->YOfDb(12);
    EXPECT_LT(handleY, top);
    EXPECT_EQ(f.display->HitTestHandle(f.HandleX(1), (int) std::lround(handleY)), 1)
        << "the handle is at +12 dB, above the plot";
    for (int y = 0; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x)
            ASSERT_NE(f.Pixel(x, y), DisplayFixture::Opaque(kLoMidColour)) << "no handle drawn inside the plot";
}

TEST(FrequencyDisplayDraw, ASwitchedOffBandAddsNothingButHoveringItsHandleShowsItsCurve)
{
    DisplayFixture f;
    f.effect->Options().showBgText = false;
    // The band switch is never set, so LoMid stays off: its 12 dB adds nothing to the white curve,
    // which stays on the 0 dB row.
    f.Set(kFreq_LoMid, 1000);
    f.Set(kGain_LoMid, 12);
    f.gfx->Tick();
    const int x = f.HandleX(1);
    const int peak = (int) f.display->YOfDb(12);
    EXPECT_EQ(f.Pixel(x, (int) f.display->YOfDb(0)), kWhite) << "the white curve stays flat";
    EXPECT_NE(f.Pixel(x, peak), kWhite);

    // Hovering the off band's handle draws that band's own curve in its colour at the peak row,
    // while the white total stays flat.
    f.gfx->DispatchMouseOver(x, f.HandleY(1), IMouseKeys());
    f.gfx->Tick();
    EXPECT_EQ(f.display->HoverHandle(), 1);
    EXPECT_EQ(f.Pixel(x, peak), DisplayFixture::Opaque(kLoMidColour)) << "the hovered band's own curve";
    EXPECT_EQ(f.Pixel(x, (int) f.display->YOfDb(0)), kWhite);
}

TEST(FrequencyDisplayDraw, HandlesAreDrawnOnlyWhileThePointerIsOverTheDisplay)
{
    DisplayFixture f;
    f.Set(kBand_Low, 1);
    f.Set(kGain_Low, -12);
    f.Set(kFreq_LoMid, 1000); // off: drawn as an outline only
    f.gfx->Tick();
    const RPixel low = DisplayFixture::Opaque(kLowColour), loMid = DisplayFixture::Opaque(kLoMidColour);
    // Before any pointer event the pixel at the handle's centre is not its fill colour.
    EXPECT_NE(f.Pixel(f.HandleX(0), f.HandleY(0)), low) << "pointer outside";

    f.gfx->DispatchMouseOver(150, 90, IMouseKeys());
    f.gfx->Tick();
    EXPECT_EQ(f.Pixel(f.HandleX(0), f.HandleY(0)), low) << "a band that is on: a filled handle";
    EXPECT_NE(f.Pixel(f.HandleX(1), f.HandleY(1)), loMid) << "a band that is off: an outline";

    f.gfx->DispatchMouseOut();
    f.gfx->Tick();
    EXPECT_NE(f.Pixel(f.HandleX(0), f.HandleY(0)), low) << "pointer gone again";
}

TEST(FrequencyDisplayDraw, TheBackgroundTextIsDrawnOnlyWhenShownAndOnlyInItsBox)
{
    DisplayFixture f;
    f.effect->Options().showBgText = false;
    f.gfx->Tick();
    const std::vector<RPixel> without = Grab(f);
    f.effect->Options().showBgText = true;
    f.gfx->Tick();
    const std::vector<RPixel> with = Grab(f);

    const IRect r = f.display->Rect();
    // At the default rect H is 109, so half is 54 and the text may only change rows 27 to 81
    // inclusive; more than 50 changed pixels prove it was drawn at all.
    const int half = r.H() / 2;
    int differing = 0;
    for (size_t i = 0; i < with.size(); ++i)
    {
        if (with[i] == without[i])
            continue;
        ++differing;
        const int y = r.T + (int) i / r.W();
        ASSERT_GE(y, half / 2) << "text above its box";
        ASSERT_LE(y, half / 2 + half) << "text below its box";
    }
    EXPECT_GT(differing, 50) << "the name is drawn when shown";

    f.effect->Options().showBgText = false;
    f.gfx->Tick();
    // Switching the text off must give back the very pixels of the first grab.
    EXPECT_EQ(Grab(f), without) << "switched off again, no trace of it";
}

TEST(FrequencyDisplayDraw, AQChangeBelowItsThresholdLeavesTheCurvesALargerOneRecomputes)
{
    const struct
    {
        double dq;
        bool recomputes;
    } cases[] = {{0.0005, false}, {0.002, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "Q change " << c.dq);
        DisplayFixture f;
        f.Set(kBand_LoMid, 1);
        f.Set(kGain_LoMid, 12);
        f.Set(kQ_LoMid, 1.0);
        f.gfx->Tick();
        const std::vector<float> before = f.display->Curve(1);
        const std::vector<RPixel> pixelsBefore = Grab(f);

        f.Set(kQ_LoMid, 1.0 + c.dq);
        f.gfx->Tick();
        EXPECT_EQ(f.display->Curve(1) != before, c.recomputes);
        if (!c.recomputes)
        {
            EXPECT_EQ(Grab(f), pixelsBefore);
        }
    }
}

TEST(FrequencyDisplayDraw, ABellAtTheTopFrequencyWritesNothingPastThePlotsColumns)
{
    DisplayFixture f;
    f.Set(kBand_High, 1);
    f.Set(kFreq_High, 20000);
    f.Set(kGain_High, 12);
    f.gfx->Tick();
    const int n = f.display->Columns();
    const std::vector<float>& curve = f.display->Curve(3);
    // The curve holds more entries than the plot's columns; entry n, one past the last column,
    // must keep 0, while the last column shows the bell above 6 dB.
    ASSERT_GT((int) curve.size(), n);
    EXPECT_EQ(curve[(size_t) n], 0.0f) << "the bell's column lies one past the plot and stays unwritten";
    EXPECT_GT(curve[(size_t) n - 1], 6.0f) << "the last column still shows the bell";
}

TEST(FrequencyDisplayDraw, DegenerateSizesAndRangesDivideByNothing)
{
    const struct
    {
        IRect rect;
        float range;
    } cases[] = {
        {IRect(5, 5, 199, 114), 0.0f},         // a range of zero from nowhere the options allow
        {IRect(5, 5, 25, 25), 24.0f},          // narrower and lower than the margins
        {IRect(5, 5, 33, 33), 24.0f},          // exactly the margins: no width, no height
        {IRect(0, 0, 0, 0), 24.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "rect width " << c.rect.W() << ", range " << c.range);
        DisplayFixture f;
        f.effect->Options().magRange = c.range;
        // A second display is built straight on the degenerate rect and the pointer is put just
        // inside it, so the hover path runs too; every mapping and every curve value must stay
        // finite.
        auto* d = new FrequencyDisplay(f.effect.get(), c.rect);
        f.gfx->AddControl(d);
        f.Set(kBand_LoMid, 1);
        f.Set(kGain_LoMid, 12);
        f.gfx->DispatchMouseOver(c.rect.L + 1, c.rect.T + 1, IMouseKeys());
        f.gfx->Tick();
        for (float v : {0.0f, 10.0f, 50.0f})
        {
            EXPECT_TRUE(std::isfinite(d->FreqOfX(v)));
            EXPECT_TRUE(std::isfinite(d->DbOfY(v)));
            EXPECT_TRUE(std::isfinite(d->YOfDb(v)));
        }
        for (float v : d->TotalCurve())
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(FrequencyDisplayDraw, ANewEditorScaleRebuildsTheColumnsBeforeTheLayoutDoes)
{
    // A restored state may change the size while the display of the old layout still stands.
    DisplayFixture f;
    f.effect->Options().showBgText = false;
    f.Set(kBand_LoMid, 1);
    f.Set(kFreq_LoMid, 1000);
    f.Set(kGain_LoMid, 12);
    f.gfx->Tick();
    ASSERT_EQ(f.display->Columns(), 167);

    // Changing sizeIndex with no relayout: the next tick alone has the same display object rebuild
    // its columns, 167 becoming 139, and the peak still lands in its handle's column.
    f.effect->Options().sizeIndex = 2; // margins of 28 pixels on the 194-pixel display: 139 columns
    f.gfx->Tick();
    EXPECT_EQ(f.display->Columns(), 139);
    const int x = f.HandleX(1);
    EXPECT_EQ(f.Pixel(x, (int) f.display->YOfDb(12)), kWhite) << "the peak in its handle's column";
}
