// SPDX-License-Identifier: GPL-3.0-or-later
#include "Parvel.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr double kRate = 48000.0;

// Deterministic noise in [-1, 1), the same sequence for the same seed, so two instances can be fed
// identical input.
std::vector<double> Noise(size_t n, unsigned seed)
{
    std::vector<double> v(n);
    // The seed is multiplied and offset so that seeds 0, 1, 2… start far apart; the loop then
    // steps a 32-bit linear congruential generator.
    uint32_t x = seed * 2654435761u + 1u;
    for (double& s : v)
    {
        x = x * 1664525u + 1013904223u;
        // x >> 8 keeps the top 24 bits, and dividing by 2^24 gives [0, 1), which is then stretched
        // to [-1, 1).
        s = ((double) (x >> 8) / (double) (1u << 24)) * 2.0 - 1.0;
    }
    return v;
}

std::vector<double> Sine(size_t n, double freq, double amp = 1.0)
{
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = amp * std::sin(2.0 * M_PI * freq * (double) i / kRate);
    return v;
}

struct Stereo
{
    std::vector<double> l, r;
};

class ParvelRenderTest : public ::testing::Test
{
protected:
    // Prepares the sample rate and block size; one test builds a Parvel without these calls to
    // check the unprepared case.
    std::unique_ptr<Parvel> Make(int blockSize = 1024)
    {
        auto fx = std::make_unique<Parvel>();
        fx->ChangeSampleRate(kRate);
        fx->ChangeBlockSize(blockSize);
        return fx;
    }

    // Every filter busy: two bells, both shelves, both cut filters of odd order.
    static void ConfigureBusy(Parvel& fx)
    {
        // Order_HP 2 and Order_LP 4 give chain orders 3 and 5, the odd orders the reference test
        // passes to Update.
        const std::pair<int, double> settings[] = {
            {kBand_Low, 1},     {kFreq_Low, 120},   {kGain_Low, 6},     {kLoShelf, 1},     {kBand_LoMid, 1},
            {kFreq_LoMid, 700}, {kQ_LoMid, 4},      {kGain_LoMid, -9},  {kBand_HiMid, 1},  {kFreq_HiMid, 2500},
            {kGain_HiMid, 4},   {kBand_High, 1},    {kFreq_High, 9000}, {kGain_High, -5},  {kHiShelf, 1},
            {kBand_HP, 1},      {kFreq_HP, 40},     {kOrder_HP, 2},     {kBand_LP, 1},     {kFreq_LP, 15000},
            {kOrder_LP, 4},
        };
        for (const auto& [idx, v] : settings)
            fx.Param(idx)->SetPlain(v);
    }

    // Frames come from l.size(), so r must be at least that long. The inputs are const_cast
    // because RenderBlock takes double**, and the tests only expect it to read them.
    static Stereo Render(Parvel& fx, const std::vector<double>& l, const std::vector<double>& r)
    {
        Stereo out{std::vector<double>(l.size()), std::vector<double>(r.size())};
        double* ins[2] = {const_cast<double*>(l.data()), const_cast<double*>(r.data())};
        double* outs[2] = {out.l.data(), out.r.data()};
        fx.RenderBlock(ins, outs, (int) l.size());
        return out;
    }

    TempHome home;
};
} // namespace

TEST_F(ParvelRenderTest, WithEverythingOffTheOutputIsTheInputInSinglePrecision)
{
    auto fx = Make();
    // The gain option starts hidden, so +6 dB must leave the factor at 1.0.
    fx->Param(kGain)->SetPlain(6.0); // no effect while the gain display is hidden
    const auto l = Noise(700, 1), r = Noise(700, 2);
    const Stereo out = Render(*fx, l, r);
    for (size_t i = 0; i < l.size(); ++i)
    {
        // With every stage off, the output is the input rounded once to float and widened back.
        ASSERT_EQ(out.l[i], (double) (float) l[i]) << "left sample " << i;
        ASSERT_EQ(out.r[i], (double) (float) r[i]) << "right sample " << i;
    }
    EXPECT_EQ(fx->OutputGainFactor(), 1.0);
}

// An order a host sets from a wild normalised value runs the nearest order of the range; the
// conversion to a section count stays defined (UndefinedBehaviorSanitizer watches it).
TEST_F(ParvelRenderTest, WildOrderValuesRunTheNearestOrder)
{
    const auto l = Noise(512, 3), r = Noise(512, 4);
    struct Case
    {
        double normalized;
        double order;
    };
    // Normalised values below 0 run order 0, and 1e299 runs order 7. Each case's plain twin sets
    // that order directly, and the two outputs must match exactly.
    for (const Case c : {Case{-1e299, 0.0}, Case{-1.0 / 7.0, 0.0}, Case{1e299, 7.0}, Case{-HUGE_VAL, 0.0}})
    {
        auto wild = Make(), plain = Make();
        for (Parvel* fx : {wild.get(), plain.get()})
        {
            fx->Param(kBand_HP)->SetPlain(1.0);
            fx->Param(kFreq_HP)->SetPlain(2000.0);
        }
        wild->Param(kOrder_HP)->SetFromNormalized(c.normalized);
        plain->Param(kOrder_HP)->SetPlain(c.order);
        const Stereo a = Render(*wild, l, r), b = Render(*plain, l, r);
        EXPECT_EQ(a.l, b.l) << "normalised " << c.normalized;
        // (order + 2) / 2 in integers is the chain order order + 1 halved and rounded up: order 0
        // gives 1 section and order 7 gives 4.
        EXPECT_EQ(wild->HighPass().ActiveSections(), (int) (c.order + 2) / 2);
    }
}

TEST_F(ParvelRenderTest, OutputGainActsOnlyWhileShown)
{
    auto fx = Make();
    fx->Param(kGain)->SetPlain(6.0);
    fx->Options().showGain = true;
    const auto l = Noise(300, 3), r = Noise(300, 4);
    const Stereo out = Render(*fx, l, r);
    const double factor = fx->OutputGainFactor();
    // +6 dB gives 10^(6/20) = 10^0.3.
    EXPECT_NEAR(factor, std::pow(10.0, 0.3), 1e-12);
    for (size_t i = 0; i < l.size(); ++i)
    {
        // The gain multiplies the double input before the single rounding to float; rounding first
        // and then scaling would differ in the last bits.
        ASSERT_EQ(out.l[i], (double) (float) (factor * l[i])) << "gain applied in double, then rounded";
        ASSERT_EQ(out.r[i], (double) (float) (factor * r[i]));
    }

    fx->Options().showGain = false;
    const Stereo plain = Render(*fx, l, r);
    EXPECT_EQ(fx->OutputGainFactor(), 1.0);
    EXPECT_EQ(plain.l[10], (double) (float) l[10]);
}

// 300 frames in one call against calls of 128, 128 and 44. Outputs and analyser levels must agree
// bit for bit, so filter and analyser state carry over from call to call unchanged.
TEST_F(ParvelRenderTest, ALongCallEqualsCallsOfOneChunkEach)
{
    auto whole = Make();
    auto pieces = Make();
    ConfigureBusy(*whole);
    ConfigureBusy(*pieces);
    whole->SetAnalyserOn(true);
    pieces->SetAnalyserOn(true);
    const auto l = Noise(300, 5), r = Noise(300, 6);

    const Stereo a = Render(*whole, l, r);
    Stereo b{std::vector<double>(300), std::vector<double>(300)};
    int offset = 0;
    for (int n : {128, 128, 44})
    {
        double* ins[2] = {const_cast<double*>(l.data()) + offset, const_cast<double*>(r.data()) + offset};
        double* outs[2] = {b.l.data() + offset, b.r.data() + offset};
        pieces->RenderBlock(ins, outs, n);
        offset += n;
    }
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.r, b.r);
    for (int band = 0; band < BandAnalyser::kBands; ++band)
        EXPECT_EQ(whole->Analyser().levels[(size_t) band], pieces->Analyser().levels[(size_t) band]) << band;

    bool filtered = false;
    // Guards against a vacuous pass: at least one left sample must differ from the plain rounded
    // input.
    for (size_t i = 0; i < l.size(); ++i)
        filtered = filtered || a.l[i] != (double) (float) l[i];
    EXPECT_TRUE(filtered) << "the configuration must actually filter";
}

// The chain against the same stages run one by one per channel: high-pass, low-pass, then the
// bands that are on in their order (here three, so the pairing of bands leaves one over).
TEST_F(ParvelRenderTest, StagesRunInOrderOnEachChannel)
{
    auto fx = Make();
    ConfigureBusy(*fx);
    // With LoMid off, three bands remain: Low as a low shelf, HiMid as a bell and High as a high
    // shelf, all at the default Q of 0.707.
    fx->Param(kBand_LoMid)->SetPlain(0);
    const auto l = Noise(300, 7), r = Noise(300, 8);
    const Stereo out = Render(*fx, l, r);

    CutFilterChain hp, lp;
    hp.Update(3, 40.0f, CutKind::HighPass, (float) kRate);
    lp.Update(5, 15000.0f, CutKind::LowPass, (float) kRate);
    struct Band { float freq, q, gain; FilterShape shape; };
    const Band bands[] = {{120, 0.707f, 6, FilterShape::LowShelf},
                          {2500, 0.707f, 4, FilterShape::Bell},
                          {9000, 0.707f, -5, FilterShape::HighShelf}};
    BandSection sections[3];
    for (int k = 0; k < 3; ++k)
        sections[k].params.Update(bands[k].freq, bands[k].q, bands[k].gain, bands[k].shape, (float) kRate);

    std::vector<float> x0(l.begin(), l.end()), x1(r.begin(), r.end());
    // The reference runs in 128-frame chunks, each through high-pass, low-pass, then every band on
    // both channels in place.
    for (size_t at = 0; at < x0.size(); at += 128)
    {
        const int n = (int) std::min<size_t>(128, x0.size() - at);
        hp.Process(x0.data() + at, x1.data() + at, n);
        lp.Process(x0.data() + at, x1.data() + at, n);
        for (BandSection& b : sections)
        {
            // Each band shares one coefficient record between the channels and keeps a separate
            // state per channel.
            ProcessSection(b.states[0], b.params, x0.data() + at, x0.data() + at, n);
            ProcessSection(b.states[1], b.params, x1.data() + at, x1.data() + at, n);
        }
    }
    for (size_t i = 0; i < x0.size(); ++i)
    {
        ASSERT_EQ(out.l[i], (double) x0[i]) << "left, frame " << i;
        ASSERT_EQ(out.r[i], (double) x1[i]) << "right, frame " << i;
    }
}

TEST_F(ParvelRenderTest, ABandSwitchedOffWhileRingingResumesFromItsFrozenState)
{
    auto paused = Make();
    auto straight = Make();
    for (Parvel* fx : {paused.get(), straight.get()})
    {
        fx->Param(kBand_LoMid)->SetPlain(1);
        fx->Param(kFreq_LoMid)->SetPlain(200);
        fx->Param(kQ_LoMid)->SetPlain(12);
        fx->Param(kGain_LoMid)->SetPlain(24);
    }
    // A single impulse into a narrow +24 dB bell at 200 Hz (Q 12) leaves the band ringing well
    // past the 64 frames.
    std::vector<double> impulse(64, 0.0), silence(256, 0.0);
    impulse[0] = 1.0;
    Render(*paused, impulse, impulse);
    Render(*straight, impulse, impulse);

    paused->Param(kBand_LoMid)->SetPlain(0);
    // While the band is off, silence must come out as exact zeros.
    const Stereo off = Render(*paused, silence, silence);
    EXPECT_TRUE(std::all_of(off.l.begin(), off.l.end(), [](double s) { return s == 0.0; }))
        << "a switched-off band passes silence through";
    paused->Param(kBand_LoMid)->SetPlain(1);

    // The paused band must pick up from the state it held when it was switched off. Its output
    // then equals that of the instance that never paused; a restart from zero state would give
    // silence instead.
    const Stereo resumed = Render(*paused, silence, silence);
    const Stereo reference = Render(*straight, silence, silence);
    EXPECT_EQ(resumed.l, reference.l);
    EXPECT_EQ(resumed.r, reference.r);
    EXPECT_GT(std::abs(resumed.l[0]), 1e-4) << "the ringing continues, it does not restart from silence";
}

TEST_F(ParvelRenderTest, ShapesFollowTheShelfSwitchesEvenForSwitchedOffBands)
{
    auto fx = Make();
    // A call with no frames and null buffers still updates the section records: all bands are
    // bells at the prepared rate.
    double* none[2] = {nullptr, nullptr};
    fx->RenderBlock(none, none, 0);
    EXPECT_EQ(fx->Band(0).params.shape, FilterShape::Bell);
    EXPECT_EQ(fx->Band(3).params.shape, FilterShape::Bell);
    EXPECT_EQ(fx->Band(0).params.sampleRate, (float) kRate);

    fx->Param(kLoShelf)->SetPlain(1);
    fx->Param(kHiShelf)->SetPlain(1);
    fx->Param(kFreq_HP)->SetPlain(80);
    // Order_HP 5 gives chain order 6 (5 + 1.5 truncated), and the untouched Order_LP 0 gives 1.
    fx->Param(kOrder_HP)->SetPlain(5);
    fx->RenderBlock(none, none, 0);
    EXPECT_EQ(fx->Band(0).params.shape, FilterShape::LowShelf);
    EXPECT_EQ(fx->Band(1).params.shape, FilterShape::Bell);
    EXPECT_EQ(fx->Band(2).params.shape, FilterShape::Bell);
    EXPECT_EQ(fx->Band(3).params.shape, FilterShape::HighShelf);
    EXPECT_EQ(fx->HighPass().order, 6);
    EXPECT_EQ(fx->HighPass().freq, 80.0f);
    EXPECT_EQ(fx->HighPass().kind, CutKind::HighPass);
    EXPECT_EQ(fx->LowPass().kind, CutKind::LowPass);
    EXPECT_EQ(fx->LowPass().order, 1);
}

TEST_F(ParvelRenderTest, NoFramesWritesNothingButStillUpdates)
{
    auto fx = Make();
    fx->Param(kGain)->SetPlain(-6.0);
    fx->Options().showGain = true;
    std::vector<double> in(8, 0.5), out(8, 123.0);
    double* ins[2] = {in.data(), in.data()};
    double* outs[2] = {out.data(), out.data()};
    // Zero and negative frame counts write nothing, yet the -6 dB gain still reaches the factor,
    // 10^(-0.3).
    for (int frames : {0, -5})
    {
        fx->RenderBlock(ins, outs, frames);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double s) { return s == 123.0; }));
    }
    EXPECT_NEAR(fx->OutputGainFactor(), std::pow(10.0, -0.3), 1e-12);
}

TEST_F(ParvelRenderTest, MonoConnectionsProcessTheFirstChannel)
{
    auto mono = Make();
    auto stereo = Make();
    auto half = Make();
    for (Parvel* fx : {mono.get(), stereo.get(), half.get()})
        ConfigureBusy(*fx);
    const auto x = Noise(333, 7);

    std::vector<double> monoOut(x.size());
    // A null second input and output make a mono run, whose output must equal the left channel of
    // a stereo run fed x on both sides.
    double* monoIns[2] = {const_cast<double*>(x.data()), nullptr};
    double* monoOuts[2] = {monoOut.data(), nullptr};
    mono->RenderBlock(monoIns, monoOuts, (int) x.size());

    const Stereo ref = Render(*stereo, x, x);
    EXPECT_EQ(monoOut, ref.l);

    // A null second input with a second output: both channels filter the first input.
    Stereo out{std::vector<double>(x.size()), std::vector<double>(x.size())};
    double* outs[2] = {out.l.data(), out.r.data()};
    // With two outputs but only the first input, both output channels match the stereo reference.
    half->RenderBlock(monoIns, outs, (int) x.size());
    EXPECT_EQ(out.l, ref.l);
    EXPECT_EQ(out.r, ref.r);
}

TEST_F(ParvelRenderTest, BlocksLargerThanPreparedAreSafe)
{
    // Prepared for 64 frames but handed 5000 in one call, with the analyser tapping the output;
    // every sample must stay finite.
    auto fx = Make(64);
    ConfigureBusy(*fx);
    fx->SetAnalyserOn(true);
    fx->Options().analyserInput = false;
    const auto l = Sine(5000, 1000.0), r = Sine(5000, 3000.0);
    const Stereo out = Render(*fx, l, r);
    EXPECT_TRUE(std::all_of(out.l.begin(), out.l.end(), [](double s) { return std::isfinite(s); }));
    EXPECT_TRUE(std::all_of(out.r.begin(), out.r.end(), [](double s) { return std::isfinite(s); }));

    // Without any prepared size the analyser has no buffer and stays idle.
    auto unprepared = std::make_unique<Parvel>();
    unprepared->SetAnalyserOn(true);
    const Stereo raw = Render(*unprepared, l, r);
    EXPECT_EQ(raw.l[100], (double) (float) l[100]);
}

TEST_F(ParvelRenderTest, AnalyserTapsInputOrOutput)
{
    auto pre = Make();
    auto post = Make();
    for (Parvel* fx : {pre.get(), post.get()})
    {
        fx->SetAnalyserOn(true);
        // The -24 dB gain is shown, so it acts. The pre instance analyses the input, whose peak is
        // about 0.5; the post instance sees it lowered by 10^(-24/20) ≈ 0.063.
        fx->Param(kGain)->SetPlain(-24.0);
        fx->Options().showGain = true;
    }
    post->Options().analyserInput = false;
    const auto x = Sine(9600, 1000.0, 0.5);
    Render(*pre, x, x);
    Render(*post, x, x);
    const auto loudest = [](const Parvel& fx) {
        float m = 0.0f;
        for (int b = 0; b < BandAnalyser::kBands; ++b)
            m = std::max(m, (float) fx.Analyser().peaks[(size_t) b]);
        return m;
    };
    EXPECT_NEAR(loudest(*pre), 0.5f, 0.05f);
    EXPECT_NEAR(loudest(*post) / loudest(*pre), std::pow(10.0, -24.0 / 20.0), 0.005);
}

#if defined(__SSE__)
TEST_F(ParvelRenderTest, FlushesDenormalsDuringTheCallAndRestoresTheCallersState)
{
    auto fx = Make();
    // 0x8040 masks the two MXCSR denormal-flush bits; they are cleared so the caller starts
    // without flushing.
    const unsigned callerState = _mm_getcsr() & ~0x8040u;
    _mm_setcsr(callerState);
    std::vector<double> tiny(16, 1e-40), out(16, 1.0);
    // 1e-40 lies below the smallest normal float yet does not round to zero, so it converts to a
    // denormal.
    ASSERT_NE((float) tiny[0], 0.0f) << "1e-40 is a single-precision denormal";
    double* ins[2] = {tiny.data(), nullptr};
    double* outs[2] = {out.data(), nullptr};
    const unsigned before = _mm_getcsr();
    ASSERT_EQ(before & 0x8040u, 0u);
    fx->RenderBlock(ins, outs, 16);
    EXPECT_EQ(out[0], 0.0) << "denormals are flushed inside the call";
    // The whole MXCSR, status flags included, must equal its value before the call.
    EXPECT_EQ(_mm_getcsr(), before) << "the caller's control and status bits come back unchanged";
}
#endif

TEST_F(ParvelRenderTest, MissingHostBuffersReadAsSilenceAndAreNotWritten)
{
    auto fx = Make();
    fx->SetAnalyserOn(true);
    std::vector<double> out0(300, 9.0), out1(300, 9.0);
    // Null inputs are read as silence, so both outputs are overwritten with zeros.
    double* noIns[2] = {nullptr, nullptr};
    double* outs[2] = {out0.data(), out1.data()};
    fx->RenderBlock(noIns, outs, 300);
    EXPECT_TRUE(std::all_of(out0.begin(), out0.end(), [](double s) { return s == 0.0; }));
    EXPECT_TRUE(std::all_of(out1.begin(), out1.end(), [](double s) { return s == 0.0; }));

    const auto x = Noise(300, 8);
    double* ins[2] = {const_cast<double*>(x.data()), nullptr};
    double* noOuts[2] = {nullptr, nullptr};
    fx->Options().analyserInput = false;
    // Null outputs, a null pointer array and a lone second output must all be handled without a
    // write to a missing buffer.
    fx->RenderBlock(ins, noOuts, 300);
    fx->RenderBlock(nullptr, nullptr, 300);
    double* secondOnly[2] = {nullptr, out1.data()};
    fx->RenderBlock(ins, secondOnly, 300);
    // With one input, the second output still carries the first input's signal, here rounded to
    // float.
    EXPECT_EQ(out1[5], (double) (float) x[5]) << "the second output carries the first input";
}

// The editor draws from the options, the parameter values, the section records and the analyser
// without the lock while the audio runs; under ThreadSanitizer this shows them race-free.
TEST_F(ParvelRenderTest, EditorSideReadsDuringProcessingAreRaceFree)
{
    auto fx = Make(256);
    ConfigureBusy(*fx);
    fx->SetAnalyserOn(true);
    std::atomic<bool> done{false};
    // The reader thread polls options, parameter values, section magnitudes and analyser data
    // until done is set. Summing the values into sink makes every read used.
    std::thread editor([&] {
        float phi[8] = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.49f};
        float mag[8];
        double sink = 0.0;
        while (! done.load())
        {
            const EditorOptions& o = fx->Options();
            sink += o.magRange + o.analyserTop + o.analyserRange + (o.showGain ? 1 : 0) + o.sizeIndex;
            for (int i = 0; i < kNumParvelParams; ++i)
                sink += fx->Param(i)->Value();
            for (int k = 0; k < kNumBands; ++k)
                fx->Band(k).params.MultiplyMagnitudeSquared(mag, phi, 8, true);
            fx->HighPass().MultiplyMagnitudeSquared(mag, phi, 8);
            for (int b = 0; b < BandAnalyser::kBands; ++b)
                sink += fx->Analyser().levels[(size_t) b] + fx->Analyser().peaks[(size_t) b];
        }
        // The sum is checked for being finite, so a torn or invalid read that gave NaN or infinity
        // would show.
        EXPECT_TRUE(std::isfinite(sink));
    });
    const auto x = Noise(256, 9);
    // Each of the 40 blocks moves a frequency and flips the options, so the reader keeps meeting
    // fresh writes.
    for (int block = 0; block < 40; ++block)
    {
        fx->Param(kFreq_LoMid)->SetPlain(200.0 + 50.0 * block);
        fx->Options().showGain = (block % 2) == 0;
        fx->Options().analyserInput = (block % 3) == 0;
        Render(*fx, x, x);
    }
    // done is set only after the last block, and join waits for the reader before fx goes out of
    // scope.
    done = true;
    editor.join();
}
