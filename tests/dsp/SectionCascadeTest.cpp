// SPDX-License-Identifier: GPL-3.0-or-later
#include "SectionCascade.h"

#include "AnalyserBank.h"
#include "CutFilterChain.h"
#include "ProcessSection.h"
#include "SimdLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
// A random setting of the effect's filters: both cut filters (any order, on or off) and four
// bands (on or off; the outer ones bells or shelves), all designed at one sample rate.
struct Setting
{
    // Both chains are designed on every call to Design, even when switched off, so two Settings
    // built from equally seeded generators take the same draws and stay identical.
    CutFilterChain highPass, lowPass;
    FilterStage::MZTiBiquadParams bands[4];
    // One state per band per channel; the chains keep their own per-channel states in states[0][i]
    // and states[1][i].
    SectionState bandStates[4][2];
    // These flags only choose what Running returns; the designs above exist either way.
    bool highOn = false, lowOn = false, bandOn[4] = {};

    // The sections that run, in the audio path's order.
    struct Ref
    {
        // Points into the Setting that made it, so a Ref is valid only while that Setting lives in
        // place.
        const FilterStage::MZTiBiquadParams* params;
        SectionState* state[2];
    };
    // Order: the high-pass chain's active sections, then the low-pass chain's, then bands 0 to 3,
    // each only if switched on.
    std::vector<Ref> Running()
    {
        std::vector<Ref> r;
        // A switched-off chain becomes a null entry, so one loop serves both chains.
        for (auto* chain : { highOn ? &highPass : nullptr, lowOn ? &lowPass : nullptr })
            if (chain != nullptr)
                for (int i = 0; i < chain->ActiveSections(); ++i)
                    r.push_back({ &chain->sections[i], { &chain->states[0][i], &chain->states[1][i] } });
        for (int k = 0; k < 4; ++k)
            if (bandOn[k])
                r.push_back({ &bands[k], { &bandStates[k][0], &bandStates[k][1] } });
        return r;
    }
};

float LogUniform(std::mt19937& rng, float lo, float hi)
{
    // The exponent is uniform, so the logarithm of the result is uniform: with lo 20, hi 20000 and
    // a draw of 0.5, the value is 20 * sqrt(1000), about 632.
    return lo * std::pow(hi / lo, std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
}

// The draws come in a fixed order: two on/off coins, the two chain designs, then per band any
// shape coin, its on coin and its design. Arguments of one call are evaluated in an order the
// compiler picks, but the same one for every Setting.
void Design(Setting& s, std::mt19937& rng, float fs)
{
    std::uniform_int_distribution<int> order(1, 8), coin(0, 1);
    std::uniform_real_distribution<float> gain(-24.0f, 24.0f);
    s.highOn = coin(rng) != 0;
    s.lowOn = coin(rng) != 0;
    s.highPass.Update(order(rng), LogUniform(rng, 20.0f, 20000.0f), CutKind::HighPass, fs);
    s.lowPass.Update(order(rng), LogUniform(rng, 20.0f, 20000.0f), CutKind::LowPass, fs);
    for (int k = 0; k < 4; ++k)
    {
        FilterShape shape = FilterShape::Bell;
        // Only the outer bands may become shelves: band 0 a low shelf, band 3 a high shelf.
        if (k == 0 && coin(rng) != 0)
            shape = FilterShape::LowShelf;
        if (k == 3 && coin(rng) != 0)
            shape = FilterShape::HighShelf;
        s.bandOn[k] = coin(rng) != 0;
        // Frequency log-uniform over 20 Hz to 20 kHz, the second value log-uniform over 0.3 to 12,
        // gain uniform over -24 to 24 dB.
        s.bands[k].Update(LogUniform(rng, 20.0f, 20000.0f), LogUniform(rng, 0.3f, 12.0f), gain(rng), shape, fs);
    }
}

std::vector<float> Noise(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

// Equal bits, or both not a number (the payload of a NaN may depend on operand order).
bool SameSample(float a, float b)
{
    // Comparing bytes also tells +0 from -0, which == would treat as equal.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

::testing::AssertionResult SameSamples(const std::vector<float>& got, const std::vector<float>& want)
{
    // Only want's length is walked, so got must be at least as long; only the first mismatch is
    // reported.
    for (size_t i = 0; i < want.size(); ++i)
        if (!SameSample(got[i], want[i]))
            return ::testing::AssertionFailure()
                << "sample " << i << ": " << got[i] << " instead of " << want[i] << " (every sample must match bit for bit)";
    return ::testing::AssertionSuccess();
}

// How channel 1 reaches SectionCascade::Process.
enum class Wiring
{
    Stereo,  // two buffers
    Mono,    // buf1 null
    Aliased, // buf1 == buf0
};
} // namespace

// The cascade against ProcessSection of each running section in turn, per channel, for random
// settings, random block splits (including blocks shorter than the pipeline is deep), the three
// ways of passing channels, and redesigns between blocks; on every kernel the processor has.
TEST(SectionCascade, EveryLevelGivesTheSamplesOfTheSectionsOneAfterTheOther)
{
    // On x86 the SSE2 level must be present, or the loops below would run only the portable level
    // and prove nothing about the vector kernels.
    if (dsptest::X86Build())
    {
        ASSERT_TRUE(SimdLevelAvailable(SimdLevel::Sse2)) << "the vector kernels were not built";
    }

    for (SimdLevel level : dsptest::AvailableSimdLevels())
    {
        for (Wiring wiring : { Wiring::Stereo, Wiring::Mono, Wiring::Aliased })
        {
            for (unsigned seed = 1; seed <= 40; ++seed)
            {
                SCOPED_TRACE(testing::Message() << dsptest::SimdLevelName(level) << ", wiring "
                                                << static_cast<int>(wiring) << ", seed " << seed);
                std::mt19937 rng(seed);
                const float rates[] = { 22050.0f, 44100.0f, 48000.0f, 96000.0f };
                // The seed picks the rate: seed 1 gives 44100, seed 4 gives 22050.
                const float fs = rates[seed % 4];
                Setting mine, reference;
                // Designs draw from their own generator, reseeded for the reference, so both
                // Settings match and the noise and block splits do not shift them.
                std::mt19937 designRng(seed * 7919u);
                Design(mine, designRng, fs);
                designRng.seed(seed * 7919u);
                Design(reference, designRng, fs);

                const int frames = 700;
                const auto in0 = Noise(rng, frames), in1 = Noise(rng, frames);
                // In Mono wiring neither got1 nor want1 is touched, so both stay equal to in1.
                std::vector<float> got0 = in0, got1 = in1, want0 = in0, want1 = in1;

                // Blocks of 0 to 150 frames, so empty and very short blocks occur; a redesign
                // happens before about one block in six.
                std::uniform_int_distribution<int> piece(0, 150), event(0, 5);
                for (int at = 0; at < frames;)
                {
                    // The last block is cut to what remains: at 650 with a draw of 120, n is 50.
                    const int n = std::min(piece(rng), frames - at);
                    if (event(rng) == 0)
                    {
                        // The same redesign in both, between blocks.
                        const std::uint32_t s = rng();
                        // Two generators from one seed give both Settings the same redesign.
                        std::mt19937 a(s), b(s);
                        Design(mine, a, fs);
                        Design(reference, b, fs);
                    }

                    // A new cascade for each block: it works on the Setting's sections and states,
                    // so the filter memory carries between blocks through the Setting, and a
                    // redesign is picked up here.
                    SectionCascade cascade;
                    for (const auto& r : mine.Running())
                        ASSERT_TRUE(cascade.Add(*r.params, *r.state[0], *r.state[1]));
                    float* b0 = got0.data() + at;
                    // Aliased passes the same buffer as both channels, so the samples go through
                    // channel 0's states and then channel 1's.
                    float* b1 = wiring == Wiring::Stereo ? got1.data() + at : wiring == Wiring::Aliased ? b0 : nullptr;
                    cascade.Process(b0, b1, n, level);

                    const auto sections = reference.Running();
                    for (const auto& r : sections)
                        ProcessSection(*r.state[0], *r.params, want0.data() + at, want0.data() + at, n);
                    // For Aliased the second pass runs channel 1's states over the channel 0
                    // buffer, as the cascade must; for Mono channel 1's states are never run.
                    float* second = wiring == Wiring::Stereo ? want1.data() + at : wiring == Wiring::Aliased ? want0.data() + at : nullptr;
                    if (second != nullptr)
                        for (const auto& r : sections)
                            ProcessSection(*r.state[1], *r.params, second, second, n);
                    at += n;
                }
                ASSERT_TRUE(SameSamples(got0, want0)) << "channel 0";
                ASSERT_TRUE(SameSamples(got1, want1)) << "channel 1";
                // The states must end equal byte for byte too; both lists have the same length
                // because the designs match.
                const auto a = mine.Running(), b = reference.Running();
                for (size_t i = 0; i < a.size(); ++i)
                    for (int ch = 0; ch < 2; ++ch)
                        ASSERT_EQ(std::memcmp(a[i].state[ch], b[i].state[ch], sizeof(SectionState)), 0)
                            << "state of section " << i << ", channel " << ch;
            }
        }
    }
}

#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
// Calls fn(arg) with the stack pointer `offset` bytes below a 16-byte boundary at the call. The
// 32-bit Windows ABI promises a callee only 4-byte alignment, and hosts do call plug-ins so.
extern "C" void CallWithStackOffset(void (*fn)(void*), void* arg, int offset) __asm__("parvel_call_with_stack_offset");
// Saves ebp, aligns esp down to a 16-byte boundary A, then subtracts offset, 12 and the 4 pushed
// bytes of arg, so at the call esp is offset bytes below A - 16: with offset 4, esp is A - 20. The
// saved ebp restores esp afterwards.
__asm__(".text\n"
        ".globl parvel_call_with_stack_offset\n"
        "parvel_call_with_stack_offset:\n"
        "    pushl %ebp\n"
        "    movl %esp, %ebp\n"
        "    movl 8(%ebp), %eax\n"
        "    movl 12(%ebp), %ecx\n"
        "    movl 16(%ebp), %edx\n"
        "    andl $-16, %esp\n"
        "    subl %edx, %esp\n"
        "    subl $12, %esp\n"
        "    pushl %ecx\n"
        "    call *%eax\n"
        "    movl %ebp, %esp\n"
        "    popl %ebp\n"
        "    ret\n");

// The vector kernels of the cascade and the analyser keep their 16- and 32-byte vectors safe on
// such a stack (the compiler realigns what needs it): every offset gives the plain loops' values.
TEST(SectionCascade, EveryLevelRunsOnAStackAlignedOnlyToFourBytes)
{
    for (SimdLevel level : dsptest::AvailableSimdLevels())
        for (int offset : { 0, 4, 8, 12 })
        {
            SCOPED_TRACE(testing::Message() << dsptest::SimdLevelName(level) << ", offset " << offset);
            // Everything the lambda needs travels in one struct behind the void*, because only a
            // lambda without captures converts to the plain function pointer the thunk takes.
            struct Call
            {
                Setting setting;
                std::vector<float> buf0, buf1;
                SimdLevel level;
            } call;
            // Designed from the same seed, and processed on the normal stack for comparison.
            Setting reference;
            std::mt19937 a(99), b(99), rng(5);
            Design(call.setting, a, 48000.0f);
            Design(reference, b, 48000.0f);
            // Every filter is forced on, so every section runs on the misaligned stack.
            call.setting.highOn = call.setting.lowOn = reference.highOn = reference.lowOn = true;
            for (int k = 0; k < 4; ++k)
                call.setting.bandOn[k] = reference.bandOn[k] = true;
            call.buf0 = Noise(rng, 300);
            call.buf1 = Noise(rng, 300);
            call.level = level;
            std::vector<float> want0 = call.buf0, want1 = call.buf1;

            CallWithStackOffset(
                [](void* arg) {
                    auto& c = *static_cast<Call*>(arg);
                    // The cascade, a local of the lambda, sits on the misaligned stack.
                    SectionCascade cascade;
                    for (const auto& r : c.setting.Running())
                        cascade.Add(*r.params, *r.state[0], *r.state[1]);
                    cascade.Process(c.buf0.data(), c.buf1.data(), (int) c.buf0.size(), c.level);
                },
                &call, offset);
            for (const auto& r : reference.Running())
            {
                ProcessSection(*r.state[0], *r.params, want0.data(), want0.data(), (int) want0.size());
                ProcessSection(*r.state[1], *r.params, want1.data(), want1.data(), (int) want1.size());
            }
            EXPECT_TRUE(SameSamples(call.buf0, want0)) << "channel 0";
            EXPECT_TRUE(SameSamples(call.buf1, want1)) << "channel 1";

            // The analyser's kernels, with the bank itself (32-byte aligned) on that stack.
            struct Feed
            {
                const std::vector<float>* input;
                SimdLevel level;
                std::vector<float> envelope;
            } feed{&want0, level, {}};
            auto run = [](void* arg) {
                auto& f = *static_cast<Feed*>(arg);
                AnalyserBank bank;
                for (int lane = 0; lane < AnalyserBank::kLanes; ++lane)
                    bank.SetBand(lane, 30.0 * (lane + 1), 10.0 * (lane + 1), 48000.0);
                bank.Process(f.input->data(), (int) f.input->size(), f.level);
                f.envelope.assign(bank.envelope, bank.envelope + AnalyserBank::kLanes);
            };
            CallWithStackOffset(run, &feed, offset);
            // The same bank run at the portable level on the normal stack gives the expected
            // levels.
            Feed plain{&want0, SimdLevel::Portable, {}};
            run(&plain);
            EXPECT_TRUE(SameSamples(feed.envelope, plain.envelope)) << "analyser levels";
        }
}
#endif

// A NaN or infinity from the host: the kernels pass it on within its block exactly as the plain
// loops do, and the sections restart from zero for the next block, on every kernel.
TEST(SectionCascade, EveryLevelRecoversFromNonFiniteInputAsTheSectionsDo)
{
    for (SimdLevel level : dsptest::AvailableSimdLevels())
    {
        for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        {
            SCOPED_TRACE(testing::Message() << dsptest::SimdLevelName(level) << ", " << bad);
            std::mt19937 rng(5);
            Setting mine, reference;
            std::mt19937 a(99), b(99);
            Design(mine, a, 48000.0f);
            Design(reference, b, 48000.0f);
            mine.highOn = reference.highOn = true;
            // Only the high-pass chain and band 2 are forced on; the other flags stay as drawn.
            mine.bandOn[2] = reference.bandOn[2] = true;

            auto got0 = Noise(rng, 256), got1 = Noise(rng, 256);
            // The bad sample lands in channel 1 during the first block only.
            got1[37] = bad;
            auto want0 = got0, want1 = got1;
            // Two blocks of 128, so the second starts from whatever states the bad block left.
            for (int at : { 0, 128 })
            {
                SectionCascade cascade;
                for (const auto& r : mine.Running())
                    cascade.Add(*r.params, *r.state[0], *r.state[1]);
                cascade.Process(got0.data() + at, got1.data() + at, 128, level);
                for (const auto& r : reference.Running())
                {
                    ProcessSection(*r.state[0], *r.params, want0.data() + at, want0.data() + at, 128);
                    ProcessSection(*r.state[1], *r.params, want1.data() + at, want1.data() + at, 128);
                }
            }
            EXPECT_TRUE(SameSamples(got0, want0));
            EXPECT_TRUE(SameSamples(got1, want1));
            // The last sample of the second block shows channel 1's sections have restarted.
            EXPECT_TRUE(std::isfinite(got1[255])) << "channel 1 did not recover";
        }
    }
}

TEST(SectionCascade, RefusesSectionsBeyondItsCapacity)
{
    FilterStage::MZTiBiquadParams p;
    // One more state pair than the cascade can hold, for the refused call.
    SectionState states[SectionCascade::kMaxSections + 1][2];
    SectionCascade cascade;
    for (int i = 0; i < SectionCascade::kMaxSections; ++i)
        EXPECT_TRUE(cascade.Add(p, states[i][0], states[i][1]));
    // The refused Add leaves the count at the capacity.
    EXPECT_FALSE(cascade.Add(p, states[SectionCascade::kMaxSections][0], states[SectionCascade::kMaxSections][1]));
    EXPECT_EQ(cascade.Count(), SectionCascade::kMaxSections);
}
