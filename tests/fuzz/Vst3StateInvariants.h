// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold for any bytes a host hands to setState: every parameter a valid normalised
// value, a refused state changing no parameter and not bypass, and a state taken coming back
// from getState, setState, getState byte for byte. Shared by the corpus test (through the built
// module) and the libFuzzer entry (the plug-in object in the fuzzer's process).
#pragma once

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Vst3StateCheck
{
constexpr Steinberg::Vst::ParamID kBypass = 0x62706173;
constexpr int kEffectParams = 25;

inline std::vector<char> GetState(Steinberg::Vst::IComponent& c)
{
    Steinberg::IPtr<Steinberg::MemoryStream> s(new Steinberg::MemoryStream(), false);
    if (c.getState(s) != Steinberg::kResultOk)
        return {};
    return std::vector<char>(s->getData(), s->getData() + s->getSize());
}

inline Steinberg::tresult SetState(Steinberg::Vst::IComponent& c, const void* data, size_t size)
{
    Steinberg::IPtr<Steinberg::MemoryStream> s(new Steinberg::MemoryStream(), false);
    Steinberg::int32 written = 0;
    if (size > 0)
        s->write(const_cast<void*>(data), (Steinberg::int32) size, &written);
    s->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return c.setState(s);
}

inline std::vector<double> Values(Steinberg::Vst::IEditController& ec)
{
    std::vector<double> v;
    for (Steinberg::Vst::ParamID id = 0; id < (Steinberg::Vst::ParamID) kEffectParams; ++id)
        v.push_back(ec.getParamNormalized(id));
    v.push_back(ec.getParamNormalized(kBypass));
    return v;
}
} // namespace Vst3StateCheck

// An empty text when everything holds, else what does not. (Whether a refused state left the
// editor options alone is the effect's own check, StateInvariants.h.)
inline std::string CheckVst3SetState(Steinberg::Vst::IComponent& component, Steinberg::Vst::IEditController& controller,
                                     const uint8_t* data, size_t size)
{
    using namespace Vst3StateCheck;
    if (size > (size_t) INT32_MAX)
        return {};
    const std::vector<double> before = Values(controller);
    const Steinberg::tresult result = SetState(component, data, size);
    const std::vector<double> after = Values(controller);
    for (const double v : after)
        if (!(v >= 0.0 && v <= 1.0))
            return "a normalised value of " + std::to_string(v);
    if (result != Steinberg::kResultOk)
        return after == before ? std::string() : "a refused state changed the plug-in";
    const std::vector<char> saved = GetState(component);
    if (SetState(component, saved.data(), saved.size()) != Steinberg::kResultOk || GetState(component) != saved)
        return "getState, setState, getState changed the state";
    return {};
}
