// SPDX-License-Identifier: GPL-3.0-or-later
#include "DynamicLibrary.h"

#if defined(_WIN32)
#include <windows.h>

#include <cstdio>

// Returns the HMODULE as an opaque handle; on failure it returns null and fills error with the
// system's text for the failure code.
void* DynamicLibrary::Open(const std::string& path, std::string& error)
{
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr)
    {
        const DWORD code = GetLastError();
        char text[256] = {};
        // When FormatMessageA finds no system text for the code it returns zero, and the message
        // becomes "error " followed by the numeric code.
        if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                           sizeof text, nullptr) == 0)
            std::snprintf(text, sizeof text, "error %lu", (unsigned long) code);
        error = text;
        // System messages end in a line break, so trailing CR, LF and spaces are cut to let the
        // text sit at the end of a longer message.
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r' || error.back() == ' '))
            error.pop_back();
    }
    return module;
}

void* DynamicLibrary::Symbol(void* handle, const char* name)
{
    // The cast through a plain function pointer type keeps GCC's -Wcast-function-type quiet.
    return handle ? reinterpret_cast<void*>(
                        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(handle), name)))
                  : nullptr;
}

void DynamicLibrary::Close(void* handle)
{
    if (handle != nullptr)
        FreeLibrary(static_cast<HMODULE>(handle));
}
#else
#include <dlfcn.h>

void* DynamicLibrary::Open(const std::string& path, std::string& error)
{
    // RTLD_NOW resolves every undefined symbol now, so a missing one fails here rather than at a
    // later call; RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded
    // afterwards.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* why = ::dlerror();
        error = why ? why : "unknown error";
    }
    return handle;
}

void* DynamicLibrary::Symbol(void* handle, const char* name)
{
    return handle ? ::dlsym(handle, name) : nullptr;
}

void DynamicLibrary::Close(void* handle)
{
    // A null handle is ignored, so callers can close without checking whether Open succeeded.
    if (handle != nullptr)
        ::dlclose(handle);
}
#endif
