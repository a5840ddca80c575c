// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency display's mouse, driven through the graphics core's dispatch: which handle a
// point picks, what a press, a drag and the wheel do to the parameters, the host gestures around
// them, the hidden cursor of a fine drag, the peak hold and the options menu.
#include "DisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A linear search over a gesture log recorded by the effect.
bool Contains(const std::vector<int>& v, int x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

// The highest peak of the analyser's hold; it starts from 0.0, so an empty or cleared hold gives
// exactly 0.0.
double MaxPeak(const Parvel& effect)
{
    double m = 0.0;
    for (const auto& p : effect.Analyser().peaks)
        m = std::max(m, p.Load());
    return m;
}
} // namespace

TEST(FrequencyDisplayMouse, OfTwoHandlesOnOneSpotTheLowerIndexIsPicked)
{
    // Handle A gets the frequency and, unless gainA is -1, the gain; handle B gets the same
    // frequency (and, for LoMid, the gain), so both share one centre and the tie must go to the
    // lower index.
    const struct
    {
        int paramA, gainA, paramB;
        double freq, gain;
        int expected;
    } cases[] = {
        {kFreq_Low, kGain_Low, kFreq_LoMid, 1000, 0, 0},     // two bands
        {kFreq_LoMid, kGain_LoMid, kFreq_HP, 1000, -3, 1},   // a band before the high-pass
        {kFreq_HiMid, kGain_HiMid, kFreq_LP, 5000, -3, 2},   // a band before the low-pass
        {kFreq_HP, -1, kFreq_LP, 2000, -3, 4},               // the high-pass before the low-pass
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "expected handle " << c.expected);
        DisplayFixture f;
        f.Set(c.paramA, c.freq);
        if (c.gainA >= 0)
            f.Set(c.gainA, c.gain);
        f.Set(c.paramB, c.freq);
        if (c.paramB == kFreq_LoMid)
            f.Set(kGain_LoMid, c.gain);
        f.gfx->Tick();
        // Rounding the shared centre's mapped frequency and gain gives the pressed pixel; 6 rows
        // below lies outside the 4.5-pixel hit radius.
        const int x = (int) std::lround(f.display->XOfFreq((float) c.freq));
        const int y = (int) std::lround(f.display->YOfDb((float) c.gain));
        EXPECT_EQ(f.display->HitTestHandle(x, y), c.expected);
        EXPECT_EQ(f.display->HitTestHandle(x, y + 6), -1) << "6 pixels away is outside the radius 4.5";
    }
}

TEST(FrequencyDisplayMouse, GrabbingASwitchedOffBandSwitchesItOnInsideGesturesAndItsSwitchFollows)
{
    DisplayFixture f;
    IControl* loMidSwitch = f.effect->FindControlForParam(kBand_LoMid);
    ASSERT_NE(loMidSwitch, nullptr);
    f.Set(kFreq_LoMid, 1000);
    f.gfx->Tick();
    ASSERT_EQ(f.Value(kBand_LoMid), 0.0);

    // An offset of (2, 3) is about 3.6 pixels from the centre, inside the 4.5-pixel radius.
    const int x = f.HandleX(1) + 2, y = f.HandleY(1) + 3; // within 4.5 pixels of the centre
    f.gfx->DispatchMouseOver(x, y, IMouseKeys());
    f.Press(x, y);
    EXPECT_EQ(f.Value(kBand_LoMid), 1.0);
    EXPECT_EQ(loMidSwitch->Value(), 1.0) << "the band's switch shows it on";
    EXPECT_TRUE(Contains(f.effect->gestureBegins, kBand_LoMid) && Contains(f.effect->gestureEnds, kBand_LoMid))
        << "the switch-on is one complete edit";
    EXPECT_TRUE(Contains(f.effect->gestureBegins, kFreq_LoMid));
    EXPECT_TRUE(Contains(f.effect->gestureBegins, kGain_LoMid));
    EXPECT_FALSE(Contains(f.effect->gestureEnds, kFreq_LoMid)) << "the drag's gestures stay open until the release";

    f.gfx->Tick();
    EXPECT_EQ(f.Pixel(f.HandleX(1), f.HandleY(1)), DisplayFixture::Opaque(IRGBA(255, 204, 153, 17)))
        << "the handle is filled";

    // Only the release closes the frequency and gain gestures, so afterwards begins and ends match
    // one for one.
    f.DragTo(x + 10, y - 10);
    f.Release(x + 10, y - 10);
    EXPECT_TRUE(Contains(f.effect->gestureEnds, kFreq_LoMid));
    EXPECT_TRUE(Contains(f.effect->gestureEnds, kGain_LoMid));
    EXPECT_EQ(f.effect->gestureBegins.size(), f.effect->gestureEnds.size()) << "every gesture closed";
}

TEST(FrequencyDisplayMouse, ALeftPressOnEmptySpaceClearsThePeakHoldAPressOnAHandleDoesNot)
{
    const struct
    {
        bool onHandle;
        bool cleared;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.onHandle ? "on a handle" : "on empty space");
        DisplayFixture f;
        f.Prepare();
        f.effect->SetAnalyserOn(true);
        // Analyser on and a block of audio rendered first, so the hold starts above 0.1 and a
        // clear is visible as exactly 0.0.
        f.Render(4096, 1000, 0.5);
        f.gfx->Tick();
        ASSERT_GT(MaxPeak(*f.effect), 0.1);

        const int x = c.onHandle ? f.HandleX(0) : 150, y = c.onHandle ? f.HandleY(0) : 90;
        f.Press(x, y);
        f.Release(x, y);
        EXPECT_EQ(MaxPeak(*f.effect) == 0.0, c.cleared);
    }
}

TEST(FrequencyDisplayMouse, DraggingABandHandleBeyondThePlotStopsItsGainAtTheDisplayRange)
{
    const struct
    {
        float range;
        int toY;
        double gain;
    } cases[] = {{6, 0, 6}, {6, 300, -6}, {12, 0, 12}, {24, -50, 24}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "range " << c.range << ", to y " << c.toY);
        DisplayFixture f;
        f.effect->Options().magRange = c.range;
        f.Set(kBand_LoMid, 1);
        f.Set(kFreq_LoMid, 1000);
        f.gfx->Tick();
        const int x = f.HandleX(1), y = f.HandleY(1);
        f.Press(x, y);
        f.DragTo(x, c.toY);
        f.Release(x, c.toY);
        EXPECT_NEAR(f.Value(kGain_LoMid), c.gain, 1e-9);
    }
}

TEST(FrequencyDisplayMouse, ShiftAtThePressMakesTheDragTenTimesFinerWithTheCursorHidden)
{
    const struct
    {
        bool shift;
        float dx, dy;
    } cases[] = {{false, 100, 20}, {true, 10, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shift ? "with Shift" : "without Shift");
        DisplayFixture f;
        f.effect->Options().showBgText = false;
        // The handle exactly on a pixel, so the press point is its centre.
        f.Set(kBand_LoMid, 1);
        // The inverse mappings put the handle exactly on pixel (70, 60), so the press is on its
        // centre and the expected moves are exact.
        f.Set(kFreq_LoMid, f.display->FreqOfX(70.0f));
        f.Set(kGain_LoMid, f.display->DbOfY(60.0f));
        f.gfx->Tick();

        f.Press(70, 60, DisplayFixture::Left(c.shift));
        EXPECT_EQ(f.gfx->CursorHidden(), c.shift);
        // Ten steps of (10, 2) move the pointer by (100, 20); without Shift the handle follows
        // fully, with Shift held from the press it moves a tenth, (10, 2), and the cursor is
        // hidden and restored once each.
        for (int step = 1; step <= 10; ++step)
            f.DragTo(70 + 10 * step, 60 + 2 * step, DisplayFixture::Left(c.shift));
        f.Release(170, 80, DisplayFixture::Left(c.shift));

        EXPECT_NEAR(f.display->XOfFreq((float) f.Value(kFreq_LoMid)), 70.0f + c.dx, 0.01);
        EXPECT_NEAR(f.display->YOfDb((float) f.Value(kGain_LoMid)), 60.0f + c.dy, 0.01);
        EXPECT_FALSE(f.gfx->CursorHidden()) << "shown again at the release";
        EXPECT_EQ(f.gfx->CursorHideCount(), c.shift ? 1 : 0);
        EXPECT_EQ(f.gfx->CursorRestoreCount(), c.shift ? 1 : 0);
    }
}

TEST(FrequencyDisplayMouse, ADisplayDeletedMidDragClosesItsGesturesAndShowsTheCursor)
{
    DisplayFixture f;
    f.Set(kBand_LoMid, 1);
    f.gfx->Tick();
    f.Press(f.HandleX(1), f.HandleY(1), DisplayFixture::Left(true));
    ASSERT_TRUE(f.gfx->CursorHidden());
    ASSERT_FALSE(Contains(f.effect->gestureEnds, kFreq_LoMid));

    // A resize deletes every control, as a restored state with another size does.
    f.effect->freqDisplay = nullptr;
    f.effect->analyserView = nullptr;
    f.gfx->Resize(306, 569);
    EXPECT_FALSE(f.gfx->CursorHidden());
    EXPECT_EQ(f.gfx->CursorRestoreCount(), 1);
    EXPECT_TRUE(Contains(f.effect->gestureEnds, kFreq_LoMid));
    EXPECT_TRUE(Contains(f.effect->gestureEnds, kGain_LoMid));
}

TEST(FrequencyDisplayMouse, TheEffectDestroyedMidDragTakesTheDisplayWithItSafely)
{
    DisplayFixture f;
    f.Set(kBand_LoMid, 1);
    f.gfx->Tick();
    f.Press(f.HandleX(1), f.HandleY(1), DisplayFixture::Left(true));
    ASSERT_TRUE(f.gfx->CursorHidden());
    f.effect.reset(); // the display goes with the editor, after the effect's own parts
    // Passes as long as destroying the effect mid-drag does not crash.
    SUCCEED();
}

TEST(FrequencyDisplayMouse, TheWheelTurnsABandsQOrACutFiltersOrderInOneGesture)
{
    const struct
    {
        int handle, param;
        double start;
        int notches;
        bool shift;
        double expected, tolerance;
    } cases[] = {
        {1, kQ_LoMid, 0.707, 1, false, 0.850, 0.001},   // 1/20 of the logarithmic range
        {1, kQ_LoMid, 0.707, 1, true, 0.720, 0.001},    // a tenth of that
        {1, kQ_LoMid, 12.0, 1, false, 12.0, 1e-9},      // at the top already
        {4, kOrder_HP, 7, 1, false, 7, 0},               // 48 dB per octave stays
        {4, kOrder_HP, 3, -1, false, 2, 0},
        {5, kOrder_LP, 0, -1, false, 0, 0},
        {5, kOrder_LP, 3, 2, false, 5, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "handle " << c.handle << " from " << c.start << ", " << c.notches
                                          << " notches" << (c.shift ? " with Shift" : ""));
        DisplayFixture f;
        // The cut filters are moved to 200 Hz and 5 kHz so each handle sits on its own spot under
        // the wheel.
        f.Set(kFreq_HP, 200);
        f.Set(kFreq_LP, 5000);
        f.Set(c.param, c.start);
        f.gfx->Tick();
        IMouseKeys keys;
        keys.S = c.shift;
        f.gfx->DispatchMouseWheel(f.HandleX(c.handle), f.HandleY(c.handle), keys, c.notches);
        EXPECT_NEAR(f.Value(c.param), c.expected, c.tolerance);
        // Each wheel event, even one that changes nothing at a limit, is exactly one gesture on
        // the turned parameter.
        EXPECT_EQ(f.effect->gestureBegins, std::vector<int>{c.param});
        EXPECT_EQ(f.effect->gestureEnds, std::vector<int>{c.param});
    }

    DisplayFixture f;
    f.gfx->Tick();
    f.gfx->DispatchMouseWheel(150, 90, IMouseKeys(), 1);
    EXPECT_TRUE(f.effect->gestureBegins.empty()) << "no handle under the wheel, nothing changes";
}

TEST(FrequencyDisplayMouse, ARightClickOpensTheOptionsMenuAtThePointer)
{
    DisplayFixture f;
    // LoMid at 3 kHz above HiMid at 750 Hz puts the peak bands out of order, so sorting shows as a
    // swap.
    f.Set(kFreq_LoMid, 3000);
    f.Set(kFreq_HiMid, 750);
    f.gfx->Tick();
    f.gfx->QueueMenuChoice("Sort Peak Bands");
    f.Press(150, 90, DisplayFixture::Right());
    f.Release(150, 90, DisplayFixture::Right());

    ASSERT_EQ(f.gfx->Menus().size(), 1u);
    // The menu opens on a zero-size rect at the pointer, and the queued choice swaps the two
    // frequencies.
    EXPECT_EQ(f.gfx->Menus()[0].rect, IRect(150, 90, 150, 90));
    EXPECT_EQ(f.gfx->Menus()[0].chosen, "Sort Peak Bands");
    EXPECT_EQ(f.Value(kFreq_LoMid), 750.0);
    EXPECT_EQ(f.Value(kFreq_HiMid), 3000.0);
}
