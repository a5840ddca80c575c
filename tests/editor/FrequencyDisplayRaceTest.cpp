// SPDX-License-Identifier: GPL-3.0-or-later
// The audio thread renders with the analyser on while the user-interface thread polls and draws
// the frequency display and drags, turns and clicks its handles.
#include "DisplayFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

TEST(FrequencyDisplayThreads, RaceOfAudioWithTheAnalyserOnAgainstDrawingAndDraggingAHandle)
{
    DisplayFixture f;
    f.Prepare(44100.0, 256);
    f.effect->SetAnalyserOn(true);
    f.Set(kBand_LoMid, 1);
    f.gfx->Tick();

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<double> in(256), out0(256), out1(256);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = 0.5 * std::sin(0.1 * (double) i);
        double* ins[2] = {in.data(), in.data()};
        double* outs[2] = {out0.data(), out1.data()};
        while (!stop.load())
        {
            PlugLockGuard lock(*f.effect);
            f.effect->RenderBlock(ins, outs, 256);
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        const int x = f.HandleX(1), y = f.HandleY(1);
        f.gfx->DispatchMouseOver(x, y, IMouseKeys());
        f.Press(x, y, DisplayFixture::Left(i % 2 == 1));
        f.DragTo(x + (i % 7) - 3, y + (i % 5) - 2);
        f.Release(x, y);
        f.gfx->DispatchMouseWheel(x, y, IMouseKeys(), i % 2 ? 1 : -1);
        f.Press(150, 95); // empty space: clears the held peaks
        f.Release(150, 95);
        f.gfx->Tick();
    }
    stop = true;
    audio.join();
    EXPECT_EQ(f.effect->gestureBegins.size(), f.effect->gestureEnds.size());
}
