// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the VST3 setState: any bytes as the host's stream, given to the plug-in
// object of the VST3 module (built into the fuzzer) and checked by Vst3StateInvariants.h. Built
// with -DPARVEL_LIBFUZZER=ON and clang; the settings file is read from a temporary home.
#include "Parvel.h"
#include "TempHome.h"
#include "Vst3StateInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
std::unique_ptr<TempHome> home;
Parvel* plugin = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home = std::make_unique<TempHome>();
    plugin = new Parvel();
    plugin->initialize(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string violation = CheckVst3SetState(*plugin, *plugin, data, size);
    if (! violation.empty())
    {
        std::fprintf(stderr, "%s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
