// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginModule.h"

#include "DynamicLibrary.h"

#include <sys/stat.h>

using namespace Steinberg;

namespace
{
// Linux hosts hand the library's handle to ModuleEntry; Windows hosts call InitDll after the
// loader ran the DLL's entry point.
#if defined(_WIN32)
using ModuleEntryProc = bool (*)();
// Chosen at compile time: a Windows build calls InitDll and ExitDll without arguments, a Linux
// build calls ModuleEntry with the library handle, then ModuleExit.
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";
#if defined(_WIN64)
// The folder follows this process's own word size, so a 32-bit build of the host loads the
// bundle's x86-win binary.
constexpr const char* kBinaryFolder = "/Contents/x86_64-win/";
#else
constexpr const char* kBinaryFolder = "/Contents/x86-win/";
#endif
constexpr const char* kBinarySuffix = ".vst3";
#else
using ModuleEntryProc = bool (*)(void*);
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
constexpr const char* kBinaryFolder = "/Contents/x86_64-linux/";
constexpr const char* kBinarySuffix = ".so";
#endif
using ModuleExitProc = bool (*)();

bool IsSeparator(char c)
{
#if defined(_WIN32)
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps the last path component and drops a trailing ".vst3": "/x/Parvel.vst3/" gives "Parvel",
// while "Parvel.vst3.bak" stays whole; the size > 1 test keeps a lone "/" from being emptied.
std::string StemOfBundle(std::string path)
{
    while (path.size() > 1 && IsSeparator(path.back()))
        path.pop_back();
    size_t slash = path.size();
    while (slash > 0 && !IsSeparator(path[slash - 1]))
        --slash;
    std::string name = path.substr(slash);
    const size_t dot = name.rfind(".vst3");
    if (dot != std::string::npos && dot + 5 == name.size())
        name.resize(dot);
    return name;
}
} // namespace

std::string PluginModule::BinaryPath(const std::string& path)
{
    // Anything that is not a directory, including a path that does not exist, goes to the loader
    // unchanged, so the loader's error names that path.
    if (!IsDirectory(path))
        return path;
    // For "/x/Parvel.vst3" on Linux this gives "/x/Parvel.vst3/Contents/x86_64-linux/Parvel.so".
    return path + kBinaryFolder + StemOfBundle(path) + kBinarySuffix;
}

std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path, std::string& error)
{
    const std::string binary = BinaryPath(path);
    // Each early return destroys this partly built module, and its destructor undoes only what
    // succeeded.
    std::unique_ptr<PluginModule> module(new PluginModule());
    std::string why;
    module->handle = DynamicLibrary::Open(binary, why);
    if (module->handle == nullptr)
    {
        error = "cannot load " + binary + ": " + why;
        return nullptr;
    }
    // The entry function is optional; without it, entered stays false and the exit function is
    // never called.
    if (auto entry = reinterpret_cast<ModuleEntryProc>(module->symbol(kEntryName)))
    {
#if defined(_WIN32)
        const bool entered = entry();
#else
        const bool entered = entry(module->handle);
#endif
        if (!entered)
        {
            error = std::string(kEntryName) + " of " + binary + " failed";
            return nullptr;
        }
        module->entered = true;
    }
    auto getFactory = reinterpret_cast<GetFactoryProc>(module->symbol("GetPluginFactory"));
    if (getFactory == nullptr)
    {
        error = binary + " exports no GetPluginFactory";
        return nullptr;
    }
    module->pluginFactory = getFactory();
    if (module->pluginFactory == nullptr)
    {
        error = "GetPluginFactory of " + binary + " returned no factory";
        return nullptr;
    }
    return module;
}

void* PluginModule::symbol(const char* name) const
{
    return DynamicLibrary::Symbol(handle, name);
}

PluginModule::~PluginModule()
{
    // Order: the factory reference goes first, while the library is still entered and mapped, then
    // the exit function, then the unload.
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (entered)
        if (auto exitProc = reinterpret_cast<ModuleExitProc>(symbol(kExitName)))
            exitProc();
    DynamicLibrary::Close(handle);
}
