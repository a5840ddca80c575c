// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorTestSupport.h"
#include "IControls.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// One knob frame is 20 × 28 pixels.
constexpr int kKnobW = 20, kKnobH = 28;

IMouseKeys Keys(bool shift, bool ctrl)
{
    // The left button with the given modifiers.
    IMouseKeys k = EditorFixture::Left();
    k.S = shift;
    k.C = ctrl;
    return k;
}

// A 28-pixel knob at (0, 0) on the gain parameter (-24..24 dB, normalised linearly).
struct KnobFixture : EditorFixture
{
    explicit KnobFixture(PluginApi api = PluginApi::VST3) : EditorFixture(api), strip(MakeStrip(kKnobW, kKnobH, 240))
    {
        // A gearing of 4 with a 28 px height covers the full range in 4 · 28 = 112 px.
        knob = new IKnobMultiControl(&plug, 0, 0, kTestGain, RefOf(*strip, 240), 4.0);
        gfx->AddControl(knob);
        // Each fixture starts at normalised 0 with the value pushed to the knob.
        SetGain(0.0);
    }
    void SetGain(double normalized)
    {
        plug.Param(kTestGain)->SetFromNormalized(normalized);
        // The same normalised value goes to the parameter and to the knob, so the two agree.
        gfx->PushParamToControls(kTestGain, normalized, true);
    }
    // Presses at the knob, moves by dy pixels in moves of at most 7, releases.
    void Drag(int dy, IMouseKeys keys)
    {
        int y = 10;
        gfx->DispatchMouseDown(5, y, keys);
        const int end = y + dy;
        // Moves in steps of at most 7 px toward the end: a dy of -16 drags by -7, -7 and -2.
        while (y != end)
        {
            y += end > y ? std::min(7, end - y) : std::max(-7, end - y);
            gfx->DispatchMouseDrag(5, y, keys);
        }
        gfx->DispatchMouseUp(5, y, keys);
    }
    double Gain() const { return plug.Param(kTestGain)->NormalizedValue(); }

    std::unique_ptr<RMemBitmap> strip;
    IKnobMultiControl* knob = nullptr;
};

// The slope knobs: an 8-frame strip on the 0..7 order parameter, stepped; the mirrored one with
// negative gearing, as the high-pass slope knob.
struct SlopeFixture : EditorFixture
{
    SlopeFixture(bool mirrored, int order) : strip(MakeStrip(kKnobW, kKnobH, 8))
    {
        // The fixture's parameter has the 0..7 range, one frame per order.
        const IBitmapRef ref = RefOf(*strip, 8);
        knob = mirrored ? new IKnobMultiReversedControl(&plug, 0, 0, kTestOrder, ref, -4.0)
                        : new IKnobPollingControl(&plug, 0, 0, kTestOrder, ref, 4.0);
        knob->SetStepped(true);
        gfx->AddControl(knob);
        plug.Param(kTestOrder)->SetPlain(order);
        // The tick's poll brings the knob to the order set just before.
        gfx->Tick(); // polls the parameter
    }
    int Order() const { return (int) plug.Param(kTestOrder)->Value(); }
    // The pixel at the centre of the knob shows which frame is drawn.
    RPixel Shown() const { return Pixel(kKnobW / 2, kKnobH / 2); }

    std::unique_ptr<RMemBitmap> strip;
    IKnobPollingControl* knob = nullptr;
};
} // namespace

TEST(IKnobControl, DragsCoverTheRangeInGearingTimesTheHeightAndTenTimesThatWithShiftOrCtrl)
{
    // The full range takes 112 px, and 1120 px with shift or ctrl. So 56 px is half, -112 px with
    // shift is 0.1, and -560 px with ctrl from 0.25 adds 0.5. Drags past the end stop at 1 (from
    // -200) or at 0 (from 300 down).
    struct Case
    {
        int dy; // negative: upwards
        bool shift, ctrl;
        double start, expected; // normalised
    } cases[] = {
        {-112, false, false, 0.0, 1.0}, {-56, false, false, 0.0, 0.5},  {56, false, false, 1.0, 0.5},
        {-1120, true, false, 0.0, 1.0}, {-1120, false, true, 0.0, 1.0}, {-112, true, false, 0.0, 0.1},
        {-560, false, true, 0.25, 0.75}, {-200, false, false, 0.0, 1.0}, {300, false, false, 0.5, 0.0},
    };
    for (const Case& c : cases)
    {
        KnobFixture f;
        f.SetGain(c.start);
        f.Drag(c.dy, Keys(c.shift, c.ctrl));
        EXPECT_NEAR(f.Gain(), c.expected, 1e-9) << "drag " << c.dy << " px" << (c.shift ? " shift" : "")
                                                << (c.ctrl ? " ctrl" : "") << " from " << c.start;
        // A whole drag is one gesture, whatever its steps.
        EXPECT_EQ(f.plug.gestureBegins, std::vector<int>{kTestGain});
        EXPECT_EQ(f.plug.gestureEnds, std::vector<int>{kTestGain});
    }
}

TEST(IKnobControl, AWheelNotchMovesAHundredthOrAThousandthWithShiftOrCtrl)
{
    // A notch is 0.01 of the range, or 0.001 with shift, ctrl or both: two notches down with both
    // give 0.5 − 0.002 = 0.498.
    struct Case
    {
        int notches;
        bool shift, ctrl;
        double expected;
    } cases[] = {{1, false, false, 0.51}, {-3, false, false, 0.47}, {1, true, false, 0.501},
                 {1, false, true, 0.501}, {-2, true, true, 0.498}};
    for (const Case& c : cases)
    {
        KnobFixture f;
        f.SetGain(0.5);
        f.gfx->DispatchMouseWheel(5, 10, Keys(c.shift, c.ctrl), c.notches);
        EXPECT_NEAR(f.Gain(), c.expected, 1e-12) << c.notches << " notches";
        EXPECT_EQ(f.plug.gestureBegins.size(), 1u) << "a wheel edit is one gesture";
        EXPECT_EQ(f.plug.gestureEnds.size(), 1u);
    }
}

TEST(IKnobControl, AKnobDrawsTheFrameOfItsValue)
{
    KnobFixture f;
    EXPECT_EQ(f.knob->Rect(), IRect(0, 0, kKnobW, kKnobH));
    // Frame = value · 239 rounded: 0.3 gives 71.7 → 72 and 0.5 gives 119.5 → 120.
    for (auto [v, frame] : {std::pair<double, int>{0.0, 0}, {1.0, 239}, {0.5, 120}, {0.3, 72}})
    {
        f.SetGain(v);
        f.gfx->Tick();
        EXPECT_EQ(f.Pixel(10, 14), FrameColour(frame)) << "value " << v;
    }
}

TEST(IKnobControl, ARightClickOnAKnobUnderVst2DoesNothing)
{
    KnobFixture f(PluginApi::VST2);
    f.SetGain(0.25);
    // Under VST2 a right click on this knob opens no entry and no menu and changes nothing.
    f.Click(5, 10, EditorFixture::Right());
    f.gfx->Tick();
    EXPECT_TRUE(f.gfx->Entries().empty());
    EXPECT_TRUE(f.gfx->Menus().empty());
    EXPECT_TRUE(f.plug.hostValues.empty());
    EXPECT_DOUBLE_EQ(f.Gain(), 0.25);
}

TEST(IKnobControl, SlopeKnobsStepOneOrderPerNotchAndTheMirroredOneRunsBackwards)
{
    // One notch moves the plain knob one order up and the mirrored one down, stopping at 0 and 7.
    // The mirrored knob shows frame 7 − order, so its strip runs backwards.
    struct Case
    {
        bool mirrored;
        int order, notches, expected;
    } cases[] = {
        {false, 3, 1, 4}, {false, 3, -1, 2}, {true, 3, 1, 2},  {true, 3, -1, 4},
        {false, 7, 1, 7}, {false, 0, -1, 0}, {true, 0, 1, 0},  {true, 7, -1, 7},
        {false, 0, 1, 1}, {false, 6, 1, 7},  {false, 3, 2, 5}, {true, 5, 2, 3},
    };
    for (const Case& c : cases)
    {
        SlopeFixture f(c.mirrored, c.order);
        f.gfx->DispatchMouseWheel(5, 10, IMouseKeys(), c.notches);
        f.gfx->Tick();
        EXPECT_EQ(f.Order(), c.expected) << (c.mirrored ? "mirrored" : "plain") << " from " << c.order << ", "
                                         << c.notches << " notches";
        EXPECT_EQ(f.Shown(), FrameColour(c.mirrored ? 7 - c.expected : c.expected)) << "frame of order " << c.expected;
    }
}

TEST(IKnobControl, NotchesWithARedrawCheckBetweenThemVisitEveryOrder)
{
    for (bool mirrored : {false, true})
    {
        // Each knob starts at the end of the range opposite the one its notches move toward.
        SlopeFixture f(mirrored, mirrored ? 7 : 0);
        for (int order = 1; order <= 7; ++order)
        {
            f.gfx->DispatchMouseWheel(5, 10, IMouseKeys(), 1);
            f.gfx->Tick();
            // With a tick between notches, every order from one end to the other must be reached
            // in turn.
            EXPECT_EQ(f.Order(), mirrored ? 7 - order : order) << (mirrored ? "mirrored" : "plain");
        }
    }
}

TEST(IKnobControl, ASteppedDragIgnoresSixteenPixelsAndStepsOncePerSeventeen)
{
    struct Case
    {
        // 16 px of drag change nothing, 17 px step once, 33 px still once and 34 px twice. Upward
        // drags raise the plain knob's order and lower the mirrored one's.
        bool mirrored;
        int dy; // moved one pixel at a time; negative is upwards
        int expected;
    } cases[] = {
        {false, -16, 3}, {false, -17, 4}, {false, -33, 4}, {false, -34, 5}, {false, 17, 2},
        {true, -16, 3},  {true, -17, 2},  {true, 17, 4},   {true, 34, 5},
    };
    for (const Case& c : cases)
    {
        SlopeFixture f(c.mirrored, 3);
        int y = 10;
        f.gfx->DispatchMouseDown(5, y, EditorFixture::Left());
        for (int i = 0; i < (c.dy < 0 ? -c.dy : c.dy); ++i)
            f.gfx->DispatchMouseDrag(5, y += c.dy < 0 ? -1 : 1, EditorFixture::Left());
        f.gfx->DispatchMouseUp(5, y, EditorFixture::Left());
        EXPECT_EQ(f.Order(), c.expected) << (c.mirrored ? "mirrored" : "plain") << ", " << c.dy << " px";
    }
}

TEST(IKnobControl, PollingKnobsFollowTheirParameterAndCallBackOnlyForUserEdits)
{
    SlopeFixture f(false, 2);
    int edits = 0;
    f.knob->SetEditCallback([&] { ++edits; });
    f.plug.Param(kTestOrder)->SetPlain(6); // as a host or a state restore would, with no push
    f.gfx->Tick();
    EXPECT_EQ(f.Shown(), FrameColour(6));
    f.plug.Param(kTestOrder)->SetPlain(7);
    f.gfx->PushParamToControls(kTestOrder, 7.0, false);
    f.gfx->Tick();
    EXPECT_EQ(f.Shown(), FrameColour(7));
    EXPECT_EQ(edits, 0) << "values from the effect are no edits";

    // One notch down from 7 gives 6 and counts as an edit.
    f.gfx->DispatchMouseWheel(5, 10, IMouseKeys(), -1);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(f.Order(), 6);
    f.gfx->DispatchDoubleClick(5, 10, EditorFixture::Left()); // restores the default, 2
    f.gfx->Tick();
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(f.Order(), 2);
    EXPECT_EQ(f.Shown(), FrameColour(2));
}

TEST(IKnobControl, SteppingNeedsARangeFromZeroOverOne)
{
    EditorFixture f;
    auto strip = MakeStrip(kKnobW, kKnobH, 8);
    auto* gain = new IKnobPollingControl(&f.plug, 0, 0, kTestGain, RefOf(*strip, 8));
    auto* order = new IKnobMultiReversedControl(&f.plug, 0, 0, kTestOrder, RefOf(*strip, 8), -4.0);
    auto* unbound = new IKnobPollingControl(&f.plug, 0, 0, -1, RefOf(*strip, 8));
    for (IKnobPollingControl* k : std::initializer_list<IKnobPollingControl*>{gain, order, unbound})
    {
        f.gfx->AddControl(k);
        k->SetStepped(true);
    }
    // A stepped knob has a zero Step unless its parameter's range starts at 0; gain starts at -24.
    EXPECT_EQ(gain->Step(), 0.0) << "-24..24 does not start at 0";
    // An unbound knob has no range to step over.
    EXPECT_EQ(unbound->Step(), 0.0);
    // The mirrored order knob's step is negative.
    EXPECT_DOUBLE_EQ(order->Step(), -1.0 / 6.0);
    order->SetStepped(false);
    // Turning stepping off brings the step back to 0.
    EXPECT_EQ(order->Step(), 0.0);
}
