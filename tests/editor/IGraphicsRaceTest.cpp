// SPDX-License-Identifier: GPL-3.0-or-later
// Automation pushed into the controls from an audio thread while the user-interface thread
// redraws, rebuilds and resizes the editor; and a push that allocates nothing.
#include "EditorTestSupport.h"
#include "PlugLockGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace
{
// Both counters are per thread, so allocations made by other threads never enter the count.
thread_local bool tCounting = false;
thread_local int tAllocations = 0;

class Knob : public IControl
{
public:
    Knob(IPlugBase* plug, const IRect& r, int paramIdx) : IControl(plug, r, paramIdx) {}
    bool Draw(IGraphics& g) override
    {
        // The red channel encodes the value: red = value · 255, rounded.
        g.FillRect(IRGBA(255, (int) (Value() * 255.0 + 0.5), 0, 0), Rect());
        return true;
    }
};

void Build(EditorFixture& f)
{
    // Eight 10 × 10 knobs across x 0..80, with parameters assigned in turn by index modulo the
    // parameter count.
    for (int i = 0; i < 8; ++i)
        f.gfx->AddControl(new Knob(&f.plug, IRect(i * 10, 0, i * 10 + 10, 10), i % kNumEditorTestParams));
}
} // namespace

// Counting replacements of the global allocation functions; gcc cannot see that the pair matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n)
{
    // The count comes first, so an allocation that fails is counted too.
    if (tCounting)
        ++tAllocations;
    // A request for zero bytes still asks malloc for one, so a distinct non-null pointer comes
    // back.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

// New takes its memory from malloc, so both forms of delete hand it back to free.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

TEST(IGraphicsThreads, PushingParametersAllocatesNothing)
{
    EditorFixture f;
    Build(f);
    tCounting = true;
    for (int i = 0; i < 100; ++i)
    {
        // The loop mixes normalised and plain pushes; none of them may allocate on this thread.
        f.gfx->PushParamToControls(kTestGain, (i % 10) / 10.0, true);
        f.gfx->PushParamToControls(kTestFreq, 100.0 * i, false);
    }
    tCounting = false;
    EXPECT_EQ(tAllocations, 0);
}

TEST(IGraphicsThreads, AutomationRacesAgainstRedrawsAndRebuilds)
{
    EditorFixture f;
    // Each resize rebuilds the same eight knobs, so the control count is 8 once the loop ends.
    f.plug.onResize = [&] { Build(f); };
    Build(f);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        double v = 0.0;
        while (!stop.load())
        {
            PlugLockGuard lock(f.plug);
            for (int p = 0; p < kNumEditorTestParams; ++p)
                f.gfx->PushParamToControls(p, v, true);
            v = v > 0.99 ? 0.0 : v + 0.01;
        }
    });
    for (int round = 0; round < 200; ++round)
    {
        f.gfx->Tick();
        // Every tenth round resizes the editor, alternating between widths of 120 and 100.
        if (round % 10 == 0)
            f.gfx->Resize(round % 20 == 0 ? 120 : 100, 80);
        // Press, drag and release over the second knob (x 10..20) while the list may be rebuilt
        // under it.
        f.gfx->DispatchMouseDown(15, 5, EditorFixture::Left());
        f.gfx->DispatchMouseDrag(15, 2, EditorFixture::Left());
        f.gfx->DispatchMouseUp(15, 2, EditorFixture::Left());
    }
    stop = true;
    audio.join();
    // The count is checked after the audio thread has been joined.
    EXPECT_EQ(f.gfx->NControls(), 8);
}
