// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vst2Plugin.h"

#include "DynamicLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// The host whose instance is being made: a plug-in may call back from inside the entry point,
// before the host knows its record.
thread_local Vst2Host* tCreatingHost = nullptr;

// Builds the text recorded for an audioMasterProcessEvents call: for each MIDI event, its three
// data bytes as decimals and its delta-frame offset, each entry ending in ";". A null list, null
// entries and non-MIDI events add nothing, so a list holding only non-MIDI events yields "".
// Example: a note-on 144 60 100 at offset 32 gives "144 60 100 @32;".
std::string DescribeEvents(const VstEvents* events)
{
    std::string out;
    if (events == nullptr)
        return out;
    VstEvent* const* list = events->events;
    for (VstInt32 i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* e = list[i];
        if (e == nullptr || e->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(e);
        // The casts to unsigned char print bytes above 127 as 128 to 255 rather than as negative
        // numbers where char is signed.
        out += std::to_string((unsigned char) midi->midiData[0]) + " " + std::to_string((unsigned char) midi->midiData[1])
               + " " + std::to_string((unsigned char) midi->midiData[2]) + " @" + std::to_string(midi->deltaFrames)
               + ";";
    }
    return out;
}
} // namespace

std::unique_ptr<Vst2Module> Vst2Module::Load(const std::string& path, std::string& error)
{
    // The unique_ptr owns the module from here, so returning nullptr below destroys it, and its
    // destructor passes the handle to DynamicLibrary::Close.
    std::unique_ptr<Vst2Module> module(new Vst2Module());
    std::string why;
    module->handle = DynamicLibrary::Open(path, why);
    if (module->handle == nullptr)
    {
        error = "cannot load " + path + ": " + why;
        return nullptr;
    }
    // VSTPluginMain is preferred; main is looked up only when VSTPluginMain is absent.
    module->mainProc = reinterpret_cast<VstPluginMainProc>(module->symbol("VSTPluginMain"));
    if (module->mainProc == nullptr)
        module->mainProc = reinterpret_cast<VstPluginMainProc>(module->symbol("main"));
    if (module->mainProc == nullptr)
    {
        error = path + " exports neither VSTPluginMain nor main";
        return nullptr;
    }
    return module;
}

Vst2Module::~Vst2Module()
{
    DynamicLibrary::Close(handle);
}

void* Vst2Module::symbol(const char* name) const
{
    return DynamicLibrary::Symbol(handle, name);
}

std::vector<Vst2HostCall> Vst2Host::calls() const
{
    std::lock_guard<std::mutex> guard(lock);
    return recorded;
}

int Vst2Host::count(VstInt32 opcode) const
{
    std::lock_guard<std::mutex> guard(lock);
    return (int) std::count_if(recorded.begin(), recorded.end(),
                               [&](const Vst2HostCall& c) { return c.opcode == opcode; });
}

void Vst2Host::clear()
{
    std::lock_guard<std::mutex> guard(lock);
    recorded.clear();
}

VstIntPtr VST2_CALLBACK Vst2Host::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                           void* ptr, float opt)
{
    // Once Create has stored the host in effect->user, that pointer routes the call. Calls made
    // from inside the entry point come before that point, or with no effect at all, so they use
    // the thread-local host that Create set on this thread.
    Vst2Host* host = effect != nullptr && effect->user != nullptr ? static_cast<Vst2Host*>(effect->user)
                                                                   : tCreatingHost;
    // No host is known, for example for a call from another thread while an instance is being
    // made. The version query still gets 2400, and every other opcode gets 0.
    if (host == nullptr)
        return opcode == audioMasterVersion ? 2400 : 0;
    return host->answer(effect, opcode, index, value, ptr, opt);
}

VstIntPtr Vst2Host::answer(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // The call is recorded before onCall runs and before the answer is chosen, so onCall already
    // finds it in calls(). onCall runs after the lock is released, so it may call calls() or
    // count() without deadlocking the non-recursive mutex.
    Vst2HostCall call{opcode, index, value, opt, {}};
    if (opcode == audioMasterProcessEvents)
        call.text = DescribeEvents(static_cast<const VstEvents*>(ptr));
    {
        std::lock_guard<std::mutex> guard(lock);
        recorded.push_back(call);
    }
    if (onCall)
        onCall(call);
    switch (opcode)
    {
    case audioMasterVersion: return 2400;
    case audioMasterGetProductString:
        // The plug-in's buffer is taken to hold kVstMaxProductStrLen + 1 bytes. snprintf cuts a
        // longer productString and always writes a terminator. The answer is 1 only when a
        // non-empty string was written.
        if (ptr != nullptr)
            std::snprintf(static_cast<char*>(ptr), kVstMaxProductStrLen + 1, "%s", productString.c_str());
        return ptr != nullptr && !productString.empty() ? 1 : 0;
    case audioMasterGetVendorVersion: return vendorVersion;
    case audioMasterGetCurrentProcessLevel: return processLevel;
    // The plug-in gets the address of this host's time member, so edits to time are seen on later
    // reads through that pointer. With answersTime false the query answers 0.
    case audioMasterGetTime: return answersTime ? reinterpret_cast<VstIntPtr>(&time) : 0;
    case audioMasterProcessEvents: return processEventsAnswer;
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    // These four notifications are acknowledged with 1. Every opcode not listed gets 0.
    case audioMasterUpdateDisplay: return 1;
    default: return 0;
    }
}

std::unique_ptr<Vst2Instance> Vst2Instance::Create(const Vst2Module& module, Vst2Host& host, std::string& error,
                                                   bool open)
{
    // Set only around the entry call and only on this thread, so callbacks made during creation
    // find this host. It is reset right after, so later calls without a user pointer fall back to
    // no host instead of this one.
    tCreatingHost = &host;
    AEffect* effect = module.entry()(&Vst2Host::Callback);
    tCreatingHost = nullptr;
    // Checking the magic number rejects a non-null return that is not an AEffect record.
    if (effect == nullptr || effect->magic != kEffectMagic)
    {
        error = "the entry point made no plug-in";
        return nullptr;
    }
    // From here Callback routes by effect->user, so the host must outlive the instance.
    effect->user = &host;
    std::unique_ptr<Vst2Instance> instance(new Vst2Instance());
    instance->aeffect = effect;
    if (open)
        instance->dispatch(effOpen);
    return instance;
}

std::unique_ptr<Vst2Instance> Vst2Instance::CreateWithoutCallback(const Vst2Module& module)
{
    // Unlike Create, this checks no magic number and sets no user pointer; the result only shows
    // whether the entry point returned anything.
    AEffect* effect = module.entry()(nullptr);
    if (effect == nullptr)
        return nullptr;
    std::unique_ptr<Vst2Instance> instance(new Vst2Instance());
    instance->aeffect = effect;
    return instance;
}

Vst2Instance::~Vst2Instance()
{
    close();
}

void Vst2Instance::close()
{
    // aeffect is cleared after effClose, so an explicit close() followed by the destructor sends
    // effClose only once.
    if (aeffect != nullptr)
        aeffect->dispatcher(aeffect, effClose, 0, 0, nullptr, 0.0f);
    aeffect = nullptr;
}

VstIntPtr Vst2Instance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const
{
    // Precondition: the instance is not closed, because aeffect is used here without a check.
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

std::string Vst2Instance::text(VstInt32 opcode, VstInt32 index, int bufferSize) const
{
    // The buffer is filled with 0x7f rather than zeros, and its last byte is then forced to '\0'.
    // This way the string always ends inside the buffer, even when the plug-in writes no
    // terminator. A text is cut at bufferSize - 1 characters.
    std::vector<char> buffer((size_t) bufferSize, '\x7f');
    dispatch(opcode, index, 0, buffer.data());
    buffer.back() = '\0';
    return std::string(buffer.data());
}

float Vst2Instance::getParameter(VstInt32 index) const
{
    return aeffect->getParameter(aeffect, index);
}

void Vst2Instance::setParameter(VstInt32 index, float value) const
{
    aeffect->setParameter(aeffect, index, value);
}

bool Vst2Instance::setParameterText(VstInt32 index, const std::string& text) const
{
    // The call succeeds only when effString2Parameter answers exactly 1.
    return dispatch(effString2Parameter, index, 0, const_cast<char*>(text.c_str())) == 1;
}

int Vst2Instance::findParameter(const std::string& name) const
{
    // An exact name match returns at once; found keeps the single prefix match seen so far.
    int found = -1;
    for (VstInt32 i = 0; i < aeffect->numParams; ++i)
    {
        const std::string reported = text(effGetParamName, i);
        if (reported == name)
            return i;
        // A reported name that is exactly kVstMaxParamStrLen long may be cut, so it matches any
        // name that begins with it. A second such match returns -1 at once, before later
        // parameters are checked for an exact name.
        if (!reported.empty() && reported.size() == (size_t) kVstMaxParamStrLen && name.compare(0, reported.size(), reported) == 0)
        {
            if (found >= 0)
                return -1;
            found = i;
        }
    }
    return found;
}

bool Vst2Instance::setParameterFromUser(VstInt32 index, const std::string& value) const
{
    if (setParameterText(index, value))
        return true;
    char* end = nullptr;
    // Only a whole non-negative decimal counts as an index. An empty string, trailing characters
    // such as "1a" and negatives fail.
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || n < 0)
        return false;
    // The display texts in the order of the normalised values that show them.
    std::vector<std::string> texts;
    // Sets the values 0, 0.001, … 1.0 (1001 probes) and keeps each display text that differs from
    // the one before it. Example: a switch showing "Off" below 0.5 and "On" from there gives
    // {"Off","On"}, so n = 1 sends "On" back through effString2Parameter.
    constexpr int kProbes = 1000;
    for (int k = 0; k <= kProbes; ++k)
    {
        setParameter(index, (float) k / kProbes);
        const std::string shown = text(effGetParamDisplay, index);
        if (texts.empty() || texts.back() != shown)
            texts.push_back(shown);
    }
    // An n at or beyond the number of texts fails. After the sweep the parameter stays at 1.0
    // unless the final text conversion changes it.
    return n < (long) texts.size() && setParameterText(index, texts[(size_t) n]);
}

std::vector<char> Vst2Instance::getChunk(bool bank) const
{
    void* data = nullptr;
    // Index 0 asks for the bank and 1 for a program. The plug-in points data at its own memory,
    // and the bytes are copied out at once.
    const VstIntPtr size = dispatch(effGetChunk, bank ? 0 : 1, 0, &data);
    if (size <= 0 || data == nullptr)
        return {};
    const char* bytes = static_cast<const char*>(data);
    return std::vector<char>(bytes, bytes + size);
}

VstIntPtr Vst2Instance::setChunk(bool bank, const std::vector<char>& bytes) const
{
    // The const_cast only fits the dispatcher's void* parameter. The plug-in's answer is returned
    // unchanged.
    return dispatch(effSetChunk, bank ? 0 : 1, (VstIntPtr) bytes.size(), const_cast<char*>(bytes.data()));
}
