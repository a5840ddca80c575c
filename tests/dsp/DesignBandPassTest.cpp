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

// Edges are clamped to 1e-8 and 3.1415894702800524 radians per sample. Below the lower clamp
// every edge gives the design of 1e-8 while an edge just above it counts; a band reaching past
// Nyquist keeps its -3.01 dB point at the upper clamp. The designs stay finite and stable.
TEST(DesignBandPass, EdgesClampedAtDcAndNyquist)
{
    constexpr double kMinEdge = 1e-8, kMaxEdge = 3.1415894702800524, fs = 44100.0;
    const double hzPerRadian = fs / (2.0 * kPi);
    using Design = std::array<BiquadCoefficients, kBandPassSections>;
    // The design of the band whose unclamped edges are lo and hi, in radians per sample.
    const auto byEdges = [&](double lo, double hi) {
        return DesignBandPass(std::sqrt(lo * hi) * hzPerRadian, (hi - lo) * hzPerRadian, fs);
    };
    const auto largestDifference = [](const Design& a, const Design& b) {
        double d = 0.0;
        for (int i = 0; i < kBandPassSections; ++i)
        {
            const double x[] = { a[i].b0, a[i].b1, a[i].b2, a[i].a1, a[i].a2 };
            const double y[] = { b[i].b0, b[i].b1, b[i].b2, b[i].a1, b[i].a2 };
            for (int k = 0; k < 5; ++k)
                d = std::max(d, std::fabs(x[k] - y[k]) / std::max(std::fabs(y[k]), 1e-300));
        }
        return d;
    };

    // Edges this close to DC come back from centre and width with some rounding (more of it with
    // the 32-bit Windows maths library); a clamp at another edge differs by far more.
    const double hi = 2.4e-8;
    EXPECT_LT(largestDifference(byEdges(1e-12, hi), byEdges(kMinEdge, hi)), 1e-6);
    EXPECT_LT(largestDifference(byEdges(0.9e-8, hi), byEdges(kMinEdge, hi)), 1e-6);
    EXPECT_GT(largestDifference(byEdges(1.05e-8, hi), byEdges(kMinEdge, hi)), 1e-3);

    for (const double lo : { 2.9, 3.1 })
        for (const double beyond : { 3.1416, 3.2, 4.0 })
        {
            SCOPED_TRACE(testing::Message() << "edges " << lo << " and " << beyond);
            const Design s = byEdges(lo, beyond);
            EXPECT_LT(largestDifference(s, byEdges(lo, kMaxEdge)), 1e-9);
            EXPECT_NEAR(BandDb(s, kMaxEdge * hzPerRadian, fs), -3.0103, 0.002) << "the upper edge is at the clamp";
            EXPECT_NEAR(BandDb(s, lo * hzPerRadian, fs), -3.0103, 0.002);
        }

    for (const Design& s : { byEdges(1e-12, hi), byEdges(2.9, 4.0) })
        for (const auto& b : s)
        {
            EXPECT_TRUE(std::isfinite(b.b0) && std::isfinite(b.b1) && std::isfinite(b.a1) && std::isfinite(b.a2));
            EXPECT_LT(b.a2, 1.0);
        }
}
