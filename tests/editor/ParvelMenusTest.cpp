// SPDX-License-Identifier: GPL-3.0-or-later
// The option menus: their items, flags and check marks, and what each action does.
#include "EffectEditorFixture.h"
#include "FrequencyDisplay.h"
#include "IControls.h"
#include "SettingsFile.h"

#include <juce_core/juce_core.h>

namespace
{
using Items = std::vector<std::pair<std::string, int>>;

// Pairs each item's text with the flag at the same index, keeping menu order. It reads m.flags[i]
// for every text, so flags must be at least as long as texts.
Items ItemsOf(const IGraphicsHeadless::MenuRecord& m)
{
    Items items;
    for (size_t i = 0; i < m.texts.size(); ++i)
        items.emplace_back(m.texts[i], m.flags[i]);
    return items;
}

// Short names keep the expected tables readable. Flags are compared whole, so an item expected
// with 0 must carry no flag bit at all.
constexpr int D = kMenuDisabled, C = kMenuChecked, S = kMenuSeparator;
} // namespace

TEST_F(EffectEditorTest, TheMainMenuHoldsEveryOptionWithItsChecks)
{
    Open();
    // An empty path opens the main menu and picks nothing, so LastMenu() records the whole tree
    // and its chosen entry stays empty.
    ChooseInMainMenu("");
    // A submenu's items are written as their path joined by "/", each parent before its children;
    // "-" rows with S are separators. The checks are a fresh instance's state: Tiny size, a 24 dB
    // gain range, a 10 dB analyser top, a 60 dB range and the input analysed. Labels must match
    // byte for byte, including the two spaces in "+/-  6 dB".
    const Items expected = {
        {"Version 1.5.5", D},
        {"-", S},
        {"Default Parameters", 0},
        {"Default Parameters/Setting default parameters will only affect loading new instances!", D},
        {"Default Parameters/Set Current Parameters as Default", 0},
        {"Default Parameters/Reset Factory Default Parameters", 0},
        {"Size", 0},
        {"Size/Set Current Size as Default Size", 0},
        {"Size/-", S},
        {"Size/Tiny", C},
        {"Size/Large", 0},
        {"Size/Huge", 0},
        {"Frequency View", 0},
        {"Frequency View/Gain Range", D},
        {"Frequency View/+/-  6 dB", 0},
        {"Frequency View/+/- 12 dB", 0},
        {"Frequency View/+/- 18 dB", 0},
        {"Frequency View/+/- 24 dB", C},
        {"Analyser", 0},
        {"Analyser/Enable", 0},
        {"Analyser/-", S},
        {"Analyser/Analyser Top", 0},
        {"Analyser/Analyser Top/20 dB", 0},
        {"Analyser/Analyser Top/10 dB", C},
        {"Analyser/Analyser Top/0 dB", 0},
        {"Analyser/Analyser Top/-10 dB", 0},
        {"Analyser/Analyser Top/-20 dB", 0},
        {"Analyser/Analyser Top/-30 dB", 0},
        {"Analyser/Analyser Range", 0},
        {"Analyser/Analyser Range/40 dB", 0},
        {"Analyser/Analyser Range/50 dB", 0},
        {"Analyser/Analyser Range/60 dB", C},
        {"Analyser/Analyser Range/70 dB", 0},
        {"Analyser/Analyser Range/80 dB", 0},
        {"Analyser/Analyser Range/90 dB", 0},
        {"Analyser/-", S},
        {"Analyser/Analyse Input", C},
        {"Analyser/Analyse Output", 0},
        {"-", S},
        {"Show Gain Instead of Size Toggle", 0},
        {"Sort Peak Bands", 0},
        {"Show \"Parvel\" Text in Frequency Display", C},
    };
    // The vectors compare in order, so an item that moves fails the test just as a changed text or
    // flag would.
    EXPECT_EQ(ItemsOf(LastMenu()), expected);
    EXPECT_EQ(LastMenu().chosen, "");
}

TEST_F(EffectEditorTest, ShowGainSwapsTheSizeButtonForTheGainDisplayAndMakesTheGainAudible)
{
    Open();
    // +6 dB makes the output factor show whether the gain is applied: 10^(6/20) ≈ 1.9953 while
    // shown, 1.0 while hidden.
    fx->Param(kGain)->SetPlain(6.0);
    // The option starts off, so the first pass turns it on and the second turns it off again.
    for (bool on : {true, false})
    {
        ChooseInMainMenu("Show Gain Instead of Size Toggle");
        EXPECT_EQ(fx->Options().showGain, on);
        EXPECT_EQ(fx->sizeButton->IsHidden(), on);
        EXPECT_EQ(fx->gainDisplay->IsHidden(), !on);
        // The factor is read only after UpdateFilters, so it reflects the option just toggled.
        fx->UpdateFilters();
        EXPECT_NEAR(fx->OutputGainFactor(), on ? 1.9953 : 1.0, 1e-4);
    }
    ChooseInMainMenu("");
    // The last main-menu item is the text option, checked by default; toggling the gain option
    // must not clear it.
    EXPECT_EQ(ItemsOf(LastMenu()).back().second, C) << "the text option is still checked";
    // Choosing a checked toggle unchecks it.
    ChooseInMainMenu("Show \"Parvel\" Text in Frequency Display");
    EXPECT_FALSE(fx->Options().showBgText);
}

TEST_F(EffectEditorTest, EachAnalyserSignalEntrySelectsItsOwnSignal)
{
    Open();
    // Input and output act as a pair of choices, not as toggles: picking the entry already in
    // force leaves it in force.
    ChooseInMainMenu("Analyser/Analyse Input");
    EXPECT_TRUE(fx->Options().analyserInput) << "choosing the checked entry keeps it";
    ChooseInMainMenu("Analyser/Analyse Output");
    EXPECT_FALSE(fx->Options().analyserInput);
    // A second pick of Output keeps output selected rather than flipping back.
    ChooseInMainMenu("Analyser/Analyse Output");
    EXPECT_FALSE(fx->Options().analyserInput);
    ChooseInMainMenu("Analyser/Analyse Input");
    EXPECT_TRUE(fx->Options().analyserInput);

    // Enable is a real toggle; the analyser starts off, as its unchecked entry in the main menu
    // shows.
    ChooseInMainMenu("Analyser/Enable");
    EXPECT_TRUE(fx->AnalyserOn());
    ChooseInMainMenu("Analyser/Enable");
    EXPECT_FALSE(fx->AnalyserOn());
}

TEST_F(EffectEditorTest, AnalyserScaleItemsSetTheViewsRangeAndCheckWithinOneDecibel)
{
    Open();
    // The view's low end is top minus range: -10 - 40 = -50 dB.
    ChooseInMainMenu("Analyser/Analyser Top/-10 dB");
    ChooseInMainMenu("Analyser/Analyser Range/40 dB");
    EXPECT_EQ(fx->analyserView->DbLow(), -50.0f);
    EXPECT_EQ(fx->analyserView->DbHigh(), -10.0f);

    // The entry checked is the one less than 1 dB from the top: 9.5 checks "10 dB", 9.0 (exactly 1
    // dB off) and 15 check none, and -30.4 checks "-30 dB".
    struct Case
    {
        float top;
        const char* checked;
    } cases[] = {{10.0f, "10 dB"}, {9.5f, "10 dB"}, {9.0f, nullptr}, {15.0f, nullptr}, {-30.4f, "-30 dB"}};
    for (const Case& c : cases)
    {
        // The option is written directly, as a restored state would set it, and the menu is then
        // rebuilt from it.
        fx->Options().analyserTop = c.top;
        ChooseInMainMenu("");
        std::vector<std::string> checked;
        for (const auto& [text, flags] : ItemsOf(LastMenu()))
            if (text.rfind("Analyser/Analyser Top/", 0) == 0 && (flags & C))
                checked.push_back(text.substr(22));
        EXPECT_EQ(checked, c.checked ? std::vector<std::string>{c.checked} : std::vector<std::string>{})
            << "top " << c.top;
    }
}

TEST_F(EffectEditorTest, TheGainRangeItemsRedrawTheDisplayWithTheNewRange)
{
    Open();
    ChooseInMainMenu("Frequency View/+/- 12 dB");
    EXPECT_EQ(fx->Options().magRange, 12.0f);
    // After the change, +12 dB maps to the plot's top row.
    EXPECT_EQ(fx->freqDisplay->YOfDb(12.0f), 5 + 14 + 0.5f) << "+12 dB is the top of the plot now";
    // 10 dB matches no item, so no Frequency View entry may carry C; the prefix also covers the
    // disabled title.
    fx->Options().magRange = 10.0f; // from a restored state: no item checked
    ChooseInMainMenu("");
    for (const auto& [text, flags] : ItemsOf(LastMenu()))
    {
        if (text.rfind("Frequency View/", 0) == 0)
        {
            EXPECT_EQ(flags & C, 0) << text;
        }
    }
}

TEST_F(EffectEditorTest, SizeItemsResizeAnOpenEditorAndTheCurrentSizeChangesNothing)
{
    Open();
    // Pointer identity of a control shows whether choosing a size rebuilt the controls.
    IControl* before = Control(1);
    ChooseInMainMenu("Size/Tiny");
    EXPECT_EQ(Control(1), before) << "choosing the current size rebuilds nothing";
    ChooseInMainMenu("Size/Huge");
    // The widths are 204, 306 and 408 for Tiny, Large and Huge. Huge also lays out all 42 controls
    // again and sends the host a resize request of the same size.
    EXPECT_EQ(gfx->Width(), 408);
    EXPECT_EQ(gfx->Height(), 758);
    EXPECT_EQ(gfx->NControls(), 42);
    EXPECT_EQ(fx->freqDisplay->Rect(), IRect(10, 10, 398, 228));
    ASSERT_FALSE(fx->resizeRequests.empty());
    EXPECT_EQ(fx->resizeRequests.back(), std::make_pair(408, 758));

    // The size button: a right click opens the Size menu, a left click at Huge goes to Tiny.
    const IRect b = fx->sizeButton->Rect();
    // A right click on the size button opens the Size submenu alone, so its items are named
    // without the "Size/" prefix.
    Choose(b.L + 2, b.T + 2, "Large");
    EXPECT_EQ(gfx->Width(), 306);
    // From Large, a left click steps to Huge, and a second click wraps round to Tiny (index 0, 204
    // wide).
    Click(fx->sizeButton->Rect().L + 2, fx->sizeButton->Rect().T + 2);
    Click(fx->sizeButton->Rect().L + 2, fx->sizeButton->Rect().T + 2);
    EXPECT_EQ(fx->Options().sizeIndex, 0);
    EXPECT_EQ(gfx->Width(), 204);
}

TEST_F(EffectEditorTest, TheDefaultSizeAndDefaultParametersReachOnlyNewInstances)
{
    Open();
    // Index 1 is Large, 306 wide.
    fx->SetEditorSize(1);
    ChooseInMainMenu("Size/Set Current Size as Default Size");
    EXPECT_EQ(gfx->Width(), 306) << "the running editor stays";

    fx->Param(kFreq_Low)->SetPlain(250.0);
    fx->Options().magRange = 12.0f;
    ChooseInMainMenu("Default Parameters/Set Current Parameters as Default");
    // Saving the defaults leaves the running parameters as they are.
    EXPECT_EQ(fx->Param(kFreq_Low)->Value(), 250.0);

    // A new instance reads what was saved: the Large size (306 by 569), Freq_Low at 250 and the 12
    // dB gain range.
    Make();
    EXPECT_EQ(gfx->Width(), 306);
    EXPECT_EQ(gfx->Height(), 569);
    EXPECT_EQ(fx->Param(kFreq_Low)->Value(), 250.0);
    EXPECT_EQ(fx->Options().magRange, 12.0f);

    Open();
    // Reset touches only what later instances load. Freq_Low comes back at its factory 100 only
    // after Make, and the saved default size is not reset.
    ChooseInMainMenu("Default Parameters/Reset Factory Default Parameters");
    EXPECT_EQ(fx->Param(kFreq_Low)->Value(), 250.0) << "the running instance keeps its values";
    Make();
    EXPECT_EQ(fx->Param(kFreq_Low)->Value(), 100.0);
    EXPECT_EQ(gfx->Width(), 306) << "the default size stays";
}

TEST_F(EffectEditorTest, ASettingsCommandThatCannotWriteChangesNothingElse)
{
    // The settings file's place is taken by a folder that cannot be replaced.
    const juce::File file = SettingsFile::SettingsFilePath();
    // A folder at the settings path, holding a file, stands where the settings file would be
    // written.
    ASSERT_TRUE(file.createDirectory());
    ASSERT_TRUE(file.getChildFile("keep").replaceWithText("x"));
    Open();
    fx->Param(kQ_Low)->SetPlain(2.0);
    // All three commands run against the blocked path. Afterwards the folder and its file are
    // intact, the running Q_Low is unchanged and the control count shows no rebuild.
    for (const char* path : {"Default Parameters/Set Current Parameters as Default",
                             "Default Parameters/Reset Factory Default Parameters", "Size/Set Current Size as Default Size"})
        ChooseInMainMenu(path);
    EXPECT_TRUE(file.isDirectory());
    EXPECT_EQ(file.getChildFile("keep").loadFileAsString(), "x");
    EXPECT_EQ(fx->Param(kQ_Low)->Value(), 2.0);
    EXPECT_EQ(gfx->NControls(), 42);
}

TEST_F(EffectEditorTest, SortPeakBandsIsNeverCheckedAndSortsTheBells)
{
    Open();
    // LoMid is set above HiMid; sorting must reorder them so the frequencies rise from band to
    // band.
    fx->Param(kFreq_LoMid)->SetPlain(3000.0);
    fx->Param(kFreq_HiMid)->SetPlain(750.0);
    ChooseInMainMenu("Sort Peak Bands");
    EXPECT_EQ(fx->Param(kFreq_LoMid)->Value(), 750.0);
    EXPECT_EQ(fx->Param(kFreq_HiMid)->Value(), 3000.0);
    ChooseInMainMenu("");
    for (const auto& [text, flags] : ItemsOf(LastMenu()))
    {
        // Sorting is a one-off action, so its entry carries no flag even after it has been used.
        if (text == "Sort Peak Bands")
        {
            EXPECT_EQ(flags, 0);
        }
    }
}
