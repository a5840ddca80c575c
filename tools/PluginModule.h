// SPDX-License-Identifier: GPL-3.0-or-later
// A VST3 module loaded the way a host of this platform loads it: the bundle's binary through the
// platform's loader (DynamicLibrary.h), ModuleEntry on Linux or InitDll on Windows,
// GetPluginFactory; on destruction the factory reference goes, then ModuleExit or ExitDll, and the
// library is unloaded.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <string>

class PluginModule
{
public:
    // path: a ".vst3" bundle folder or the shared library itself. Null and a message on failure.
    static std::unique_ptr<PluginModule> Load(const std::string& path, std::string& error);

    // The binary inside a bundle for this process's platform and architecture
    // (Contents/x86_64-linux/NAME.so, Contents/x86_64-win/NAME.vst3, Contents/x86-win/NAME.vst3);
    // path itself when it is a file.
    static std::string BinaryPath(const std::string& path);

    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    // Looks up an exported symbol of the module, or null.
    void* symbol(const char* name) const;

private:
    PluginModule() = default;

    void* handle = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    bool entered = false;
};
