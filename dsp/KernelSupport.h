// SPDX-License-Identifier: GPL-3.0-or-later
// Code generation hints for the vector kernels. Their loops over vectors, stages and lanes run a
// handful of times each, and their steps are lambdas; unrolled and inlined, the arrays of
// vectors they work on become registers instead of memory.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define PARVEL_UNROLL _Pragma("GCC unroll 16")
#define PARVEL_INLINE __attribute__((always_inline))
#else
#define PARVEL_UNROLL
#define PARVEL_INLINE
#endif

// A compile-time flag for a kernel's step: true in the steps that fill and drain a staggered
// schedule, where some of the work lies outside the samples.
template <bool B>
struct Edge
{
    static constexpr bool value = B;
};

// Runs steps 0 ... n + span - 1 of a staggered schedule whose pipeline takes `span` steps to fill:
// the first and the last `span` steps as edges, those between without the edge checks.
template <class Step>
PARVEL_INLINE inline void RunStaggeredSteps(int n, int span, Step&& step)
{
    int t = 0;
    for (; t < span; ++t)
        step(t, Edge<true>());
    for (; t < n; ++t)
        step(t, Edge<false>());
    for (; t < n + span; ++t)
        step(t, Edge<true>());
}
