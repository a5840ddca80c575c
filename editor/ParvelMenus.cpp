// SPDX-License-Identifier: GPL-3.0-or-later
// The option menus: everything of the editor that is not a parameter. Each opening builds its
// whole tree anew from the current options, so check marks show the present state; the chosen
// action runs once the menu has closed. The option fields are relaxed atomics that the audio
// path reads at its next block; the actions run on the user-interface thread.
#include "Parvel.h"

#include "AnalyserView.h"
#include "EditorLayout.h"
#include "FrequencyDisplay.h"
#include "IGUIResizeButton.h"
#include "IControls.h"
#include "IGraphics.h"
#include "IPopupMenu.h"
#include "SettingsFile.h"

#include <cmath>
#include <string>

namespace
{
constexpr float kGainRanges[] = {6.0f, 12.0f, 18.0f, 24.0f};
constexpr const char* kGainRangeTexts[] = {"+/-  6 dB", "+/- 12 dB", "+/- 18 dB", "+/- 24 dB"};
constexpr int kAnalyserTops[] = {20, 10, 0, -10, -20, -30};
constexpr int kAnalyserRanges[] = {40, 50, 60, 70, 80, 90};

int CheckedIf(bool on)
{
    return on ? kMenuChecked : kMenuNoFlags;
}

std::string DbText(int n)
{
    return std::to_string(n) + " dB";
}
} // namespace

void Parvel::ShowPopupMenu(IPopupMenu* menu, IGraphics* g, const IRect& rect)
{
    IPopupMenuTree tree(menu);
    IPopupMenu* chosen = g && menu ? g->OpenPopupMenu(menu, rect) : nullptr;
    const IPopupMenuItem* item = chosen ? chosen->ChosenItem() : nullptr;
    if (item && item->Action())
    {
        // The action may rebuild the editor, the control that opened the menu included.
        const std::function<void()> action = item->Action();
        action();
    }
}

IPopupMenu* Parvel::BuildMainMenu()
{
    auto* menu = new IPopupMenu;
    menu->AddItem((std::string("Version ") + ParvelInfo::kVersionString).c_str(), kMenuDisabled);
    menu->AddSeparator();
    menu->AddSubmenu("Default Parameters", BuildDefaultsMenu());
    menu->AddSubmenu("Size", BuildSizeMenu());
    menu->AddSubmenu("Frequency View", BuildFrequencyViewMenu());
    menu->AddSubmenu("Analyser", BuildAnalyserMenu());
    menu->AddSeparator();
    menu->AddItem("Show Gain Instead of Size Toggle", CheckedIf(options.showGain), [this] {
        options.showGain = !options.showGain;
        ApplyGainVisibility();
    });
    menu->AddItem("Sort Peak Bands", kMenuNoFlags, [this] { SortPeakBands(); });
    menu->AddItem("Show \"Parvel\" Text in Frequency Display", CheckedIf(options.showBgText), [this] {
        options.showBgText = !options.showBgText;
        if (freqDisplay)
        {
            freqDisplay->MarkDirty(false);
            freqDisplay->SetRedrawPending();
        }
    });
    return menu;
}

IPopupMenu* Parvel::BuildDefaultsMenu()
{
    auto* menu = new IPopupMenu;
    menu->AddItem("Setting default parameters will only affect loading new instances!", kMenuDisabled);
    menu->AddItem("Set Current Parameters as Default", kMenuNoFlags,
                  [this] { SettingsFile::SaveCurrentAsDefaults(*this, CaptureOptionValues()); });
    menu->AddItem("Reset Factory Default Parameters", kMenuNoFlags, [] { SettingsFile::ResetFactoryDefaults(); });
    return menu;
}

IPopupMenu* Parvel::BuildSizeMenu()
{
    auto* menu = new IPopupMenu;
    menu->AddItem("Set Current Size as Default Size", kMenuNoFlags,
                  [this] { SettingsFile::SaveDefaultSize(options.sizeIndex); });
    menu->AddSeparator();
    for (int n = 0; n < EditorLayout::kNumSizes; ++n)
        menu->AddItem(EditorLayout::SizeName(n), CheckedIf(options.sizeIndex == n), [this, n] { SetEditorSize(n); });
    return menu;
}

IPopupMenu* Parvel::BuildFrequencyViewMenu()
{
    auto* menu = new IPopupMenu;
    menu->AddItem("Gain Range", kMenuDisabled);
    for (int i = 0; i < 4; ++i)
    {
        const float range = kGainRanges[i];
        menu->AddItem(kGainRangeTexts[i], CheckedIf(options.magRange == range), [this, range] {
            options.magRange = range;
            if (freqDisplay)
                freqDisplay->MarkDirty(false);
        });
    }
    return menu;
}

IPopupMenu* Parvel::BuildAnalyserMenu()
{
    auto* top = new IPopupMenu;
    for (int n : kAnalyserTops)
        top->AddItem(DbText(n).c_str(), CheckedIf(std::fabs(options.analyserTop - (float) n) < 1.0f), [this, n] {
            options.analyserTop = (float) n;
            UpdateAnalyserViewRange();
        });
    auto* range = new IPopupMenu;
    for (int n : kAnalyserRanges)
        range->AddItem(DbText(n).c_str(), CheckedIf(std::fabs(options.analyserRange - (float) n) < 1.0f), [this, n] {
            options.analyserRange = (float) n;
            UpdateAnalyserViewRange();
        });

    auto* menu = new IPopupMenu;
    // Switching on clears the filters and levels before the audio path sees the analyser on.
    menu->AddItem("Enable", CheckedIf(AnalyserOn()), [this] { SetAnalyserOn(!AnalyserOn()); });
    menu->AddSeparator();
    menu->AddSubmenu("Analyser Top", top);
    menu->AddSubmenu("Analyser Range", range);
    menu->AddSeparator();
    // Each entry selects its own signal, so choosing the checked one keeps it.
    menu->AddItem("Analyse Input", CheckedIf(options.analyserInput), [this] { options.analyserInput = true; });
    menu->AddItem("Analyse Output", CheckedIf(!options.analyserInput), [this] { options.analyserInput = false; });
    return menu;
}

void Parvel::SetEditorSize(int n)
{
    options.sizeIndex = EditorOptions::ClampSize(n);
    if (options.editorOpen)
        ResizeEditor(options.sizeIndex);
}

void Parvel::ApplyGainVisibility()
{
    if (sizeButton)
    {
        sizeButton->SetHidden(options.showGain);
        sizeButton->MarkDirty(false);
    }
    if (gainDisplay)
    {
        gainDisplay->SetHidden(!options.showGain);
        gainDisplay->MarkDirty(false);
    }
}

void Parvel::UpdateAnalyserViewRange()
{
    if (!analyserView)
        return;
    const float low = options.analyserTop - options.analyserRange;
    analyserView->SetRange(low, std::max((float) options.analyserTop, low));
}
