// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's layout at its three sizes, the visibility of the output gain display and the size
// button, and the band gain controls that switch their band on.
#include "EffectEditorFixture.h"
#include "FrequencyDisplay.h"
#include "IControls.h"
#include "IGUIResizeButton.h"

#include <typeinfo>

namespace
{
// Each kind stands for one exact dynamic type of control.
enum Kind
{
    Bitmap,
    Polling,
    Reversed,
    Number,
    Switch,
    SwitchReversed,
    Resize,
    Display
};

// typeid on the dereferenced pointer compares exact dynamic types, so a subclass never matches its
// base's kind; an ISwitchReversedControl is not a Switch.
bool IsKind(IControl* c, Kind k)
{
    switch (k)
    {
    case Bitmap:
        return typeid(*c) == typeid(IBitmapControl);
    case Polling:
        return typeid(*c) == typeid(IKnobPollingControl);
    case Reversed:
        return typeid(*c) == typeid(IKnobMultiReversedControl);
    case Number:
        return typeid(*c) == typeid(IEditorControl);
    case Switch:
        return typeid(*c) == typeid(ISwitchControl);
    case SwitchReversed:
        return typeid(*c) == typeid(ISwitchReversedControl);
    case Resize:
        return typeid(*c) == typeid(IGUIResizeButton);
    case Display:
        return typeid(*c) == typeid(FrequencyDisplay);
    }
    // This return is reached only by a value outside the enum.
    return false;
}

struct Expected
{
    Kind kind;
    // A param of -1 marks a control bound to no parameter.
    int param;
    IRect rect;
};

// The 42 controls at scale 1.0, in attachment order.
std::vector<Expected> ControlsAtScale1()
{
    // The background bitmap comes first and covers the whole 204 by 379 editor.
    std::vector<Expected> e = {{Bitmap, -1, {0, 0, 204, 379}}};
    // Columns are 48 pixels apart, and each number display starts 3 pixels left of its 28-pixel
    // knob and is 34 wide.
    const int knobX[] = {15, 63, 111, 159}, numberX[] = {12, 60, 108, 156};
    for (int b = 0; b < 4; ++b)
    {
        // p = 4 * b is the band's on switch, which is why switches 0, 4, 8 and 12 appear below.
        // Knob rows are 48 apart, and each number sits 3 pixels under its knob, e.g. knob 141..169
        // over number 172..182.
        const int k = knobX[b], n = numberX[b], p = 4 * b;
        e.push_back({Polling, p + 1, {k, 141, k + 28, 169}});
        e.push_back({Polling, p + 2, {k, 189, k + 28, 217}});
        e.push_back({Polling, p + 3, {k, 237, k + 28, 265}});
        e.push_back({Number, p + 1, {n, 172, n + 34, 182}});
        e.push_back({Number, p + 2, {n, 220, n + 34, 230}});
        e.push_back({Number, p + 3, {n, 268, n + 34, 278}});
    }
    // These take indices 25 to 41. The output gain number (39) and the resize button (40) share
    // one rect, and the display comes last at 41.
    const std::vector<Expected> rest = {
        {Number, 19, {12, 346, 46, 356}},        {Number, 22, {156, 346, 190, 356}},
        {Polling, 19, {15, 315, 43, 343}},       {Polling, 22, {159, 315, 187, 343}},
        {Reversed, 20, {63, 303, 91, 331}},      {Polling, 23, {111, 303, 139, 331}},
        {Switch, 0, {12, 120, 46, 133}},         {Switch, 4, {60, 120, 94, 133}},
        {Switch, 8, {108, 120, 142, 133}},       {Switch, 12, {156, 120, 190, 133}},
        {Switch, 18, {12, 360, 46, 373}},        {Switch, 21, {156, 360, 190, 373}},
        {SwitchReversed, 16, {12, 281, 46, 293}}, {Switch, 17, {156, 281, 190, 293}},
        {Number, 24, {85, 360, 119, 373}},       {Resize, -1, {85, 360, 119, 373}},
        {Display, -1, {5, 5, 199, 114}},
    };
    // 1 background, 24 band controls and 17 others make the 42 checked below.
    e.insert(e.end(), rest.begin(), rest.end());
    return e;
}
} // namespace

// Each control must have the expected exact kind, parameter and rect in attachment order. Control
// 4 is band 0's frequency number in kilo mode. Controls 5 and 6 are its Q and gain numbers, with 2
// and 1 decimals.
TEST_F(EffectEditorTest, TheLayoutAtScale1HasEveryControlInAttachmentOrder)
{
    const std::vector<Expected> expected = ControlsAtScale1();
    ASSERT_EQ(gfx->NControls(), (int) expected.size());
    for (int i = 0; i < gfx->NControls(); ++i)
    {
        IControl* c = Control(i);
        EXPECT_TRUE(IsKind(c, expected[(size_t) i].kind)) << "control " << i + 1 << " is a " << typeid(*c).name();
        EXPECT_EQ(c->ParamIdx(), expected[(size_t) i].param) << "control " << i + 1;
        const IRect& r = expected[(size_t) i].rect;
        EXPECT_EQ(c->Rect(), r) << "control " << i + 1 << ": " << c->Rect().L << "," << c->Rect().T << ","
                                << c->Rect().R << "," << c->Rect().B;
    }
    EXPECT_EQ(fx->gainDisplay, Control(39));
    EXPECT_EQ(fx->sizeButton, Control(40));
    EXPECT_EQ(fx->freqDisplay, Control(41));
    EXPECT_EQ(fx->analyserView, fx->freqDisplay->GetAnalyserView());
    // By default the gain display is hidden and the size button shows in their shared place.
    EXPECT_TRUE(fx->gainDisplay->IsHidden());
    EXPECT_FALSE(fx->sizeButton->IsHidden());
    EXPECT_TRUE(static_cast<IEditorControl*>(Control(4))->KiloMode());
    EXPECT_EQ(static_cast<IEditorControl*>(Control(5))->Decimals(), 2);
    EXPECT_EQ(static_cast<IEditorControl*>(Control(6))->Decimals(), 1);
}

// Most rects are the scale-1 rects times 1.5 or 2, with halves rounded up. At size 1, knob (15,
// 141, 43, 169) becomes (23, 212, 65, 254). At size 2, number (12, 172, 46, 182) becomes (24, 344,
// 92, 364). Switches follow their artwork: 19 high at size 1, not 13 × 1.5.
TEST_F(EffectEditorTest, TheLargerSizesFollowTheScaledGridAndTheirOwnArtwork)
{
    struct Case
    {
        int size;
        int control; // attachment index, from 0
        IRect rect;
    } cases[] = {
        {1, 1, {23, 212, 65, 254}},    // Low frequency knob
        {1, 4, {18, 258, 69, 273}},    // Low frequency number
        {1, 31, {18, 180, 69, 199}},   // Low band switch: 19-pixel frames
        {1, 39, {128, 540, 179, 559}}, // output gain number
        {1, 40, {128, 540, 179, 559}}, // size button
        {1, 41, {8, 8, 299, 172}},     // frequency display
        {2, 21, {318, 474, 374, 530}}, // High gain knob
        {2, 29, {126, 606, 182, 662}}, // high-pass slope knob
        {2, 4, {24, 344, 92, 364}},    // number displays are 68 × 20
        {2, 41, {10, 10, 398, 228}},
    };
    Open();
    for (const Case& c : cases)
    {
        fx->SetEditorSize(c.size);
        ASSERT_EQ(gfx->NControls(), 42) << "size " << c.size;
        EXPECT_EQ(gfx->Width(), EditorLayout::EditorWidthFor(c.size));
        const IRect r = Control(c.control)->Rect();
        EXPECT_EQ(r, c.rect) << "size " << c.size << ", control " << c.control + 1 << ": " << r.L << "," << r.T << ","
                             << r.R << "," << r.B;
    }
}

TEST_F(EffectEditorTest, TheGainDisplayAndTheSizeButtonShareOnePlaceAndOnlyOneIsThere)
{
    Open();
    const IRect r = fx->gainDisplay->Rect();
    const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
    // With the gain display hidden, the centre click hits the size button and opens no text entry.
    Click(x, y);
    EXPECT_EQ(fx->Options().sizeIndex, 1) << "the size button takes the click";
    EXPECT_TRUE(gfx->Entries().empty());

    fx->SetEditorSize(0);
    fx->Options().showGain = true;
    // At size 0 with the gain shown, the same spot opens an entry holding "0.0" and leaves the
    // size alone.
    fx->ApplyGainVisibility();
    Click(x, y);
    EXPECT_EQ(fx->Options().sizeIndex, 0);
    ASSERT_EQ(gfx->Entries().size(), 1u) << "the gain display takes the click";
    EXPECT_EQ(gfx->Entries()[0].initialText, "0.0");
}

TEST_F(EffectEditorTest, EditingABandGainSwitchesTheBandOnButFrequencyAndQDoNot)
{
    Open();
    // Low band: frequency, Q and gain knobs at x 15..43, rows 141, 189, 237.
    Drag(29, 155, -10);
    Drag(29, 203, -10);
    EXPECT_EQ(fx->Param(kBand_Low)->Value(), 0.0);
    Drag(29, 251, -10);
    EXPECT_GT(fx->Param(kGain_Low)->Value(), 0.0);
    EXPECT_EQ(fx->Param(kBand_Low)->Value(), 1.0);
    // Control 31 is the Low band switch, and it must show the new value without a tick.
    EXPECT_EQ(Control(31)->Value(), 1.0) << "the band switch shows it at once";

    // LoMid is on already: its gain display's wheel leaves the switch alone.
    fx->Param(kBand_LoMid)->SetPlain(1.0);
    // (77, 273) is the centre of LoMid's gain number (60..94, 268..278). One wheel notch moves the
    // gain from 0 to 0.5.
    gfx->DispatchMouseWheel(77, 273, IMouseKeys(), 1);
    EXPECT_DOUBLE_EQ(fx->Param(kGain_LoMid)->Value(), 0.5);
    EXPECT_EQ(fx->Param(kBand_LoMid)->Value(), 1.0);

    // A typed HiMid gain switches HiMid on.
    gfx->QueueTypedText("-3");
    Click(125, 273);
    gfx->Tick();
    EXPECT_DOUBLE_EQ(fx->Param(kGain_HiMid)->Value(), -3.0);
    EXPECT_EQ(fx->Param(kBand_HiMid)->Value(), 1.0);
}

TEST_F(EffectEditorTest, SlopeKnobsAtOrderZeroShowTheMirroredFrames)
{
    Open();
    gfx->RedrawAll();
    // Only fully opaque strip pixels are compared, and at least one is required, so an empty frame
    // cannot pass.
    auto framePixelsMatch = [&](IControl* knob, const IBitmapRef& strip, int frame) {
        const IRect r = knob->Rect();
        const int fh = strip.FrameH();
        int same = 0, total = 0;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < strip.W; ++x)
            {
                const RPixel src = strip.bitmap->At(x, frame * fh + y);
                if (RAlpha(src) != 255)
                    continue;
                ++total;
                same += gfx->Surface()->At(r.L + x, r.T + y) == src;
            }
        return total > 0 && same == total;
    };
    const IBitmapRef lo = gfx->GetBitmap(120, "resources/gui/locutorder.png", 8);
    const IBitmapRef hi = gfx->GetBitmap(123, "resources/gui/hicutorder.png", 8);
    // Control 29 is the high-pass slope and 30 the low-pass slope. At order zero they show frames
    // 7 and 0 of their 8-frame strips. The last check shows that frame 0 would not also match.
    EXPECT_TRUE(framePixelsMatch(Control(29), lo, 7)) << "high-pass slope at 6 dB/oct";
    EXPECT_TRUE(framePixelsMatch(Control(30), hi, 0)) << "low-pass slope at 6 dB/oct";
    EXPECT_FALSE(framePixelsMatch(Control(29), lo, 0));
}

// Each image must load at all three sizes with its frames stacked vertically: a frame is the full
// width and height / frames tall.
TEST_F(EffectEditorTest, EveryImageOfEverySizeLoadsWithItsFrameSize)
{
    for (int size = 0; size < 3; ++size)
        for (const EditorLayout::ImageInfo& image : EditorLayout::kImages)
        {
            const IBitmapRef ref = gfx->GetBitmap(image.ids[size], image.names[size], image.frames);
            ASSERT_NE(ref.bitmap, nullptr) << image.names[size];
            EXPECT_EQ(ref.FrameW(), ref.W);
            EXPECT_EQ(ref.FrameH(), ref.H / image.frames);
        }
}
