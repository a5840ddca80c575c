// SPDX-License-Identifier: GPL-3.0-or-later
// Host-side doubles of the VST3 tests. They live in the test's scope, so they count no references
// and offer no other interface.
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/gui/iplugview.h"

#include <vector>

template <class Interface>
class ScopedDouble : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) SMTG_OVERRIDE
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    Steinberg::uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }
};

// A host frame that answers a resize at once with onSize, or one that never answers; it keeps
// every request.
class RecordingFrame : public ScopedDouble<Steinberg::IPlugFrame>
{
public:
    explicit RecordingFrame(bool answer = true) : answers(answer) {}
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* r) SMTG_OVERRIDE
    {
        requests.push_back(*r);
        return answers ? view->onSize(r) : Steinberg::kResultOk;
    }
    bool answers;
    std::vector<Steinberg::ViewRect> requests;
};
