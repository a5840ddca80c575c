// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignBandPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr double kPi = 3.14159265358979323846;

double BandDb(const std::array<BiquadCoefficients, kBandPassSections>& s, double f, double fs)
{
    return 10.0 * std::log10(CascadeMagnitudeSquared(s.data(), kBandPassSections, 2.0 * kPi * f / fs));
}
} // namespace

// The analyser's bands: 32 centres from 20 Hz to 20 kHz, each spanning f/e to f*e.
TEST(DesignBandPass, UnityAtCentreAndMinus3dBAtTheEdges)
{
    const double e = std::pow(1000.0, 1.0 / 32.0);
    const double step = std::pow(1000.0, 1.0 / 31.0);
    for (double fs : { 44100.0, 48000.0 })
    {
        for (int band = 0; band < 32; ++band)
        {
            const double f = 20.0 * std::pow(step, band);
            if (f >= 10000.0)
                break;
            const auto s = DesignBandPass(f, f * (e - 1.0 / e), fs);
            SCOPED_TRACE(testing::Message() << "fs " << fs << " band " << band << " at " << f << " Hz");
            EXPECT_NEAR(BandDb(s, f, fs), 0.0, 0.01);
            EXPECT_NEAR(BandDb(s, f / e, fs), -3.01, 0.01);
            EXPECT_NEAR(BandDb(s, f * e, fs), -3.01, 0.01);
            EXPECT_NEAR(BandDb(s, f * step, fs), -3.6, 0.15);
            EXPECT_NEAR(BandDb(s, f / step, fs), -3.6, 0.15);
            EXPECT_LT(BandDb(s, f / 4.0, fs), -60.0);
        }
    }
}

TEST(DesignBandPass, SectionsArePolePairsOverDoubleZeros)
{
    const auto s = DesignBandPass(1000.0, 240.0, 48000.0);
    for (int i = 0; i < kBandPassSections; ++i)
    {
        SCOPED_TRACE(testing::Message() << "section " << i);
        const double zero = (i % 2 == 0) ? -1.0 : 1.0;
        const double scale = s[i].b0;
        EXPECT_NEAR(s[i].b1 / scale, -2.0 * zero, 1e-12);
        EXPECT_NEAR(s[i].b2 / scale, 1.0, 1e-12);
        // The analyser leaves out the DC path of the sections that have none: exactly none.
        if (!BandPassSectionPassesDc(i))
        {
            EXPECT_EQ(s[i].b0 + s[i].b1 + s[i].b2, 0.0);
        }
        EXPECT_GT(s[i].a2, 0.0);
        EXPECT_LT(s[i].a2, 1.0) << "pole outside the unit circle";
        EXPECT_LT(s[i].a1 * s[i].a1, 4.0 * s[i].a2) << "poles not a complex pair";
    }
}

// Edges are clamped to 1e-8 and 3.1415894702800524 radians per sample, the upper one found from
// the unclamped lower one. The clamps are checked on the edges themselves: a design this close to
// DC is dominated by rounding (cos of the edges is 1 to within an ulp), so it differs between
// maths libraries and processors, and only its stability is checked.
TEST(DesignBandPass, EdgesClampedAtDcAndNyquist)
{
    constexpr double kMinEdge = 1e-8, kMaxEdge = 3.1415894702800524, fs = 44100.0;
    const double hzPerRadian = fs / (2.0 * kPi);
    // The edges and design of the band whose unclamped edges are lo and hi, in radians per sample.
    const auto edgesOf = [&](double lo, double hi) {
        return BandPassEdgesOf(std::sqrt(lo * hi) * hzPerRadian, (hi - lo) * hzPerRadian, fs);
    };
    const auto byEdges = [&](double lo, double hi) {
        return DesignBandPass(std::sqrt(lo * hi) * hzPerRadian, (hi - lo) * hzPerRadian, fs);
    };

    struct Case
    {
        double lo, hi, lower, upper;
    };
    const Case cases[] = {
        { 1e-12, 2.4e-8, kMinEdge, 2.4e-8 },     // the upper edge keeps the unclamped width
        { 0.9e-8, 2.4e-8, kMinEdge, 2.4e-8 },
        { 1.05e-8, 2.4e-8, 1.05e-8, 2.4e-8 },    // just above the clamp counts
        { 0.01, 3.14158, 0.01, 3.14158 },        // just below the upper clamp counts
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "edges " << c.lo << " and " << c.hi);
        const BandPassEdges e = edgesOf(c.lo, c.hi);
        if (c.lower == kMinEdge)
            EXPECT_EQ(e.lower, kMinEdge);
        else
            EXPECT_NEAR(e.lower / c.lower, 1.0, 1e-9);
        EXPECT_NEAR(e.upper / c.upper, 1.0, 1e-9);
    }

    for (const double lo : { 2.9, 3.1 })
        for (const double beyond : { 3.1416, 3.2, 4.0 })
        {
            SCOPED_TRACE(testing::Message() << "edges " << lo << " and " << beyond);
            const BandPassEdges e = edgesOf(lo, beyond);
            EXPECT_EQ(e.upper, kMaxEdge);
            EXPECT_NEAR(e.lower / lo, 1.0, 1e-12);
            const auto s = byEdges(lo, beyond);
            EXPECT_NEAR(BandDb(s, kMaxEdge * hzPerRadian, fs), -3.0103, 0.002) << "the upper edge is at the clamp";
            EXPECT_NEAR(BandDb(s, lo * hzPerRadian, fs), -3.0103, 0.002);
        }

    for (const auto& s : { byEdges(1e-12, 2.4e-8), byEdges(2.9, 4.0) })
        for (const auto& b : s)
        {
            EXPECT_TRUE(std::isfinite(b.b0) && std::isfinite(b.b1) && std::isfinite(b.a1) && std::isfinite(b.a2));
            EXPECT_LT(b.a2, 1.0);
        }
}
