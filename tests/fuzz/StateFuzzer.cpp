// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the effect's state restore: any bytes as a host's state chunk, checked by
// StateInvariants.h. Built with -DPARVEL_LIBFUZZER=ON and clang; the settings file is read from
// a temporary home.
#include "Parvel.h"
#include "StateInvariants.h"
#include "TempHome.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
std::unique_ptr<TempHome> home;
std::unique_ptr<Parvel> effect;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home = std::make_unique<TempHome>();
    effect = std::make_unique<Parvel>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string violation = CheckStateRestore(*effect, data, size);
    if (! violation.empty())
    {
        std::fprintf(stderr, "%s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
