// SPDX-License-Identifier: GPL-3.0-or-later
// The VST3 binding in the test process, on a small plug-in of its own: two parameters, a record
// of every ParamChanged and EditorResized call, and an editor double. It shows what the binding
// does beyond what a host can see of the built module.
#pragma once

#include "IPlugVST3.h"
#include "IPlugVST3View.h"
#include "RecordingEditor.h"

#include <utility>
#include <vector>

class Vst3TestPlug : public IPlugVST3
{
public:
    enum
    {
        kGain,
        kQ,
        kNumParams
    };

    Vst3TestPlug()
        : IPlugVST3(kNumParams, "1-1 2-2", 1, "Test", "", "wexo", 0x10505, 0x54657374, 0x5765786F, 0, false, true,
                    false)
    {
        Param(kGain)->DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
        Param(kQ)->DefineDouble("Q", 0.707, 0.3, 12.0, 0.01, "", 2.0);
    }

    // The value each ParamChanged call saw, in call order.
    void ParamChanged(int paramIdx) override
    {
        changes.emplace_back(paramIdx, Param(paramIdx)->Value());
        IPlugVST3::ParamChanged(paramIdx);
    }
    void EditorResized() override { ++editorResizes; }

    std::vector<std::pair<int, double>> changes;
    int editorResizes = 0;
};


// One initialised instance, released at the end of the scope.
struct InProcessPlug
{
    InProcessPlug() { plug->initialize(nullptr); }
    ~InProcessPlug()
    {
        plug->terminate();
        plug->release();
    }
    InProcessPlug(const InProcessPlug&) = delete;
    InProcessPlug& operator=(const InProcessPlug&) = delete;

    Vst3TestPlug* operator->() const { return plug; }

    Vst3TestPlug* plug = new Vst3TestPlug;
};
