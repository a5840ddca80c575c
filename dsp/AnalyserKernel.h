// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser kernel, written once over a vector type `Ops` (SimdSse2.cpp, SimdAvx2.cpp,
// SimdAvx512.cpp). Audio thread: allocation-free and lock-free.
//
// The bands are independent, so each lane is a band and NV vectors of bands run side by side.
// Per lane the operations are those of the plain loops in AnalyserBank.cpp, in the same order.
// A stage's own recursion is five operations long (x - s2, *k, + a2*s1, *k, + s2), and the
// processor has to keep enough of those chains in flight to fill its multipliers. Two schedules:
//
// Chunked, for 16 registers: a chunk of samples goes through one stage at a time, that stage's
// states in registers and its output in a small work buffer, then through the envelope. The NV
// vectors of one stage are the chains in flight.
//
// Staggered, for 32 registers (the states of every stage and vector fit): at step t stage s works
// on sample t - s and the envelope on sample t - S, each taking what the level before it put out
// at step t - 1. Within a step no level waits on another, so all S * NV chains and the envelopes
// run at once, and nothing goes through memory but the input. A call of n samples takes n + S
// steps; in the first and last S a level outside its samples (t - s not in 0 ... n - 1) is skipped.
#pragma once

#include "AnalyserBank.h"
#include "KernelSupport.h"

enum class AnalyserSchedule
{
    Chunked,
    Staggered,
};

// Stores one vector of lanes' values (at lane `at`), except that a lane whose sum of states and
// levels is not finite restarts from zero.
template <class Ops>
PARVEL_INLINE inline void StoreLanes(AnalyserBank& bank, int at, typename Ops::V env, typename Ops::V held,
                                     const typename Ops::V* s1, const typename Ops::V* s2)
{
    using V = typename Ops::V;
    constexpr int S = kAnalyserStages;
    V sum = env + held;
    PARVEL_UNROLL
    for (int s = 0; s < S; ++s)
        sum = sum + (s1[s] + s2[s]);
    const V finite = Ops::Equal(sum - sum, Ops::Zero());
    PARVEL_UNROLL
    for (int s = 0; s < S; ++s)
    {
        Ops::Store(bank.stages[s].s1 + at, Ops::Select(finite, s1[s], Ops::Zero()));
        Ops::Store(bank.stages[s].s2 + at, Ops::Select(finite, s2[s], Ops::Zero()));
    }
    Ops::Store(bank.envelope + at, Ops::Select(finite, env, Ops::Zero()));
    Ops::Store(bank.heldPeak + at, Ops::Select(finite, held, Ops::Zero()));
}

template <class Ops, int NV>
void RunAnalyserChunked(AnalyserBank& bank, int firstLane, const float* input, int count)
{
    using V = typename Ops::V;
    constexpr int W = Ops::kWidth;
    constexpr int S = kAnalyserStages;
    constexpr int kChunk = 32;
    float work[kChunk * NV * W]; // a chunk of one stage's output, sample by sample

    for (int done = 0; done < count; done += kChunk)
    {
        const int m = count - done < kChunk ? count - done : kChunk;
        PARVEL_UNROLL
        for (int s = 0; s < S; ++s)
        {
            AnalyserStage& st = bank.stages[s];
            V s1[NV], s2[NV];
            PARVEL_UNROLL
            for (int v = 0; v < NV; ++v)
            {
                s1[v] = Ops::Load(st.s1 + firstLane + v * W);
                s2[v] = Ops::Load(st.s2 + firstLane + v * W);
            }
            for (int i = 0; i < m; ++i)
            {
                PARVEL_UNROLL
                for (int v = 0; v < NV; ++v)
                {
                    const int at = firstLane + v * W;
                    float* y = work + (i * NV + v) * W;
                    const V x = s == 0 ? Ops::Broadcast(input + done + i) : Ops::Load(y);
                    const V k = Ops::Load(st.k + at);
                    const V a = (x - s2[v]) * k + Ops::Load(st.a2 + at) * s1[v];
                    V out = a * Ops::Load(st.cA + at) + Ops::Load(st.cAPrev + at) * s1[v];
                    if (AnalyserStageHasDcPath(s))
                        out = out + Ops::Load(st.cB + at) * s2[v];
                    Ops::Store(y, out);
                    s2[v] = s2[v] + a * k;
                    s1[v] = a;
                }
            }
            PARVEL_UNROLL
            for (int v = 0; v < NV; ++v)
            {
                Ops::Store(st.s1 + firstLane + v * W, s1[v]);
                Ops::Store(st.s2 + firstLane + v * W, s2[v]);
            }
        }

        V c[NV], env[NV], held[NV];
        PARVEL_UNROLL
        for (int v = 0; v < NV; ++v)
        {
            c[v] = Ops::Load(bank.smoothing + firstLane + v * W);
            env[v] = Ops::Load(bank.envelope + firstLane + v * W);
            held[v] = Ops::Load(bank.heldPeak + firstLane + v * W);
        }
        for (int i = 0; i < m; ++i)
        {
            PARVEL_UNROLL
            for (int v = 0; v < NV; ++v)
            {
                const V mag = Ops::Abs(Ops::Load(work + (i * NV + v) * W));
                const V h = (mag - env[v]) * c[v] + env[v];
                env[v] = Ops::Max(h, mag); // mag < h ? h : mag
                held[v] = Ops::Max(held[v], env[v]);
            }
        }
        PARVEL_UNROLL
        for (int v = 0; v < NV; ++v)
        {
            Ops::Store(bank.envelope + firstLane + v * W, env[v]);
            Ops::Store(bank.heldPeak + firstLane + v * W, held[v]);
        }
    }

    PARVEL_UNROLL
    for (int v = 0; v < NV; ++v)
    {
        const int at = firstLane + v * W;
        V s1[S], s2[S];
        PARVEL_UNROLL
        for (int s = 0; s < S; ++s)
        {
            s1[s] = Ops::Load(bank.stages[s].s1 + at);
            s2[s] = Ops::Load(bank.stages[s].s2 + at);
        }
        StoreLanes<Ops>(bank, at, Ops::Load(bank.envelope + at), Ops::Load(bank.heldPeak + at), s1, s2);
    }
}

template <class Ops, int NV>
void RunAnalyserStaggered(AnalyserBank& bank, int firstLane, const float* input, int count)
{
    using V = typename Ops::V;
    constexpr int W = Ops::kWidth;
    constexpr int S = kAnalyserStages;
    V s1[S][NV], s2[S][NV], out[S][NV], env[NV], held[NV];
    PARVEL_UNROLL
    for (int v = 0; v < NV; ++v)
    {
        PARVEL_UNROLL
        for (int s = 0; s < S; ++s)
        {
            s1[s][v] = Ops::Load(bank.stages[s].s1 + firstLane + v * W);
            s2[s][v] = Ops::Load(bank.stages[s].s2 + firstLane + v * W);
            out[s][v] = Ops::Zero();
        }
        env[v] = Ops::Load(bank.envelope + firstLane + v * W);
        held[v] = Ops::Load(bank.heldPeak + firstLane + v * W);
    }

    const auto step = [&](int t, auto edge) PARVEL_INLINE {
        const auto works = [&](int level) { return !edge.value || (t - level >= 0 && t - level < count); };
        // Each level reads what the one before it put out at the previous step, so the envelope
        // goes first and the stages from the last to the first.
        if (works(S))
        {
            PARVEL_UNROLL
            for (int v = 0; v < NV; ++v)
            {
                const V mag = Ops::Abs(out[S - 1][v]);
                const V h = (mag - env[v]) * Ops::Load(bank.smoothing + firstLane + v * W) + env[v];
                env[v] = Ops::Max(h, mag); // mag < h ? h : mag
                held[v] = Ops::Max(held[v], env[v]);
            }
        }
        PARVEL_UNROLL
        for (int s = S - 1; s >= 0; --s)
        {
            if (!works(s))
                continue;
            const AnalyserStage& st = bank.stages[s];
            PARVEL_UNROLL
            for (int v = 0; v < NV; ++v)
            {
                const int at = firstLane + v * W;
                const V x = s == 0 ? Ops::Broadcast(input + t) : out[s - 1][v];
                const V k = Ops::Load(st.k + at);
                const V a = (x - s2[s][v]) * k + Ops::Load(st.a2 + at) * s1[s][v];
                out[s][v] = a * Ops::Load(st.cA + at) + Ops::Load(st.cAPrev + at) * s1[s][v];
                if (AnalyserStageHasDcPath(s))
                    out[s][v] = out[s][v] + Ops::Load(st.cB + at) * s2[s][v];
                s2[s][v] = s2[s][v] + a * k;
                s1[s][v] = a;
            }
        }
    };
    RunStaggeredSteps(count, S, step);

    PARVEL_UNROLL
    for (int v = 0; v < NV; ++v)
    {
        V laneS1[S], laneS2[S];
        PARVEL_UNROLL
        for (int s = 0; s < S; ++s)
        {
            laneS1[s] = s1[s][v];
            laneS2[s] = s2[s][v];
        }
        StoreLanes<Ops>(bank, firstLane + v * W, env[v], held[v], laneS1, laneS2);
    }
}

// All lanes, NV vectors at a time.
template <class Ops, int NV, AnalyserSchedule schedule>
void RunAnalyser(AnalyserBank& bank, const float* input, int count)
{
    constexpr int kLanesPerPass = NV * Ops::kWidth;
    static_assert(AnalyserBank::kLanes % kLanesPerPass == 0, "whole passes");
    for (int first = 0; first < AnalyserBank::kLanes; first += kLanesPerPass)
    {
        if constexpr (schedule == AnalyserSchedule::Staggered)
            RunAnalyserStaggered<Ops, NV>(bank, first, input, count);
        else
            RunAnalyserChunked<Ops, NV>(bank, first, input, count);
    }
}
