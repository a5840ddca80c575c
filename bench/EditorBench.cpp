// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's costs on the headless platform at its largest size (408 × 758): a full repaint,
// one curve recompute after a parameter change, the timer tick with nothing changed (which the
// window runs 25 times a second), and making an instance with its editor.
#include "Headlines.h"

#include "FrequencyDisplay.h"
#include "IGraphicsHeadless.h"
#include "Parvel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
struct OpenEditor
{
    OpenEditor()
    {
        gfx = dynamic_cast<IGraphicsHeadless*>(fx.Graphics());
        fx.SetEditorSize(2);
        gfx->OpenEditorWindow(nullptr);
        fx.EditorOpened();
        for (int k = 0; k < 4; ++k)
            fx.Param(4 * k)->SetPlain(1.0);
        fx.Param(kBand_HP)->SetPlain(1.0);
        fx.Param(kOrder_HP)->SetPlain(3.0);
        gfx->Tick();
        gfx->Tick();
    }
    Parvel fx;
    IGraphicsHeadless* gfx = nullptr;
};

void EditorRepaint(benchmark::State& state)
{
    OpenEditor e;
    for (auto _ : state)
    {
        e.gfx->RedrawAll();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EditorRepaint)->Unit(benchmark::kMicrosecond);

void DisplayRecompute(benchmark::State& state)
{
    OpenEditor e;
    double gain = 3.0;
    for (auto _ : state)
    {
        gain = -gain;
        e.fx.Param(kGain_LoMid)->SetPlain(gain);
        benchmark::DoNotOptimize(e.fx.freqDisplay->NeedsRedraw());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DisplayRecompute)->Unit(benchmark::kMicrosecond);

void EditorIdleTick(benchmark::State& state)
{
    OpenEditor e;
    for (auto _ : state)
        e.gfx->Tick();
}
BENCHMARK(EditorIdleTick)->Unit(benchmark::kMicrosecond);

void EffectCreate(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto fx = std::make_unique<Parvel>();
        benchmark::DoNotOptimize(fx.get());
    }
}
BENCHMARK(EffectCreate)->Unit(benchmark::kMillisecond);

int Scaled(int order, const char* name, const char* benchmarkName, double divisor, const char* unit)
{
    const std::string b = benchmarkName;
    return bench::AddHeadline(order, {name, unit, [b, divisor](const bench::Results& r, double& v) {
                                          const auto it = r.find(b);
                                          if (it == r.end())
                                              return false;
                                          v = it->second / divisor;
                                          return true;
                                      }});
}

const int kHeadlines[] = {
    Scaled(200, "editor_repaint_us", "EditorRepaint", 1e3, "us"),
    Scaled(210, "display_recompute_us", "DisplayRecompute", 1e3, "us"),
    Scaled(220, "editor_idle_tick_us", "EditorIdleTick", 1e3, "us"),
    // The share of one core the 25-per-second timer takes while nothing changes.
    Scaled(222, "editor_idle_load_percent", "EditorIdleTick", 1e9 / 25.0 / 100.0, "%"),
    Scaled(230, "effect_create_ms", "EffectCreate", 1e6, "ms"),
};
} // namespace
