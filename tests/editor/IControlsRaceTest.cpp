// SPDX-License-Identifier: GPL-3.0-or-later
// Polling controls read their parameter on the user-interface thread while an audio thread
// pushes automation into the same controls and sets the same parameters.
#include "EditorTestSupport.h"
#include "IControls.h"
#include "PlugLockGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

// Three controls are bound to the order, gain and frequency parameters while an audio thread,
// holding the plug lock, sets and pushes all three in a loop. Afterwards only the wheel events may
// have counted as edits, and values set with no push must still reach the controls through one
// tick's poll.
TEST(IControlsThreads, PollingRacesAgainstAutomationAndSettlesOnTheLastValue)
{
    EditorFixture f;
    auto strip = MakeStrip(20, 28, 8);
    // The order knob uses negative gearing, like the mirrored slope knob.
    auto* order = new IKnobMultiReversedControl(&f.plug, 0, 0, kTestOrder, RefOf(*strip, 8), -4.0);
    auto* gain = new IKnobPollingControl(&f.plug, 20, 0, kTestGain, RefOf(*strip, 8));
    // The display spans x 40..74, so it is the third wheel target.
    auto* display = new IEditorControl(&f.plug, IRect(40, 0, 74, 10), kTestFreq, RefOf(*strip, 8));
    order->SetStepped(true);
    display->EnableKiloMode();
    int edits = 0;
    for (IKnobPollingControl* k : std::initializer_list<IKnobPollingControl*>{order, gain})
        k->SetEditCallback([&] { ++edits; });
    display->SetEditCallback([&] { ++edits; });
    for (IControl* c : std::initializer_list<IControl*>{order, gain, display})
        f.gfx->AddControl(c);

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        for (int i = 0; !stop.load(std::memory_order_relaxed); ++i)
        {
            PlugLockGuard lock(f.plug);
            for (int p : {kTestOrder, kTestGain, kTestFreq})
            {
                // As i counts up, v cycles through 0, 0.1, …, 1.0 and then starts over every 11
                // passes.
                const double v = (i % 11) / 10.0;
                f.plug.Param(p)->SetFromNormalized(v);
                f.gfx->PushParamToControls(p, v, true);
            }
        }
    });
    int userEdits = 0;
    for (int i = 0; i < 2000; ++i)
    {
        f.gfx->Tick();
        // The x of 5, 25 and 45 lands on the order knob (0..20), the gain knob (20..40) and the
        // display (40..74) in turn.
        f.gfx->DispatchMouseWheel(5 + 20 * (i % 3), 5, IMouseKeys(), i % 2 ? 1 : -1);
        ++userEdits;
    }
    stop = true;
    audio.join();

    EXPECT_EQ(edits, userEdits) << "pushes and polls are never edits";
    // No push follows these three sets, so the tick's poll alone must bring the controls to them.
    f.plug.Param(kTestGain)->SetPlain(12.0);
    f.plug.Param(kTestOrder)->SetPlain(5.0);
    f.plug.Param(kTestFreq)->SetPlain(1500.0);
    f.gfx->Tick();
    // 12 dB on the -24..24 range normalises to (12 + 24) / 48 = 0.75.
    EXPECT_DOUBLE_EQ(gain->Value(), 0.75);
    // Order 5 on the 0..7 range normalises to 5 / 7.
    EXPECT_DOUBLE_EQ(order->Value(), 5.0 / 7.0);
    // Kilo mode turns 1500 Hz into "1.50k".
    EXPECT_EQ(display->ValueText(), "1.50k");
}
