// SPDX-License-Identifier: GPL-3.0-or-later
// The effect with its own editor on the headless platform, in a temporary home folder (so the
// settings file is the test's own), opened as a host opens it.
#pragma once

#include "EditorLayout.h"
#include "FrequencyDisplay.h"
#include "IControls.h"
#include "IGUIResizeButton.h"
#include "IGraphicsHeadless.h"
#include "MouseKeys.h"
#include "Parvel.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EffectEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { Make(); }

    // A new instance, as a host makes it: it reads the settings file of the temporary home.
    void Make()
    {
        fx.reset();
        fx = std::make_unique<Parvel>();
        gfx = dynamic_cast<IGraphicsHeadless*>(fx->Graphics());
        ASSERT_NE(gfx, nullptr);
    }
    // As the VST3 view opens the editor: the window, then the effect's hook.
    void Open()
    {
        gfx->OpenEditorWindow(nullptr);
        fx->EditorOpened();
        gfx->Tick();
    }
    void Close()
    {
        fx->EditorClosed();
        gfx->CloseEditorWindow();
    }
    IControl* Control(int idx) const { return gfx->GetControl(idx); }
    static IMouseKeys Left(bool shift = false) { return LeftButton(shift); }
    static IMouseKeys Right() { return RightButton(); }
    void Click(int x, int y, IMouseKeys keys = Left())
    {
        gfx->DispatchMouseDown(x, y, keys);
        gfx->DispatchMouseUp(x, y, keys);
    }
    void Drag(int x, int y, int dy, IMouseKeys keys = Left())
    {
        gfx->DispatchMouseDown(x, y, keys);
        for (int i = 1; i <= std::abs(dy); ++i)
            gfx->DispatchMouseDrag(x, y + (dy < 0 ? -i : i), keys);
        gfx->DispatchMouseUp(x, y + dy, keys);
    }
    // Opens the popup menu at (x, y) with a right click and chooses path ("" dismisses it).
    void Choose(int x, int y, const std::string& path)
    {
        gfx->QueueMenuChoice(path);
        Click(x, y, Right());
    }
    // The centre of the frequency display, where a right click opens the main menu.
    void ChooseInMainMenu(const std::string& path)
    {
        const IRect r = fx->freqDisplay->Rect();
        Choose((r.L + r.R) / 2, (r.T + r.B) / 2, path);
    }
    const IGraphicsHeadless::MenuRecord& LastMenu() const { return gfx->Menus().back(); }

    TempHome home;
    std::unique_ptr<Parvel> fx;
    IGraphicsHeadless* gfx = nullptr;
};
