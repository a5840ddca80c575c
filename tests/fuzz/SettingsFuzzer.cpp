// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the settings file reader: any bytes as the file, checked by
// SettingsInvariants.h. Built with -DPARVEL_LIBFUZZER=ON and clang.
#include "SettingsInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string violation = CheckSettingsRead(data, size);
    if (! violation.empty())
    {
        std::fprintf(stderr, "%s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
