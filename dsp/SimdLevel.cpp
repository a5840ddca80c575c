// SPDX-License-Identifier: GPL-3.0-or-later
// Called on the audio thread: lock-free (the detection is idempotent, so racing first calls agree).
#include "SimdLevel.h"

#include <atomic>

#if defined(PARVEL_X86_KERNELS) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define PARVEL_X86_CPUID 1
#endif

namespace
{
#ifdef PARVEL_X86_CPUID
// AVX2 needs the instructions (CPUID leaf 7) and an operating system that saves the YMM registers
// on a context switch (OSXSAVE, and XCR0 with the SSE and AVX state bits). AVX-512F also needs
// XCR0 to save the mask registers and all 32 ZMM registers.
SimdLevel DetectX86()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0)
        return SimdLevel::Sse2;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    if ((xcr0 & 0x6) != 0x6 || __get_cpuid_max(0, nullptr) < 7)
        return SimdLevel::Sse2;
    __cpuid_count(7, 0, a, b, c, d);
    if ((b & bit_AVX2) == 0)
        return SimdLevel::Sse2;
#ifdef PARVEL_AVX512_KERNELS
    if ((b & bit_AVX512F) != 0 && (xcr0 & 0xe6) == 0xe6)
        return SimdLevel::Avx512;
#endif
    return SimdLevel::Avx2;
}
#endif

SimdLevel Detect()
{
#if defined(PARVEL_X86_CPUID)
    return DetectX86();
#elif defined(PARVEL_X86_KERNELS)
    return SimdLevel::Sse2;
#else
    return SimdLevel::Portable;
#endif
}

std::atomic<int> detected { -1 };
} // namespace

SimdLevel BestSimdLevel()
{
    int level = detected.load(std::memory_order_relaxed);
    if (level < 0)
    {
        level = static_cast<int>(Detect());
        detected.store(level, std::memory_order_relaxed);
    }
    return static_cast<SimdLevel>(level);
}

bool SimdLevelAvailable(SimdLevel level)
{
    return static_cast<int>(level) <= static_cast<int>(BestSimdLevel());
}
