// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Fills its rectangle with a colour that encodes its value: red = value · 255.
class SolidControl : public IControl
{
public:
    SolidControl(IPlugBase* plug, const IRect& r, int paramIdx = -1) : IControl(plug, r, paramIdx) {}
    bool Draw(IGraphics& g) override
    {
        // Counts the draws, so tests can tell which controls a redraw reached.
        ++draws;
        g.FillRect(IRGBA(255, (int) (Value() * 255.0 + 0.5), 0, 0), Rect());
        if (onDraw)
            onDraw();
        return true;
    }
    void MouseDown(int x, int y, const IMouseKeys& keys) override
    {
        events.push_back("down");
        // The base class's press handling still runs, and onDown fires after it, so a test can act
        // from inside a press.
        IControl::MouseDown(x, y, keys);
        if (onDown)
            onDown();
    }
    void MouseUp(int, int, const IMouseKeys&) override { events.push_back("up"); }
    void MouseDrag(int, int, int dX, int dY, const IMouseKeys&) override
    {
        events.push_back("drag " + std::to_string(dX) + "," + std::to_string(dY));
    }
    void MouseOver(int, int, const IMouseKeys&) override { events.push_back("over"); }
    void MouseOut() override { events.push_back("out"); }

    int draws = 0;
    std::vector<std::string> events;
    // Optional hooks run at the end of Draw and MouseDown; they let a test push values or resize
    // during those calls.
    std::function<void()> onDraw, onDown;
};

int Red(RPixel p)
{
    return RRed(p);
}
} // namespace

TEST(IRect, MeetsCountsATouchingRightOrBottomEdgeButNotALeftOrTopOne)
{
    const IRect area(0, 0, 10, 10);
    EXPECT_TRUE(area.Meets(IRect(10, 0, 20, 10))) << "control starting at the area's right edge";
    EXPECT_TRUE(area.Meets(IRect(0, 10, 10, 20))) << "control starting at the area's bottom edge";
    EXPECT_FALSE(IRect(10, 0, 20, 10).Meets(area)) << "the area starting at the control's right edge";
    EXPECT_FALSE(area.Meets(IRect(11, 0, 20, 10)));
    EXPECT_EQ(area.Intersect(IRect(5, 5, 20, 20)), IRect(5, 5, 10, 10));
    EXPECT_TRUE(area.Intersect(IRect(11, 0, 20, 10)).Empty());
    // An empty rectangle adds nothing to a union.
    EXPECT_EQ(IRect().Union(IRect(1, 2, 3, 4)), IRect(1, 2, 3, 4));
}

TEST(IGraphics, TwoControlsOnOneParameterBothFollowAPushAndAnUnchangedValueMarksNothing)
{
    EditorFixture f;
    auto* a = new SolidControl(&f.plug, IRect(0, 0, 10, 10), kTestGain);
    auto* b = new SolidControl(&f.plug, IRect(20, 0, 30, 10), kTestGain);
    f.gfx->AddControl(a);
    f.gfx->AddControl(b);
    f.gfx->Tick();

    // The plain 12 dB normalises to (12 + 24) / 48 = 0.75, and both controls on the parameter take
    // it.
    f.gfx->PushParamToControls(kTestGain, 12.0, false); // plain: normalised 0.75
    EXPECT_DOUBLE_EQ(a->Value(), 0.75);
    EXPECT_DOUBLE_EQ(b->Value(), 0.75);
    f.gfx->Tick();
    // 0.75 · 255 + 0.5 = 191.75, which truncates to 191.
    EXPECT_EQ(Red(f.Pixel(5, 5)), 191);
    EXPECT_EQ(Red(f.Pixel(25, 5)), 191);

    f.gfx->Tick(); // the redraw left pending by the push
    IRect dirty;
    f.gfx->PushParamToControls(kTestGain, 0.75, true);
    // Pushing the value the controls already hold leaves no dirty area.
    EXPECT_FALSE(f.gfx->CollectDirtyArea(dirty)) << "the same value marks nothing";
}

TEST(IGraphics, AValueArrivingWhileAControlIsDrawnIsDrawnAgainAtTheNextTick)
{
    EditorFixture f;
    auto* c = new SolidControl(&f.plug, IRect(0, 0, 10, 10), kTestGain);
    f.gfx->AddControl(c);
    f.gfx->Tick();
    f.gfx->Tick();
    // A second value arrives while the control is being drawn.
    c->onDraw = [&] { f.gfx->PushParamToControls(kTestGain, 1.0, true); };
    f.gfx->PushParamToControls(kTestGain, 0.5, true);
    f.gfx->Tick();
    // 0.5 · 255 + 0.5 = 128.
    EXPECT_EQ(Red(f.Pixel(5, 5)), 128) << "drawn with the value of its dirty mark";
    c->onDraw = nullptr;
    IRect dirty;
    // The value that arrived during the draw leaves the control's rectangle dirty for the next
    // tick.
    ASSERT_TRUE(f.gfx->CollectDirtyArea(dirty));
    EXPECT_EQ(dirty, IRect(0, 0, 10, 10));
    f.gfx->Tick();
    // The next tick draws 1.0 as red 255.
    EXPECT_EQ(Red(f.Pixel(5, 5)), 255);
}

TEST(IGraphics, OnlyTheDirtyAreaIsDrawnAndEveryControlMeetingItIsDrawnInListOrder)
{
    EditorFixture f;
    auto* under = new SolidControl(&f.plug, IRect(0, 0, 40, 40), kTestGain);
    auto* over = new SolidControl(&f.plug, IRect(10, 10, 20, 20));
    auto* apart = new SolidControl(&f.plug, IRect(60, 60, 70, 70), kTestGain);
    f.gfx->AddControl(under);
    f.gfx->AddControl(over);
    f.gfx->AddControl(apart);
    f.gfx->Tick();
    f.gfx->Tick();
    // Only the presentations from here on are checked.
    f.gfx->ClearPresented();

    over->SetValueFromUser(1.0); // unbound: nothing reaches the plug-in
    f.gfx->Tick();
    // Only the changed control's rectangle is presented, although `under` also meets it.
    ASSERT_EQ(f.gfx->Presented().size(), 1u);
    EXPECT_EQ(f.gfx->Presented()[0], IRect(10, 10, 20, 20));
    // `under` is drawn first and `over` after it, so the 255 of `over` stays on top.
    EXPECT_EQ(Red(f.Pixel(15, 15)), 255) << "the control on top stays on top";
    // `apart` was drawn by the first tick and by nothing since.
    EXPECT_EQ(apart->draws, 1) << "a control outside the area is not drawn again";
}

TEST(IGraphics, FrameOffsetsAreRoundedForStripsWhoseHeightTheCountDoesNotDivide)
{
    EditorFixture f;
    // 39 rows, 2 frames: the second frame starts at row 20 (19.5 rounded), not 19.
    RMemBitmap strip(4, 39);
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 4; ++x)
            strip.Row(y)[x] = RPack(255, y, 0, 0);
    const IBitmapRef ref = RefOf(strip, 2);
    auto* c = new IBitmapControl(&f.plug, 0, 0, kTestOn, ref);
    f.gfx->AddControl(c);
    // The control is one frame high: 39 / 2 = 19 rows.
    EXPECT_EQ(c->Rect(), IRect(0, 0, 4, 19));
    f.gfx->Tick();
    EXPECT_EQ(Red(f.Pixel(0, 0)), 0);
    f.plug.Param(kTestOn)->SetPlain(1.0);
    f.gfx->PushParamToControls(kTestOn, 1.0, false);
    f.gfx->Tick();
    // The second frame starts at strip row 20, the first row of the frame.
    EXPECT_EQ(Red(f.Pixel(0, 0)), 20);
    // Row 18 of the frame is strip row 20 + 18 = 38, the last row.
    EXPECT_EQ(Red(f.Pixel(0, 18)), 38) << "the last row of the strip";
}

TEST(IGraphics, FrameChoiceCoversTheRangeAndReversedStripsMirrorIt)
{
    // The frame chosen for a count, a value and the reversed switch. For example, 0.5 of 240
    // frames gives 120 (0.5 · 239 = 119.5 rounded up), 3/7 of 8 gives 3 and reversed gives 7 − 3 =
    // 4, and values past 0..1 end at the first or last frame.
    struct Case
    {
        int n;
        double v;
        bool reversed;
        int frame;
    } cases[] = {{240, 0.0, false, 0},   {240, 1.0, false, 239}, {240, 0.5, false, 120}, {8, 3.0 / 7, false, 3},
                 {8, 0.0, true, 7},      {8, 3.0 / 7, true, 4},  {1, 0.7, false, 0},     {2, 2.0, false, 1},
                 {2, -1.0, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IBitmapControl::FrameFor(c.n, c.v, c.reversed), c.frame) << c.n << " frames, value " << c.v;
}

TEST(IGraphics, AMissingBitmapDrawsNothingAndIsNotCached)
{
    struct Counting : IGraphicsHeadless
    {
        using IGraphicsHeadless::IGraphicsHeadless;
        // Counts each resource load before deferring to the headless one.
        std::unique_ptr<RMemBitmap> LoadBitmapResource(int id, const char* name) override
        {
            ++loads;
            return IGraphicsHeadless::LoadBitmapResource(id, name);
        }
        int loads = 0;
    };
    EditorTestPlug plug;
    auto* g = new Counting(&plug, 50, 50);
    plug.AttachEditor(g);
    const IBitmapRef missing = g->GetBitmap(60001, "nothing.png", 3);
    EXPECT_EQ(missing.bitmap, nullptr);
    g->GetBitmap(60001, "nothing.png", 3);
    // A bitmap that failed to load is not cached, so the second request loads again.
    EXPECT_EQ(g->loads, 2);
    g->AddControl(new IBitmapControl(&plug, 0, 0, -1, missing));
    g->AttachBackground(60002, "nothing.png");
    g->RedrawAll();
    // The surface keeps its zero pixel, because neither the control nor the background draws from
    // a missing bitmap.
    EXPECT_EQ(g->Surface()->At(0, 0), 0u);
}

TEST(IGraphics, EventsGoToTheTopmostVisibleControlAndTheCaptureKeepsThem)
{
    EditorFixture f;
    auto* bottom = new SolidControl(&f.plug, IRect(0, 0, 50, 50));
    auto* top = new SolidControl(&f.plug, IRect(10, 10, 30, 30));
    // `hidden` is added last, so it sits on top at the same rectangle as `top`, yet it must not be
    // hit.
    auto* hidden = new SolidControl(&f.plug, IRect(10, 10, 30, 30));
    f.gfx->AddControl(bottom);
    f.gfx->AddControl(top);
    f.gfx->AddControl(hidden);
    hidden->SetHidden(true);

    f.gfx->DispatchMouseDown(15, 15, EditorFixture::Left());
    f.gfx->DispatchMouseDrag(15, 15, EditorFixture::Left()); // no movement: nothing
    f.gfx->DispatchMouseDrag(40, 12, EditorFixture::Left()); // outside, still captured
    f.gfx->DispatchMouseUp(40, 12, EditorFixture::Left());
    // The captured control gets the drag delta from the press point, (40 − 15, 12 − 15) = (25,
    // -3), and the release too, both outside its rectangle.
    EXPECT_EQ(top->events, (std::vector<std::string>{"down", "drag 25,-3", "up"}));
    EXPECT_TRUE(bottom->events.empty());
    EXPECT_TRUE(hidden->events.empty());

    top->SetGrayed(true);
    f.gfx->DispatchMouseDown(15, 15, EditorFixture::Left());
    // With `top` grayed, the press passes through it to the control below.
    EXPECT_EQ(bottom->events.back(), "down") << "a grayed control is not hit";
    f.gfx->DispatchMouseUp(15, 15, EditorFixture::Left());

    EXPECT_FALSE(f.gfx->DispatchKeyDown(45, 45, KEY_SPACE)) << "keys over the first control are not handled";
}

TEST(IGraphics, MouseOverMovesBetweenControlsAndIgnoresAnIndexFromBeforeARebuild)
{
    EditorFixture f;
    auto* a = new SolidControl(&f.plug, IRect(0, 0, 10, 10));
    auto* b = new SolidControl(&f.plug, IRect(20, 0, 30, 10));
    // The full-size control takes index 0, so `a` is 1 and `b` is 2.
    f.gfx->AddControl(new SolidControl(&f.plug, IRect(0, 0, 100, 80)));
    f.gfx->AddControl(a);
    f.gfx->AddControl(b);
    EXPECT_TRUE(f.gfx->DispatchMouseOver(5, 5, IMouseKeys()));
    EXPECT_TRUE(f.gfx->DispatchMouseOver(25, 5, IMouseKeys()));
    // Moving from `a` to `b` sends `a` its over and then its out.
    EXPECT_EQ(a->events, (std::vector<std::string>{"over", "out"}));
    EXPECT_EQ(f.gfx->MouseOverIdx(), 2);

    // The resize rebuilds the list, after which index 2 from before no longer exists and must not
    // be used.
    f.gfx->Resize(120, 90); // the rebuilt list is shorter
    f.gfx->AddControl(new SolidControl(&f.plug, IRect(0, 0, 120, 90)));
    EXPECT_TRUE(f.gfx->DispatchMouseOver(5, 5, IMouseKeys()));
    EXPECT_EQ(f.gfx->MouseOverIdx(), 0);

    f.gfx->SetMouseOverEnabled(false);
    // With mouse-over turned off, the dispatch reports that it handled nothing.
    EXPECT_FALSE(f.gfx->DispatchMouseOver(5, 5, IMouseKeys()));
}

TEST(IGraphics, ARightClickUnderVst3OpensTheHostMenuAndSendsNoGesture)
{
    EditorFixture f(PluginApi::VST3);
    auto* knob = new SolidControl(&f.plug, IRect(0, 0, 10, 10), kTestGain);
    f.gfx->AddControl(knob);
    // Under VST3 a right click on a bound control opens the host's menu for its parameter at the
    // click's coordinates.
    f.Click(4, 6, EditorFixture::Right());
    ASSERT_EQ(f.plug.hostParamMenus.size(), 1u);
    EXPECT_EQ(f.plug.hostParamMenus[0].paramIdx, kTestGain);
    EXPECT_EQ(f.plug.hostParamMenus[0].x, 4);
    EXPECT_EQ(f.plug.hostParamMenus[0].y, 6);
    // The press goes to the host menu and only the release reaches the control, and no gesture
    // begins or ends.
    EXPECT_EQ(knob->events, std::vector<std::string>{"up"}) << "the press never reaches the control";
    EXPECT_TRUE(f.plug.gestureBegins.empty());
    EXPECT_TRUE(f.plug.gestureEnds.empty()) << "the release after the host's menu ends no gesture";
}

TEST(IGraphics, ARightClickUnderVst2PromptsInsideOneGesture)
{
    EditorFixture f(PluginApi::VST2);
    auto* sw = new SolidControl(&f.plug, IRect(0, 0, 10, 10), kTestOn);
    sw->SetPromptDisabled(false);
    f.gfx->AddControl(sw);
    // The queued choice answers the prompt menu that the right click opens.
    f.gfx->QueueMenuChoice("on");
    f.Click(5, 5, EditorFixture::Right());
    ASSERT_EQ(f.gfx->Menus().size(), 1u);
    EXPECT_EQ(f.gfx->Menus()[0].texts, (std::vector<std::string>{"off", "on"}));
    // The menu lists the switch's two states and checks "off", the value it has now.
    EXPECT_EQ(f.gfx->Menus()[0].flags, (std::vector<int>{kMenuChecked, 0}));
    EXPECT_EQ(f.plug.Param(kTestOn)->Value(), 1.0);
    EXPECT_EQ(f.plug.gestureBegins, std::vector<int>{kTestOn});
    EXPECT_EQ(f.plug.gestureEnds, std::vector<int>{kTestOn});
    ASSERT_EQ(f.plug.hostValues.size(), 1u);
    // Choosing "on" sends one host value, 1.0, between one gesture begin and one end.
    EXPECT_EQ(f.plug.hostValues[0].second, 1.0);
}

TEST(IGraphics, EveryGestureEndFollowsABeginAndEditsOutsideAPressAreWrapped)
{
    EditorFixture f;
    auto* knob = new SolidControl(&f.plug, IRect(0, 0, 10, 10), kTestGain);
    f.gfx->AddControl(knob);
    // A double click as the window delivers it: press, release, double click, release.
    f.gfx->DispatchMouseDown(5, 5, EditorFixture::Left());
    f.gfx->DispatchMouseUp(5, 5, EditorFixture::Left());
    // SetValue alone sends nothing to the host: only one host value is recorded below.
    knob->SetValue(0.9);
    f.gfx->DispatchDoubleClick(5, 5, EditorFixture::Left());
    f.gfx->DispatchMouseUp(5, 5, EditorFixture::Left());
    EXPECT_DOUBLE_EQ(f.plug.Param(kTestGain)->Value(), 0.0) << "the double click restores the default";
    // The first press and the double click each open and close a gesture.
    EXPECT_EQ(f.plug.gestureBegins, (std::vector<int>{kTestGain, kTestGain}));
    EXPECT_EQ(f.plug.gestureEnds, (std::vector<int>{kTestGain, kTestGain}));
    ASSERT_EQ(f.plug.hostValues.size(), 1u);
    // The default of 0 dB normalises to (0 + 24) / 48 = 0.5.
    EXPECT_DOUBLE_EQ(f.plug.hostValues[0].second, 0.5);

    // A typed value is committed after the press that opened the entry has ended.
    f.gfx->CommitTextEntry(knob, f.plug.Param(kTestGain), "6");
    EXPECT_DOUBLE_EQ(f.plug.Param(kTestGain)->Value(), 6.0);
    // A third begin/end pair wraps the commit, since no press is active then.
    EXPECT_EQ(f.plug.gestureBegins.size(), 3u);
    EXPECT_EQ(f.plug.gestureEnds.size(), 3u);
    EXPECT_EQ(f.plug.hostValues.size(), 2u);
}

TEST(IGraphics, TypedTextWithoutADigitChangesNothing)
{
    EditorFixture f;
    auto* knob = new SolidControl(&f.plug, IRect(0, 0, 10, 10), kTestFreq);
    f.gfx->AddControl(knob);
    for (const char* text : {"", "-", "k", "+."})
        f.gfx->CommitTextEntry(knob, f.plug.Param(kTestFreq), text);
    // 1000 Hz is the parameter's value before any commit, so no text without a digit changed it.
    EXPECT_EQ(f.plug.Param(kTestFreq)->Value(), 1000.0);
    EXPECT_TRUE(f.plug.hostValues.empty());
}

TEST(IGraphics, AControlThatResizesTheEditorFromItsHandlerIsNotTouchedAfterwards)
{
    EditorFixture f;
    // The resize rebuilds the list with one 200 × 160 control.
    f.plug.onResize = [&] { f.gfx->AddControl(new SolidControl(&f.plug, IRect(0, 0, 200, 160))); };
    auto* button = new SolidControl(&f.plug, IRect(0, 0, 10, 10), kTestGain);
    // The press handler resizes the editor, replacing the list while the dispatch is still in it.
    button->onDown = [&] { f.gfx->Resize(200, 160); };
    f.gfx->AddControl(button);
    f.gfx->DispatchMouseDown(5, 5, EditorFixture::Left());
    ASSERT_EQ(f.gfx->NControls(), 1);
    EXPECT_NE(f.gfx->GetControl(0), button);
    // The capture is dropped with the old list, so the drag and release that follow go to no stale
    // control.
    EXPECT_EQ(f.gfx->CaptureIdx(), -1);
    f.gfx->DispatchMouseDrag(8, 8, EditorFixture::Left());
    f.gfx->DispatchMouseUp(8, 8, EditorFixture::Left());
    // Gestures stay balanced although the control that began one is gone.
    EXPECT_EQ(f.plug.gestureBegins.size(), f.plug.gestureEnds.size());
    EXPECT_EQ(f.plug.resizeRequests, (std::vector<std::pair<int, int>>{{200, 160}}));
    f.gfx->Tick();
    // The surface takes the new width only at the tick after the request.
    EXPECT_EQ(f.gfx->Surface()->Width(), 200);
}

TEST(IGraphics, AnEmptyEditorPresentsNothingAndDrawsNothing)
{
    EditorFixture f;
    // Drawing an area with no controls in the list presents no rectangle.
    f.gfx->DrawArea(IRect(0, 0, 100, 80));
    EXPECT_TRUE(f.gfx->Presented().empty());
}

TEST(IGraphics, TextIsDrawnUnclippedToItsBoxButOnlyInsideTheSurface)
{
    EditorFixture f;
    struct TextControl : IControl
    {
        TextControl(IPlugBase* p) : IControl(p, IRect(0, 0, 100, 80)) {}
        bool Draw(IGraphics& g) override
        {
            g.FillRect(IRGBA(255, 0, 0, 0), Rect());
            ITextStyle style("Verdana", 14, IRGBA(255, 255, 255, 255), ITextStyle::kNormal, ITextStyle::kLeft);
            // The 2 × 2 box is far smaller than the text, and the second box lies far outside the
            // surface; both calls must still succeed.
            ok = g.DrawStyledText(style, "8888", IRect(10, 10, 12, 12)) &&
                 g.DrawStyledText(style, "far away", IRect(-100000, 900000, 0, 0));
            return true;
        }
        bool ok = false;
    };
    auto* c = new TextControl(&f.plug);
    f.gfx->AddControl(c);
    f.gfx->Tick();
    EXPECT_TRUE(c->ok);
    int lit = 0;
    // Counts bright pixels right of the first box, where only the text that overflows it can be.
    for (int y = 10; y < 30; ++y)
        for (int x = 12; x < 60; ++x)
            lit += RRed(f.Pixel(x, y)) > 128;
    EXPECT_GT(lit, 20) << "the text runs on past the right edge of its box";
}
