// SPDX-License-Identifier: GPL-3.0-or-later
// The module's exported entry points. Linux hosts call ModuleEntry and ModuleExit where
// Windows hosts have the DLL entry point, InitDll and ExitDll; GetPluginFactory hands out the
// one factory, made on first demand and cleared when its last reference goes.
#include "ParvelModule.h"

#include "CPluginFactory.h"
#include "IPlugVST3.h"
#include "ParvelClassRegistration.h"
#include "ParvelInfo.h"


#if defined(_WIN32)
#include <windows.h>
#endif

using namespace Steinberg;

namespace
{
void* gModuleHandle = nullptr;
void* gResourceModuleHandle = nullptr;

// Made on first use and kept until the module unloads, as the factory may outlive any caller.
CPluginFactory::Registry& FactoryRegistry()
{
    static CPluginFactory::Registry registry;
    return registry;
}

const PFactoryInfo& FactoryInfo()
{
    static const PFactoryInfo info(ParvelInfo::kMakerName, ParvelInfo::kMakerUrl, ParvelInfo::kMakerEmail,
                                   PFactoryInfo::kUnicode);
    return info;
}
} // namespace

void* ParvelModule::ModuleHandle()
{
    return gModuleHandle;
}

void* ParvelModule::ResourceModuleHandle()
{
    return gResourceModuleHandle;
}

extern "C" {

#if defined(_WIN32)
// The loader's instance handle, kept from process attach; InitDll copies it for the artwork.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        gModuleHandle = instance;
    return TRUE;
}
#endif

SMTG_EXPORT_SYMBOL bool InitDll()
{
    gResourceModuleHandle = gModuleHandle;
    IPlugVST3::SetResourceModule(gResourceModuleHandle);
    return true;
}

SMTG_EXPORT_SYMBOL bool ExitDll()
{
    return true;
}

#if !defined(_WIN32)
SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
{
    gModuleHandle = sharedLibraryHandle;
    return InitDll();
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return ExitDll();
}
#endif

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return CPluginFactory::Acquire(FactoryRegistry(), FactoryInfo(), RegisterParvelClass);
}

} // extern "C"
