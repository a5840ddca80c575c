// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's editor over its life: made at construction for the saved default size, resized
// when it opens, rebuilt after a size change from a menu or a restored state, with references
// that always point into the current layout.
#include "EffectEditorFixture.h"
#include "FrequencyDisplay.h"
#include "IControls.h"
#include "PlugLockGuard.h"

#include <atomic>
#include <thread>

namespace
{
// A saved state of fx with the size index changed to sizeIdx and the gain range to range.
IStateChunk StateWith(Parvel& fx, int sizeIdx, float range)
{
    // The options are swapped in only around serialization and then put back, so the chunk alone
    // carries sizeIdx and range while fx is unchanged.
    const int oldSize = fx.Options().sizeIndex;
    const float oldRange = fx.Options().magRange;
    fx.Options().sizeIndex = sizeIdx;
    fx.Options().magRange = range;
    IStateChunk chunk;
    fx.SerializeEffectState(chunk);
    fx.Options().sizeIndex = oldSize;
    fx.Options().magRange = oldRange;
    return chunk;
}

// A reference passes only if it points at a control attached to g and the analyser view is the
// display's own. This catches pointers left over from an earlier layout.
void ExpectReferencesInto(const Parvel& fx, const IGraphics& g)
{
    EXPECT_GE(g.IndexOf(fx.gainDisplay), 0);
    EXPECT_GE(g.IndexOf(fx.sizeButton), 0);
    EXPECT_GE(g.IndexOf(fx.freqDisplay), 0);
    // This is asserted before freqDisplay is dereferenced below.
    ASSERT_NE(fx.freqDisplay, nullptr);
    EXPECT_EQ(fx.analyserView, fx.freqDisplay->GetAnalyserView());
}
} // namespace

TEST_F(EffectEditorTest, ANewInstanceLaysItsEditorOutForTheSavedSizeBeforeAnyWindow)
{
    // Size 2 from the saved settings gives 408 by 758, and it is laid out at construction with no
    // window open.
    home.WriteSettings("<PARVEL size=\"2\"/>");
    Make();
    EXPECT_FALSE(gfx->IsWindowOpen());
    EXPECT_EQ(gfx->Width(), 408);
    EXPECT_EQ(gfx->Height(), 758);
    ASSERT_NE(gfx->Surface(), nullptr);
    EXPECT_EQ(gfx->Surface()->Width(), 408);
    EXPECT_EQ(gfx->NControls(), 42);
    EXPECT_EQ(fx->freqDisplay->Rect(), IRect(10, 10, 398, 228));
    ExpectReferencesInto(*fx, *gfx);
    EXPECT_EQ(fx->analyserView->DbLow(), -50.0f);
    EXPECT_EQ(fx->analyserView->DbHigh(), 10.0f);
}

// While the editor is closed, SetEditorSize only stores the index, and the width stays at size 0's
// 204. Open then asks the host once for 306 by 569. Reopening keeps the same control pointers and
// asks for nothing more.
TEST_F(EffectEditorTest, OpeningResizesToTheCurrentSizeOnceAndReopeningRebuildsNothing)
{
    fx->SetEditorSize(1);
    EXPECT_EQ(gfx->Width(), 204) << "closed: only the index changes";
    Open();
    EXPECT_TRUE(fx->Options().editorOpen);
    EXPECT_EQ(gfx->Width(), 306);
    EXPECT_EQ(gfx->Height(), 569);
    EXPECT_EQ(fx->resizeRequests, (std::vector<std::pair<int, int>>{{306, 569}}));
    ExpectReferencesInto(*fx, *gfx);
    IControl* knob = Control(1);
    Close();
    EXPECT_FALSE(fx->Options().editorOpen);
    Open();
    EXPECT_EQ(Control(1), knob);
    EXPECT_EQ(fx->resizeRequests.size(), 1u);
}

TEST_F(EffectEditorTest, ARestoredSizeReachesAClosedEditorAtItsNextOpening)
{
    // The chunk is made with size 2 and range 12 while fx itself stays at its own values.
    const IStateChunk state = StateWith(*fx, 2, 12.0f);
    IControl* knob = Control(1);
    fx->UnserializeEffectState(state, 0);
    EXPECT_EQ(fx->Options().sizeIndex, 2);
    // While the editor is closed, the restore changes options but keeps the current layout and its
    // controls.
    EXPECT_EQ(gfx->Width(), 204);
    EXPECT_EQ(Control(1), knob);
    EXPECT_EQ(fx->Options().magRange, 12.0f);
    Open();
    EXPECT_EQ(gfx->Width(), 408);
    ExpectReferencesInto(*fx, *gfx);
}

TEST_F(EffectEditorTest, ARestoredStateResizesAnOpenEditorAndAppliesItsOptions)
{
    Open();
    // Options are set one way for the chunk and flipped before the restore, so the checks below
    // can only pass if the restored values win.
    fx->Options().showGain = true;
    fx->Options().analyserTop = 0.0f;
    const IStateChunk state = StateWith(*fx, 1, 6.0f);
    fx->Options().showGain = false;
    fx->Options().analyserTop = 10.0f;
    {
        // The restore runs while holding the plug-in lock, and must still resize the open editor.
        PlugLockGuard lock(*fx);
        fx->UnserializeEffectState(state, 0);
    }
    EXPECT_EQ(gfx->Width(), 306);
    ExpectReferencesInto(*fx, *gfx);
    EXPECT_FALSE(fx->gainDisplay->IsHidden());
    EXPECT_TRUE(fx->sizeButton->IsHidden());
    // An analyserTop of 0 gives a range of -60 to 0 dB, against -50 to +10 when analyserTop is 10.
    EXPECT_EQ(fx->analyserView->DbLow(), -60.0f);
    EXPECT_EQ(fx->analyserView->DbHigh(), 0.0f);
    EXPECT_EQ(fx->Options().magRange, 6.0f);
    EXPECT_EQ(fx->freqDisplay->YOfDb(6.0f), 8 + 21 + 0.5f) << "+6 dB is the top of the plot at size 1";
    gfx->Tick();
    EXPECT_FALSE(gfx->Presented().empty());
}

// With no answer to the resize, the old layout is removed and every reference is nulled. The calls
// below must then cope with null references and no controls.
TEST_F(EffectEditorTest, AHostThatNeverAnswersAResizeDoesNotLeaveAnEmptyEditor)
{
    fx->answerResizeRequests = false;
    Open();
    fx->SetEditorSize(2);
    EXPECT_EQ(gfx->NControls(), 0) << "waiting for the host";
    EXPECT_EQ(fx->freqDisplay, nullptr) << "no reference outlives its control";
    EXPECT_EQ(fx->analyserView, nullptr);
    Choose(100, 60, ""); // nothing to hit: no crash
    fx->ApplyGainVisibility();
    fx->UpdateAnalyserViewRange();
    Close();
    Open();
    // The next opening builds the pending size, and a late EditorResized then adds no second set.
    EXPECT_EQ(gfx->NControls(), 42) << "the next opening builds what the host never asked for";
    ExpectReferencesInto(*fx, *gfx);
    fx->EditorResized(); // a late answer builds nothing twice
    EXPECT_EQ(gfx->NControls(), 42);
}

// Clicks step the size 0 → 1 → 2 → 0. Each rebuild happens inside the button's own click, yet the
// new layout must hold fresh references.
TEST_F(EffectEditorTest, TheSizeButtonRebuildsTheEditorFromItsOwnClickWithoutTouchingItself)
{
    Open();
    for (int expected : {1, 2, 0})
    {
        const IRect r = fx->sizeButton->Rect();
        Click(r.L + 1, r.T + 1);
        EXPECT_EQ(fx->Options().sizeIndex, expected);
        EXPECT_EQ(gfx->Width(), EditorLayout::EditorWidthFor(expected));
        ExpectReferencesInto(*fx, *gfx);
    }
    EXPECT_EQ(fx->gestureBegins.size(), fx->gestureEnds.size());
}

TEST_F(EffectEditorTest, TheEditorShowsThePanelKnobsAndDisplayAtEverySize)
{
    Open();
    for (int size : {0, 1, 2})
    {
        fx->SetEditorSize(size);
        gfx->RedrawAll();
        const RSurface& s = *gfx->Surface();
        ASSERT_EQ(s.Width(), EditorLayout::EditorWidthFor(size));
        // The display's dark ground, and a knob drawn over the panel.
        const IRect d = fx->freqDisplay->Rect();
        // The display's dark ground must show two pixels in from its corner at every size.
        EXPECT_EQ(s.At(d.L + 2, d.T + 2), RPack(255, 51, 51, 51)) << "size " << size;
        const IRect k = Control(1)->Rect();
        const IBitmapRef strip = static_cast<IKnobMultiControl*>(Control(1))->Bitmap();
        // The expected knob pixel is the centre of the frame FrameFor picks from the knob's value,
        // read from the strip itself.
        const int frame = IBitmapControl::FrameFor(strip.N, Control(1)->Value());
        const int cx = strip.W / 2, cy = strip.FrameH() / 2;
        EXPECT_EQ(s.At(k.L + cx, k.T + cy), strip.bitmap->At(cx, frame * strip.FrameH() + cy)) << "size " << size;
    }
}

// An audio thread locks once per block, moves four parameters through the controls and renders.
// Meanwhile this thread ticks, resizes, moves the mouse and restores a size-2 state under the
// lock. The editor must end with its 42 controls.
TEST(EffectEditorThreads, AutomationAndRestoresRaceAgainstMenusAndRedraws)
{
    TempHome home;
    Parvel fx;
    auto* gfx = dynamic_cast<IGraphicsHeadless*>(fx.Graphics());
    ASSERT_NE(gfx, nullptr);
    fx.ChangeSampleRate(48000.0);
    fx.ChangeBlockSize(256);
    fx.SetAnalyserOn(true);
    gfx->OpenEditorWindow(nullptr);
    fx.EditorOpened();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<double> in(256, 0.25), out0(256), out1(256);
        // Both input channels read the same buffer of 0.25.
        double* ins[2] = {in.data(), in.data()};
        double* outs[2] = {out0.data(), out1.data()};
        double v = 0.0;
        while (!stop.load())
        {
            PlugLockGuard lock(fx);
            for (int p : {kGain_Low, kBand_HiMid, kOrder_HP, kFreq_LP})
            {
                fx.Param(p)->SetFromNormalized(v);
                gfx->PushParamToControls(p, v, true);
                fx.ParamChanged(p);
            }
            fx.RenderBlock(ins, outs, 256);
            // v climbs by 0.01 and wraps to 0 once it passes 0.99.
            v = v > 0.99 ? 0.0 : v + 0.01;
        }
    });
    IStateChunk huge;
    fx.Options().sizeIndex = 2;
    // The state is serialized at size 2 and the index is reset, so each restore changes the size.
    fx.SerializeEffectState(huge);
    fx.Options().sizeIndex = 0;
    // Over 60 rounds, round % 3 cycles all three sizes, and rounds 0, 10, …, 50 restore the chunk.
    for (int round = 0; round < 60; ++round)
    {
        gfx->Tick();
        fx.SetEditorSize(round % 3);
        gfx->DispatchMouseOver(100, 60, IMouseKeys());
        if (round % 10 == 0)
        {
            PlugLockGuard lock(fx);
            fx.UnserializeEffectState(huge, 0);
            fx.RefreshParamControls();
        }
    }
    stop = true;
    audio.join();
    EXPECT_EQ(gfx->NControls(), 42);
}
