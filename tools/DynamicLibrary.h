// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a plug-in's shared library the way a host of this platform does: dlopen on Linux,
// LoadLibrary on Windows (the path in the system code page, as main's arguments and the C
// library's file functions have it). The only platform-dependent part of the hosts.
#pragma once

#include <string>

namespace DynamicLibrary
{
// The library's handle, or null with the loader's reason in error.
void* Open(const std::string& path, std::string& error);
// An exported symbol, or null.
void* Symbol(void* handle, const char* name);
void Close(void* handle);
} // namespace DynamicLibrary
