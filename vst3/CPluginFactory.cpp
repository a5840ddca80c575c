// SPDX-License-Identifier: GPL-3.0-or-later
#include "CPluginFactory.h"

#include <cstring>
#include <new>

using namespace Steinberg;

CPluginFactory::CPluginFactory(const PFactoryInfo& info, Registry* r) : factoryInfo(info), registry(r) {}

CPluginFactory::~CPluginFactory() = default;

// Under the registry's lock an existing factory only gains the caller's reference, while a new one
// starts with refCount 1 as the caller's reference. registerClasses runs with the lock still held,
// so no other thread sees a half-filled class table. It must not call Acquire, nor release this
// factory, since both take the same non-recursive mutex.
CPluginFactory* CPluginFactory::Acquire(Registry& r, const PFactoryInfo& info, void (*registerClasses)(CPluginFactory&))
{
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.factory != nullptr)
    {
        r.factory->addRef();
        return r.factory;
    }
    // nothrow new yields null when out of memory; the registry then stays empty, so the next
    // Acquire tries again.
    r.factory = new (std::nothrow) CPluginFactory(info, &r);
    if (r.factory != nullptr && registerClasses != nullptr)
        registerClasses(*r.factory);
    return r.factory;
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    // A null create function or a class id already in the table is refused, so the first
    // registration of a cid wins. classes has no lock of its own.
    if (create == nullptr || isRegistered(info.cid))
        return false;
    classes.push_back(ClassEntry{info, create, context});
    return true;
}

bool CPluginFactory::isRegistered(const TUID cid) const
{
    // Linear search comparing every byte of the TUID.
    for (const ClassEntry& entry : classes)
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) == 0)
            return true;
    return false;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    // The four interface ids get the same pointer, seen as IPluginFactory3, which derives from the
    // other three. The caller owns the reference added here.
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid)
        || FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid))
    {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    // fetch_add returns the old count, so the new count is returned; 1 becomes 2 and 2 is
    // returned.
    return (uint32) (refCount.fetch_add(1) + 1);
}

// The count reaches 0 and the registry forgets the factory in one step under the registry's
// lock, which Acquire holds while it adds a reference: no caller can take a dying factory.
uint32 PLUGIN_API CPluginFactory::release()
{
    int32 left;
    if (registry != nullptr)
    {
        std::lock_guard<std::mutex> guard(registry->lock);
        // fetch_sub returns the old count, so left is the count after this release; 1 gives 0.
        left = refCount.fetch_sub(1) - 1;
        // Only the factory the registry holds is forgotten; a factory with a registry it is not
        // stored in leaves the registry alone.
        if (left == 0 && registry->factory == this)
            registry->factory = nullptr;
    }
    else
        left = refCount.fetch_sub(1) - 1;
    // left is a local, so it can still be returned after the object is deleted.
    if (left == 0)
        delete this;
    return (uint32) left;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return (int32) classes.size();
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
    // Negative or too-large indexes give null, which every getClassInfo variant answers with
    // kInvalidArgument.
    if (index < 0 || index >= (int32) classes.size())
        return nullptr;
    return &classes[(size_t) index];
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* entry = entryAt(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    *info = PClassInfo(entry->info.cid, entry->info.cardinality, entry->info.category, entry->info.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = entryAt(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = entryAt(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    info->fromAscii(entry->info);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr)
        return kInvalidArgument;
    for (const ClassEntry& entry : classes)
    {
        // cid is read as a full TUID, so the caller's string must hold at least that many bytes.
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.create(entry.context);
        if (instance == nullptr)
            return kOutOfMemory;
        // The host's reference comes from queryInterface; the creation reference goes.
        const tresult result = instance->queryInterface(iid, obj);
        // When queryInterface fails, this release drops the only reference the create function
        // gave.
        instance->release();
        if (result != kResultOk)
            *obj = nullptr;
        return result;
    }
    // A class id not in the table is answered with kNoInterface.
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown*)
{
    // The host context is not kept; the factory works without it.
    return kNotImplemented;
}
