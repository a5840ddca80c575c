// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser's band-pass: an eighth-order Butterworth band-pass by the bilinear low-pass to
// band-pass transform, as four biquads, in double precision.
#pragma once

#include <array>

// H(z) = (b0 + b1/z + b2/z^2) / (1 + a1/z + a2/z^2).
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;
};

constexpr int kBandPassSections = 4;

// Sections 0 and 2 have their double zero at z = -1, sections 1 and 3 at z = 1. Those have the
// numerator 1 - 2/z + 1/z^2 (b0 + b1 + b2 exactly 0): they pass nothing at DC.
constexpr bool BandPassSectionPassesDc(int section)
{
    return section % 2 == 0;
}

// The band's edges in radians per sample, clamped to [1e-8, 3.1415894702800524]; the upper one
// is found from the unclamped lower one.
struct BandPassEdges
{
    double lower = 0.0, upper = 0.0;
};
BandPassEdges BandPassEdgesOf(double f, double bw, double fs);

// Centre f and bandwidth bw in Hz. The edges lie geometrically around the centre (their product
// is the centre squared, their distance bw) and sit at -3.01 dB; the cascade has unity gain at the
// geometric centre of the prewarped edges.
std::array<BiquadCoefficients, kBandPassSections> DesignBandPass(double f, double bw, double fs);

// |H(e^(j*w))|^2 of a cascade of biquads, w in radians per sample.
double CascadeMagnitudeSquared(const BiquadCoefficients* sections, int count, double w);
