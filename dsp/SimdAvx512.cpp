// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser kernel on sixteen AVX-512 lanes. This file alone is compiled with -mavx512f (and
// without FMA, so no multiply-add is ever fused); it runs only after BestSimdLevel found
// AVX-512, in 64-bit builds only. Everything here has internal linkage or is a kernel entry, so
// no inline code compiled for AVX-512 can stand in for the rest of the program's. Only
// unaligned loads and stores: no alignment is assumed.
#include "SimdKernels.h"

#include "AnalyserKernel.h"

#include <immintrin.h>

#if defined(__FMA__)
#error "the AVX-512 kernels must be compiled without FMA: a fused multiply-add would change the samples"
#endif

namespace
{
struct Vec
{
    __m512 v;
};
inline Vec operator+(Vec a, Vec b) { return { _mm512_add_ps(a.v, b.v) }; }
inline Vec operator-(Vec a, Vec b) { return { _mm512_sub_ps(a.v, b.v) }; }
inline Vec operator*(Vec a, Vec b) { return { _mm512_mul_ps(a.v, b.v) }; }

struct Avx512
{
    using V = Vec;
    static constexpr int kWidth = 16;

    static V Load(const float* p) { return { _mm512_loadu_ps(p) }; }
    static void Store(float* p, V a) { _mm512_storeu_ps(p, a.v); }
    static V Zero() { return { _mm512_setzero_ps() }; }
    static V Broadcast(const float* p) { return { _mm512_set1_ps(*p) }; }
    static V Abs(V a)
    {
        const __m512i magnitude = _mm512_set1_epi32(0x7fffffff);
        return { _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(a.v), magnitude)) };
    }
    // Per lane a > b ? a : b. (The zero-masked form with every lane kept is the same instruction;
    // GCC 12 warns about the plain intrinsic's undefined pass-through value.)
    static V Max(V a, V b) { return { _mm512_maskz_max_ps(static_cast<__mmask16>(-1), a.v, b.v) }; }
    // Comparisons give mask registers; as vectors, lanes of all ones or all zeros.
    static V Equal(V a, V b)
    {
        return { _mm512_castsi512_ps(_mm512_maskz_set1_epi32(_mm512_cmp_ps_mask(a.v, b.v, _CMP_EQ_OQ), -1)) };
    }
    // Per lane mask ? a : b; reads only the sign bit of the mask.
    static V Select(V mask, V a, V b)
    {
        const __mmask16 m = _mm512_cmplt_epi32_mask(_mm512_castps_si512(mask.v), _mm512_setzero_si512());
        return { _mm512_mask_blend_ps(m, b.v, a.v) };
    }
};

// All 32 bands in two vectors, staggered: 32 registers hold the states of every stage.
constexpr int kAnalyserVectors = 2;
} // namespace

void RunAnalyserAvx512(AnalyserBank& bank, const float* input, int count)
{
    RunAnalyser<Avx512, kAnalyserVectors, AnalyserSchedule::Staggered>(bank, input, count);
}
