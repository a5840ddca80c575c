// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser's level and peak polylines in the frequency display, from audio through the effect.
#include "DisplayFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
const RPixel kLevel = RPack(255, 255, 170, 170);
const RPixel kPeak = RPack(255, 221, 255, 221);

int Count(const DisplayFixture& f, RPixel p)
{
    const IRect r = f.display->Rect();
    int n = 0;
    for (int y = r.T; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x)
            n += f.Pixel(x, y) == p;
    return n;
}
} // namespace

TEST(AnalyserView, LevelAndPeakLinesAppearAfterAudioOnlyWhileTheAnalyserIsOn)
{
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on ? "analyser on" : "analyser off");
        DisplayFixture f;
        f.effect->Options().showBgText = false;
        f.Prepare();
        f.effect->SetAnalyserOn(on);
        // A tone, then a short silence: the levels fall below the held peaks.
        f.Render(8192, 1000, 0.5);
        f.Render(8192, 1000, 0.0);
        f.gfx->Tick();
        EXPECT_EQ(Count(f, kLevel) > 0, on);
        EXPECT_EQ(Count(f, kPeak) > 0, on);
    }
}

TEST(AnalyserView, NewLevelsReachTheScreenWithoutAnyParameterChange)
{
    DisplayFixture f;
    f.Prepare();
    f.effect->SetAnalyserOn(true);
    f.gfx->Tick();
    AnalyserView* view = f.display->GetAnalyserView();
    ASSERT_NE(view, nullptr);
    const std::vector<float> silent = view->LevelY();

    f.Render(8192, 1000, 0.5);
    // The view polls at most every 50 ms; wait for it on the window's timer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (view->LevelY() == silent && std::chrono::steady_clock::now() < deadline)
    {
        f.gfx->Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(view->LevelY(), silent);
    EXPECT_GT(Count(f, kLevel), 0);
}

TEST(AnalyserView, ARangeOfZeroWidthGivesFinitePositions)
{
    DisplayFixture f;
    f.Prepare();
    f.effect->SetAnalyserOn(true);
    f.display->GetAnalyserView()->SetRange(-30.0f, -40.0f); // raised to -30 .. -30
    EXPECT_EQ(f.display->GetAnalyserView()->DbHigh(), -30.0f);
    f.Render(4096, 1000, 0.5);
    f.gfx->Tick();
    ASSERT_TRUE(f.display->GetAnalyserView()->HasData());
    for (float y : f.display->GetAnalyserView()->LevelY())
        EXPECT_TRUE(std::isfinite(y));
}
