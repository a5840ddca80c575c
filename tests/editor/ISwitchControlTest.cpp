// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorTestSupport.h"
#include "IControls.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The strip's frames are 10 by 6, and the switch sits at the origin, so Shown's sample at (5, 3)
// is the centre of whichever frame is drawn.
constexpr int kFrameW = 10, kFrameH = 6;

// SwitchFixture builds an editor holding one switch at (0, 0) over a generated strip of `frames`
// frames. It ticks once so the starting frame is on the surface before any test reads a pixel. A
// paramIdx of -1 leaves the switch unbound.
struct SwitchFixture : EditorFixture
{
    SwitchFixture(int frames, bool reversed, int paramIdx = kTestOn, PluginApi api = PluginApi::VST3)
        : EditorFixture(api), strip(MakeStrip(kFrameW, kFrameH, frames))
    {
        const IBitmapRef ref = RefOf(*strip, frames);
        // Both kinds are stored through an ISwitchControl pointer, so the reversed switch must
        // convert to it; the choice only changes which frame each value draws.
        sw = reversed ? new ISwitchReversedControl(&plug, 0, 0, paramIdx, ref) : new ISwitchControl(&plug, 0, 0, paramIdx, ref);
        gfx->AddControl(sw);
        gfx->Tick();
    }
    RPixel Shown() const { return Pixel(kFrameW / 2, kFrameH / 2); }

    // The strip is kept for the fixture's whole life because the control's bitmap reference is
    // made from it.
    std::unique_ptr<RMemBitmap> strip;
    ISwitchControl* sw = nullptr;
};
} // namespace

// Each click is one edit wrapped in its own gesture, so two clicks give host values 1 then 0, and
// two begins and two ends.
TEST(ISwitchControl, ATwoFrameSwitchTogglesOnEachClickAndDrawsItsFrame)
{
    SwitchFixture f(2, false);
    EXPECT_EQ(f.sw->Rect(), IRect(0, 0, kFrameW, kFrameH));
    EXPECT_EQ(f.Shown(), FrameColour(0));
    f.Click(3, 3);
    f.gfx->Tick();
    EXPECT_EQ(f.plug.Param(kTestOn)->Value(), 1.0);
    EXPECT_EQ(f.Shown(), FrameColour(1));
    f.Click(3, 3);
    f.gfx->Tick();
    EXPECT_EQ(f.plug.Param(kTestOn)->Value(), 0.0);
    EXPECT_EQ(f.Shown(), FrameColour(0));
    EXPECT_EQ(f.plug.hostValues, (std::vector<std::pair<int, double>>{{kTestOn, 1.0}, {kTestOn, 0.0}}));
    EXPECT_EQ(f.plug.gestureBegins.size(), 2u);
    EXPECT_EQ(f.plug.gestureEnds.size(), 2u);
}

TEST(ISwitchControl, ADoubleClickLeavesTheSwitchWhereItStarted)
{
    for (double start : {0.0, 1.0})
    {
        SwitchFixture f(2, false);
        f.plug.Param(kTestOn)->SetPlain(start);
        // This pushes the start value into the control as well, so the control's value matches the
        // parameter; otherwise a start of 1 would leave the control at 0.
        f.gfx->PushParamToControls(kTestOn, start, false);
        // As the window delivers it: press, release, double click, release.
        f.gfx->DispatchMouseDown(3, 3, EditorFixture::Left());
        f.gfx->DispatchMouseUp(3, 3, EditorFixture::Left());
        f.gfx->DispatchDoubleClick(3, 3, EditorFixture::Left());
        f.gfx->DispatchMouseUp(3, 3, EditorFixture::Left());
        f.gfx->Tick();
        EXPECT_EQ(f.plug.Param(kTestOn)->Value(), start);
        EXPECT_EQ(f.Shown(), FrameColour((int) start));
        // The press toggles, and the double click toggles back, so the value returns to its start
        // after two edits that reach the host.
        EXPECT_EQ(f.plug.hostValues.size(), 2u) << "both clicks are edits the host hears";
        EXPECT_EQ(f.plug.gestureBegins.size(), f.plug.gestureEnds.size());
    }
}

// For three frames, each click steps 0, 1, 2 and then wraps to 0. A reversed strip draws frame
// (frames - 1 - step), so the same steps show 2, 1, 0, 2, 1.
TEST(ISwitchControl, ClicksCycleThroughEveryFrameAndReversedStripsRunBackwards)
{
    struct Case
    {
        int frames;
        bool reversed;
        std::vector<int> shown; // frame drawn at the start and after each click
    } cases[] = {
        {3, false, {0, 1, 2, 0, 1}},
        {3, true, {2, 1, 0, 2, 1}},
        {2, true, {1, 0, 1}},
        {1, false, {0, 0, 0}}, // a one-frame strip jumps 0 -> 1 -> 0 and always shows its frame
    };
    for (const Case& c : cases)
    {
        // An unbound switch: only the control's own value moves.
        SwitchFixture f(c.frames, c.reversed, -1);
        for (size_t i = 0; i < c.shown.size(); ++i)
        {
            // Entry 0 checks the frame drawn before any click.
            if (i > 0)
                f.Click(3, 3);
            f.gfx->Tick();
            EXPECT_EQ(f.Shown(), FrameColour(c.shown[i]))
                << c.frames << " frames" << (c.reversed ? ", reversed" : "") << ", after " << i << " clicks";
        }
    }
}

// Under VST2 a right click toggles the switch like a left click does, and leaves the menu list
// empty.
TEST(ISwitchControl, ARightClickUnderVst2AlsoSwitchesAndOpensNoPrompt)
{
    SwitchFixture f(2, false, kTestOn, PluginApi::VST2);
    f.Click(3, 3, EditorFixture::Right());
    EXPECT_EQ(f.plug.Param(kTestOn)->Value(), 1.0);
    EXPECT_TRUE(f.gfx->Menus().empty());
}
