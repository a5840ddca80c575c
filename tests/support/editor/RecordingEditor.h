// SPDX-License-Identifier: GPL-3.0-or-later
// An editor double for binding and plug-in base tests: a fixed Tiny size, no window, and a record
// of what reaches its controls. The plug-in owns it once attached.
#pragma once

#include "IEditorLink.h"

#include <functional>
#include <utility>
#include <vector>

class RecordingEditor : public IEditorLink
{
public:
    ~RecordingEditor() override
    {
        if (onDestroy)
            onDestroy();
    }
    void SetParamOnControls(int paramIdx, double normalized) override { attached.emplace_back(paramIdx, normalized); }
    void PushParamToControls(int paramIdx, double value, bool isNormalized) override
    {
        pushed.push_back({paramIdx, value, isNormalized});
    }
    void PrepareDrawingSurfaces() override { surfacesPreparedAfter = (int) attached.size(); }
    int Width() const override { return 204; }
    int Height() const override { return 379; }
    bool HasNativeWindows() const override { return false; }
    void* OpenEditorWindow(void*) override { return nullptr; }
    void CloseEditorWindow() override {}
    bool IsWindowOpen() override { return false; }

    struct Push
    {
        int paramIdx;
        double value;
        bool isNormalized;
    };
    std::vector<std::pair<int, double>> attached;
    std::vector<Push> pushed;
    int surfacesPreparedAfter = -1; // number of SetParamOnControls calls seen when surfaces were prepared
    std::function<void()> onDestroy;
};
