// SPDX-License-Identifier: GPL-3.0-or-later
// Module data of the VST2 plug-in: the instance handle its DLL entry point was given (null on
// Linux, where the artwork is linked into the program and needs no module).
#pragma once

namespace ParvelVst2Module
{
void* ModuleHandle();
} // namespace ParvelVst2Module
