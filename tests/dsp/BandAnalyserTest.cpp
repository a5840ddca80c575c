// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandAnalyser.h"
#include "DesignBandPass.h"
#include "SimdLevels.h"

#include <gtest/gtest.h>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#include <atomic>
#include <cstdint>
#include <limits>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{
// Checks BandAnalyser, a bank of band-pass lanes from 20 Hz (band 0) to 20 kHz (band 31) whose
// rectified outputs drive per-band levels and held peaks for the editor. The helpers build an
// analyser at a chosen rate and block length, make sines, feed signals in fixed pieces and flatten
// levels and peaks into one vector, so whole analysers compare exactly. The last tests hold every
// SIMD level to the portable loops and to a local copy that keeps the zero DC terms.
constexpr double kPi = 3.14159265358979323846;
constexpr double kFs = 44100.0;

// Block length is set before the bands are built; 44.1 kHz and 128 samples are the defaults
// throughout.
struct Analyser : BandAnalyser
{
    explicit Analyser(double fs = kFs, int block = 128)
    {
        SetBlockLength(block);
        BuildBands(20.0, 20000.0, fs);
    }
};

std::vector<double> Sine(double f, double amplitude, int n, double fs = kFs)
{
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = amplitude * std::sin(2.0 * kPi * f * i / fs);
    return v;
}

// Fixed pieces with a shorter last one: 44100 samples at 128 give 344 full pieces and one of 68.
void FeedBlocks(BandAnalyser& a, const std::vector<double>& x, int block = 128)
{
    for (size_t at = 0; at < x.size(); at += block)
        a.Feed(x.data() + at, static_cast<int>(std::min<size_t>(block, x.size() - at)));
}

// Interleaves each band's level and peak; comparing vectors is exact float equality.
std::vector<float> Snapshot(const BandAnalyser& a)
{
    std::vector<float> v;
    for (int i = 0; i < BandAnalyser::kBands; ++i)
    {
        v.push_back(a.levels[i]);
        v.push_back(a.peaks[i]);
    }
    return v;
}

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}
} // namespace

TEST(BandAnalyser, CentresRunFrom20HzTo20kHzAtAnyRate)
{
    // Centres are 20 * 1000^(i/31) at any rate: band 1 is 20 * 1.2496 = 24.99 Hz, band 2 is 20 *
    // 1.5616 = 31.23 Hz.
    for (double fs : { 44100.0, 96000.0 })
    {
        Analyser a(fs);
        EXPECT_EQ(a.GroupCount(), BandAnalyser::kGroups);
        EXPECT_FLOAT_EQ(a.bandFreqs[0], 20.0f);
        EXPECT_NEAR(a.bandFreqs[1], 24.99f, 0.005f);
        EXPECT_NEAR(a.bandFreqs[2], 31.23f, 0.005f);
        EXPECT_FLOAT_EQ(a.bandFreqs[31], 20000.0f);
        // The display gets the centres the bands were designed at, in double precision.
        for (int i = 0; i < BandAnalyser::kBands; ++i)
            EXPECT_DOUBLE_EQ(a.bandFreqs[i], 20.0 * std::exp(std::log(1000.0) * i / 31.0)) << "band " << i;
    }
    BandAnalyser unbuilt;
    EXPECT_EQ(unbuilt.GroupCount(), 0);
}

TEST(BandAnalyser, TopBandNarrowedBelowNyquist)
{
    // e = 1000^(1/32) is about 1.2409, so 20000 * (e - 1/e) is about 8702 Hz, the top band's width
    // at 96 kHz; at 44.1 kHz it is 2050 Hz. Each case rebuilds that band alone with SetBand and
    // requires exactly equal coefficients.
    const double e = std::pow(1000.0, 1.0 / 32.0);
    struct Case
    {
        double fs, bw;
    };
    for (const Case c : { Case { 44100.0, 2050.0 }, Case { 96000.0, 20000.0 * (e - 1.0 / e) } })
    {
        Analyser a(c.fs);
        AnalyserBank expected;
        expected.SetBand(31, 20000.0, c.bw, c.fs);
        const auto& bank = a.Bank();
        EXPECT_NE(bank.stages[0].cA[31], 0.0f) << "top band silenced";
        for (int s = 0; s < kBandPassSections; ++s)
        {
            SCOPED_TRACE(testing::Message() << "fs " << c.fs << " stage " << s);
            EXPECT_EQ(bank.stages[s].k[31], expected.stages[s].k[31]);
            EXPECT_EQ(bank.stages[s].a2[31], expected.stages[s].a2[31]);
            EXPECT_EQ(bank.stages[s].cA[31], expected.stages[s].cA[31]);
            EXPECT_EQ(bank.stages[s].cB[31], expected.stages[s].cB[31]);
        }
    }
    EXPECT_NEAR(20000.0 * (e - 1.0 / e), 8702.0, 1.0);
}

// Through the audio path: the lanes' single-precision stages and the envelope.
TEST(BandAnalyser, SteadySineAtACentreGivesItsAmplitude)
{
    // Interior bands, so both neighbours and four bands up exist. One second of a 0.5 sine at the
    // centre must read within 0.1 dB of 0.5, neighbours about 3.6 dB lower, four bands up more
    // than 40 dB down.
    for (int band : { 3, 12, 20, 27 })
    {
        Analyser a;
        const double f = a.bandFreqs[band];
        FeedBlocks(a, Sine(f, 0.5, 44100));
        SCOPED_TRACE(testing::Message() << "band " << band << " at " << f << " Hz");
        EXPECT_NEAR(Db(a.levels[band] / 0.5), 0.0, 0.1);
        EXPECT_NEAR(Db(a.levels[band + 1] / 0.5), -3.6, 0.3);
        EXPECT_NEAR(Db(a.levels[band - 1] / 0.5), -3.6, 0.3);
        EXPECT_LT(a.levels[band + 4], 0.5f * 0.01f);
        EXPECT_GE(a.peaks[band], a.levels[band]);
    }
}

TEST(BandAnalyser, ReleaseFallsToOneOverEIn300msWhilePeakHolds)
{
    Analyser a;
    const int band = 16;
    // Half a second settles the level; 0.3 s of silence (13230 samples) must bring it to 1/e,
    // about 0.368, while the held peak stays.
    FeedBlocks(a, Sine(a.bandFreqs[band], 1.0, 22050));
    const float level = a.levels[band], peak = a.peaks[band];
    FeedBlocks(a, std::vector<double>(static_cast<size_t>(0.3 * kFs), 0.0));
    EXPECT_NEAR(a.levels[band] / level, std::exp(-1.0), 0.01);
    EXPECT_EQ(a.peaks[band], peak);
}

TEST(BandAnalyser, ClearPeaksAndResetLevels)
{
    // The onset of a steady sine leaves a far band a held peak well above its steady level.
    Analyser a;
    const int band = 18, far = 26;
    // 128 extra samples let the later feed continue the same sine without a phase jump.
    const auto x = Sine(a.bandFreqs[band], 1.0, 44100 + 128);
    a.Feed(x.data(), 44100);
    const float oldPeak = a.peaks[far], level = a.levels[band];
    // Precondition: the onset left band 26's peak over three times its steady level.
    ASSERT_GT(oldPeak, 3.0f * a.levels[far]);

    // Clearing zeroes every peak but no level; the next 128 samples rebuild peaks from the steady
    // response only, so band 26 stays under half its old peak.
    a.ClearPeaks();
    for (int b = 0; b < BandAnalyser::kBands; ++b)
        EXPECT_EQ(a.peaks[b], 0.0f) << "band " << b;
    EXPECT_EQ(a.levels[band], level);
    a.Feed(x.data() + 44100, 128);
    EXPECT_LT(a.peaks[far], 0.5f * oldPeak) << "old held peak came back";
    EXPECT_NEAR(a.peaks[band], 1.0f, 0.02f);

    // After a reset the analyser continues exactly as a fresh one: states, envelopes and peaks
    // all zeroed.
    a.ResetLevels();
    EXPECT_EQ(a.levels[band], 0.0f);
    EXPECT_EQ(a.peaks[band], 0.0f);
    // Exact agreement with a new analyser shows the reset also zeroed filter states.
    Analyser fresh;
    const auto probe = Sine(300.0, 0.7, 1000);
    FeedBlocks(a, probe);
    FeedBlocks(fresh, probe);
    EXPECT_EQ(Snapshot(a), Snapshot(fresh));
}

// Hosts may run at 22.05 kHz or less while the bands still reach 20 kHz: bands above Nyquist read
// 0, never NaN, and the others still work.
TEST(BandAnalyser, LowSampleRatesSilenceBandsAboveNyquist)
{
    for (double fs : { 8000.0, 22050.0, 32000.0 })
    {
        Analyser a(fs);
        std::vector<double> noise(static_cast<size_t>(fs));
        unsigned seed = 1;
        for (auto& v : noise)
        {
            // The top 24 bits of a linear congruential generator over 2^24 give [0, 1), shifted to
            // [-0.5, 0.5), so the noise repeats every run.
            seed = seed * 1664525u + 1013904223u;
            v = (seed >> 8) / double(1 << 24) - 0.5;
        }
        FeedBlocks(a, noise);
        for (int b = 0; b < BandAnalyser::kBands; ++b)
        {
            SCOPED_TRACE(testing::Message() << "fs " << fs << " band " << b);
            ASSERT_TRUE(std::isfinite(a.levels[b]) && std::isfinite(a.peaks[b]));
            // Bands at or above Nyquist (4 kHz at an 8 kHz rate) must hold a peak of exactly 0,
            // all others a positive level.
            if (a.bandFreqs[b] >= fs / 2.0)
                EXPECT_EQ(a.peaks[b], 0.0f);
            else
                EXPECT_GT(a.levels[b], 0.0f);
            EXPECT_LT(a.peaks[b], 2.0f);
        }
    }
}

TEST(BandAnalyser, DisabledFreezesLevelsAndDoesNoWork)
{
    Analyser a;
    FeedBlocks(a, Sine(2000.0, 1.0, 4410));
    const auto frozen = Snapshot(a);
    // Disabled, neither mono nor stereo feeds change anything.
    a.enabled = false;
    FeedBlocks(a, Sine(200.0, 1.0, 4410));
    const auto left = Sine(5000.0, 1.0, 64), right = Sine(50.0, 1.0, 64);
    a.FeedStereo(left.data(), right.data(), 64);
    EXPECT_EQ(Snapshot(a), frozen);

    // Switching on again after a reset starts from zero.
    a.ResetLevels();
    a.enabled = true;
    Analyser fresh;
    const auto probe = Sine(700.0, 0.3, 2000);
    FeedBlocks(a, probe);
    FeedBlocks(fresh, probe);
    EXPECT_EQ(Snapshot(a), Snapshot(fresh));
}

TEST(BandAnalyser, FeedStereoMixesDistinctChannels)
{
    // Stereo must equal mono of (left + right) / 2; the mono side is fed as 64 then 36 samples to
    // show the split does not matter, and identical or null right channels count as plain mono.
    const auto left = Sine(440.0, 0.8, 100), right = Sine(3000.0, 0.4, 100);
    std::vector<double> mix(100);
    for (int i = 0; i < 100; ++i)
        mix[i] = (left[i] + right[i]) * 0.5;

    Analyser stereo, mono;
    stereo.FeedStereo(left.data(), right.data(), 100);
    mono.Feed(mix.data(), 64);
    mono.Feed(mix.data() + 64, 36);
    EXPECT_EQ(Snapshot(stereo), Snapshot(mono));

    Analyser same, nullSecond, plain;
    same.FeedStereo(left.data(), left.data(), 100);
    nullSecond.FeedStereo(left.data(), nullptr, 100);
    plain.Feed(left.data(), 100);
    EXPECT_EQ(Snapshot(same), Snapshot(plain));
    EXPECT_EQ(Snapshot(nullSecond), Snapshot(plain));
}

TEST(BandAnalyser, OversizedBlocksAndMissingSetupAreSafe)
{
    const auto x = Sine(1500.0, 1.0, 1000);
    // Both get 1000 samples at once: the 64-sample analyser must split the feed internally with
    // the same result.
    Analyser small(kFs, 64), large(kFs, 1000);
    small.Feed(x.data(), 1000);
    large.Feed(x.data(), 1000);
    EXPECT_EQ(Snapshot(small), Snapshot(large));

    // Feeds before any block length, and after a negative one, change nothing; without bands,
    // feeds do nothing even with null pointers.
    BandAnalyser unsized;
    unsized.BuildBands(20.0, 20000.0, kFs);
    unsized.Feed(x.data(), 1000);
    unsized.SetBlockLength(-5);
    unsized.Feed(x.data(), 1000);
    EXPECT_EQ(unsized.levels[20], 0.0f);

    BandAnalyser unbuilt;
    unbuilt.SetBlockLength(128);
    unbuilt.Feed(x.data(), 128);
    unbuilt.FeedStereo(x.data(), x.data() + 1, 128);
    unbuilt.Feed(nullptr, 128);
    unbuilt.FeedStereo(nullptr, nullptr, 128);
    EXPECT_EQ(unbuilt.levels[0], 0.0f);

    // Resizing between blocks keeps the filter memory.
    Analyser resized(kFs, 128), steady(kFs, 128);
    resized.Feed(x.data(), 128);
    steady.Feed(x.data(), 128);
    resized.SetBlockLength(512);
    resized.Feed(x.data() + 128, 500);
    steady.Feed(x.data() + 128, 500);
    EXPECT_EQ(Snapshot(resized), Snapshot(steady));
}

// A NaN or infinity in the fed signal must not stick in the levels and peaks the editor draws.
TEST(BandAnalyser, RecoversFromNonFiniteInput)
{
    // A NaN or infinity at sample 10 makes the affected lanes restart at block end, so everything
    // stays finite and later clean input matches a fresh analyser.
    for (double bad : { std::nan(""), HUGE_VAL })
    {
        Analyser a, fresh;
        auto x = Sine(1000.0, 0.5, 128);
        x[10] = bad;
        a.Feed(x.data(), 128);
        for (int b = 0; b < BandAnalyser::kBands; ++b)
            EXPECT_TRUE(std::isfinite(a.levels[b]) && std::isfinite(a.peaks[b])) << "band " << b;
        const auto clean = Sine(440.0, 0.5, 1000);
        FeedBlocks(a, clean);
        FeedBlocks(fresh, clean);
        EXPECT_EQ(Snapshot(a), Snapshot(fresh));
    }
}

// Every kernel gives the levels, peaks and filter states of the plain lane-by-lane loops, for
// noise and sines in random block sizes (many of a few samples), mono and stereo feeds, at rates
// that silence bands, and through a non-finite sample that makes lanes restart.
TEST(BandAnalyser, EveryLevelGivesTheValuesOfThePlainLoops)
{
    // On x86 builds SSE2 must exist, or the loop would only check the portable code against
    // itself.
    if (dsptest::X86Build())
    {
        ASSERT_TRUE(SimdLevelAvailable(SimdLevel::Sse2)) << "the vector kernels were not built";
    }
    for (double fs : { 8000.0, 44100.0, 96000.0 })
    {
        for (SimdLevel level : dsptest::AvailableSimdLevels())
        {
            SCOPED_TRACE(testing::Message() << dsptest::SimdLevelName(level) << " at " << fs << " Hz");
            Analyser mine(fs, 100), reference(fs, 100);
            mine.SetSimdLevel(level);
            reference.SetSimdLevel(SimdLevel::Portable);

            std::mt19937 rng(static_cast<unsigned>(fs));
            std::uniform_real_distribution<double> noise(-1.0, 1.0);
            std::vector<double> left(6000), right(6000);
            for (size_t i = 0; i < left.size(); ++i)
            {
                // A sine rising in frequency with i, plus noise; the NaN at 3000 drives the
                // restart path.
                left[i] = 0.5 * std::sin(0.01 * i * i / 6000.0) + 0.1 * noise(rng);
                right[i] = noise(rng);
            }
            left[3000] = std::nan("");
            // A third of the pieces are shorter than a staggered kernel takes to fill and drain.
            std::uniform_int_distribution<int> piece(1, 300), shortPiece(1, 6), which(0, 2);
            for (size_t at = 0; at < left.size();)
            {
                // One piece in three is 1..6 samples; even pieces go stereo, odd ones mono, so
                // both paths interleave.
                const int want = which(rng) == 0 ? shortPiece(rng) : piece(rng);
                const int n = static_cast<int>(std::min<size_t>(want, left.size() - at));
                if (n % 2 == 0)
                {
                    mine.FeedStereo(left.data() + at, right.data() + at, n);
                    reference.FeedStereo(left.data() + at, right.data() + at, n);
                }
                else
                {
                    mine.Feed(left.data() + at, n);
                    reference.Feed(left.data() + at, n);
                }
                at += n;
                ASSERT_EQ(Snapshot(mine), Snapshot(reference)) << "after " << at << " samples";
            }
            // Raw-byte comparison, so even a zero's sign must agree.
            for (int s = 0; s < kAnalyserStages; ++s)
            {
                EXPECT_EQ(std::memcmp(mine.Bank().stages[s].s1, reference.Bank().stages[s].s1, sizeof(float) * 32), 0);
                EXPECT_EQ(std::memcmp(mine.Bank().stages[s].s2, reference.Bank().stages[s].s2, sizeof(float) * 32), 0);
            }
        }
    }
}

namespace
{
// The loops before the stages without a DC path left out + cB*s2: every stage adds it.
void RunWithEveryDcTerm(AnalyserBank& bank, const float* input, int count)
{
    // The portable loops keeping every stage's cB * s2, with additions in the kernels' order so
    // rounding matches. The envelope jumps to |y| when it is not below the envelope and otherwise
    // decays toward it by the smoothing factor; the held peak is its running maximum. Only at
    // block end is the lane checked: any non-finite state, envelope or peak zeroes all of them.
    for (int lane = 0; lane < AnalyserBank::kLanes; ++lane)
    {
        const float c = bank.smoothing[lane];
        float env = bank.envelope[lane], held = bank.heldPeak[lane];
        for (int i = 0; i < count; ++i)
        {
            float y = input[i];
            for (auto& st : bank.stages)
            {
                const float s1 = st.s1[lane], s2 = st.s2[lane];
                const float a = (y - s2) * st.k[lane] + st.a2[lane] * s1;
                // With cB exactly 0, finite s2 adds ±0, changing at most a zero's sign; non-finite
                // s2 would give NaN.
                y = (a * st.cA[lane] + st.cAPrev[lane] * s1) + st.cB[lane] * s2;
                st.s2[lane] = s2 + a * st.k[lane];
                st.s1[lane] = a;
            }
            const float m = std::fabs(y);
            const float h = (m - env) * c + env;
            env = m < h ? h : m;
            held = held > env ? held : env;
        }
        float sum = env + held;
        for (const auto& st : bank.stages)
            sum += st.s1[lane] + st.s2[lane];
        if (!std::isfinite(sum))
        {
            for (auto& st : bank.stages)
                st.s1[lane] = st.s2[lane] = 0.0f;
            env = held = 0.0f;
        }
        bank.envelope[lane] = env;
        bank.heldPeak[lane] = held;
    }
}

// Bit pattern, so +0 and -0 differ.
uint32_t Bits(float x)
{
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Flush-to-zero and denormals-are-zero, as the effect's processing sets them, for one scope.
struct FlushDenormals
{
#if defined(__SSE__) || defined(_M_X64)
    // Saves the SSE control register, sets or clears the 0x8040 mask as asked and restores it at
    // scope end; elsewhere it does nothing.
    explicit FlushDenormals(bool on) : saved(_mm_getcsr()) { _mm_setcsr(on ? saved | 0x8040u : saved & ~0x8040u); }
    ~FlushDenormals() { _mm_setcsr(saved); }
    unsigned saved;
#else
    explicit FlushDenormals(bool) {}
#endif
};
} // namespace

// The stages without a DC path leave out + cB*s2, cB being exactly 0 there. Against the loops
// that still add it, every level and peak is the same bit for bit and every filter state the same
// value (a zero may differ in sign): through decays into denormals and silence, with denormals
// flushed and kept, and through huge, infinite and NaN samples that make lanes restart.
TEST(BandAnalyser, LeavingOutTheZeroDcTermsChangesNoLevelOrPeak)
{
    // Noise, 30000 zeros to decay through denormals, noise scaled by 1e-38, negative zeros, then
    // 3e38, infinity and NaN between bursts, and closing silence.
    std::vector<double> x;
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.3);
    const auto burst = [&](int n, double gain) {
        for (int i = 0; i < n; ++i)
            x.push_back(gain * noise(rng));
    };
    burst(2000, 1.0);
    x.insert(x.end(), 30000, 0.0); // the filters decay through denormals to zero
    burst(500, 1e-38);
    x.insert(x.end(), 3000, -0.0);
    burst(500, 1.0);
    x.push_back(3e38);
    burst(500, 1.0);
    x.push_back(std::numeric_limits<double>::infinity());
    burst(500, 1.0);
    x.push_back(std::nan(""));
    burst(2000, 1.0);
    x.insert(x.end(), 2000, 0.0);

    for (bool flush : { false, true })
    {
        FlushDenormals mode(flush);
        for (SimdLevel level : dsptest::AvailableSimdLevels())
        {
            SCOPED_TRACE(testing::Message() << dsptest::SimdLevelName(level) << (flush ? ", flushing" : ""));
            Analyser mine(44100.0, 256);
            mine.SetSimdLevel(level);
            // Copied after SetSimdLevel, so both start from identical coefficients and zeroed
            // states.
            AnalyserBank reference = mine.Bank();
            std::vector<float> in(256);
            for (size_t at = 0; at < x.size(); at += 256)
            {
                const int n = static_cast<int>(std::min<size_t>(256, x.size() - at));
                mine.Feed(x.data() + at, n);
                // The reference gets each sample rounded to float, its stages' precision.
                for (int i = 0; i < n; ++i)
                    in[i] = static_cast<float>(x[at + i]);
                RunWithEveryDcTerm(reference, in.data(), n);
                for (int b = 0; b < BandAnalyser::kBands; ++b)
                {
                    ASSERT_EQ(Bits(static_cast<float>(mine.levels[b])), Bits(reference.envelope[b])) << "band " << b << " at " << at;
                    ASSERT_EQ(Bits(static_cast<float>(mine.peaks[b])), Bits(reference.heldPeak[b])) << "band " << b << " at " << at;
                    for (int s = 0; s < kAnalyserStages; ++s)
                    {
                        // States compare by value, where -0 equals +0.
                        ASSERT_EQ(mine.Bank().stages[s].s1[b], reference.stages[s].s1[b]) << "band " << b << " at " << at;
                        ASSERT_EQ(mine.Bank().stages[s].s2[b], reference.stages[s].s2[b]) << "band " << b << " at " << at;
                    }
                }
            }
        }
    }
}

// The editor reads levels and clears peaks without a lock while the audio thread feeds.
TEST(BandAnalyser, EditorAccessWhileFeedingIsRaceFree)
{
    // 2000 stereo blocks fed while this thread reads every band, clears peaks every 16 passes,
    // resets every 64 and disables one pass in eight.
    Analyser a;
    const auto x = Sine(1000.0, 1.0, 128);
    std::atomic<bool> done { false };
    std::thread audio([&] {
        for (int i = 0; i < 2000; ++i)
            a.FeedStereo(x.data(), x.data(), 128);
        done = true;
    });
    float sum = 0.0f;
    for (int i = 0; !done; ++i)
    {
        for (int b = 0; b < BandAnalyser::kBands; ++b)
            sum += a.levels[b] + a.peaks[b] + a.bandFreqs[b];
        if (i % 16 == 0)
            a.ClearPeaks();
        if (i % 64 == 0)
            a.ResetLevels();
        a.enabled = (i % 8) != 0;
    }
    audio.join();
    EXPECT_TRUE(std::isfinite(sum));
}
