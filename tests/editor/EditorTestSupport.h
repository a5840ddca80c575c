// SPDX-License-Identifier: GPL-3.0-or-later
// A small plug-in with one parameter of each kind, a headless editor attached to it, and frame
// strips made in memory, for the tests of the graphics core and the controls.
#pragma once

#include "IGraphicsHeadless.h"
#include "MouseKeys.h"
#include "TestBinding.h"

#include <functional>
#include <memory>
#include <vector>

enum EditorTestParam
{
    kTestGain,  // Double -24..24 dB, step 0.1
    kTestFreq,  // Double 20..20000 Hz, logarithmic, step 1
    kTestOrder, // Int 0..7
    kTestOn,    // Bool, display texts off/on
    kNumEditorTestParams
};

class EditorTestPlug : public ITestBinding
{
public:
    explicit EditorTestPlug(PluginApi api = PluginApi::VST3)
        : ITestBinding(kNumEditorTestParams, "1-1 2-2", 1, "Parvel", "", "wexo", 0x10505, 0x50617276, 0x5765786F, 0,
                       false, true, false),
          mApi(api)
    {
        Param(kTestGain)->DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
        Param(kTestFreq)->DefineDouble("Freq", 1000.0, 20.0, 20000.0, 1.0, "Hz", 2.0);
        Param(kTestOrder)->DefineInt("Order", 2, 0, 7);
        Param(kTestOn)->DefineBool("On", false);
    }
    PluginApi GetPluginApi() override { return mApi; }
    void RequestEditorResize(int width, int height) override
    {
        ITestBinding::RequestEditorResize(width, height);
        if (onResize)
            onResize();
    }

    // What the plug-in does when the editor asks for a new size (an effect rebuilds its layout).
    std::function<void()> onResize;

private:
    PluginApi mApi;
};

// A strip of n frames of w × h pixels each, stacked vertically; frame i is filled with
// FrameColour(i), fully opaque.
inline RPixel FrameColour(int i)
{
    return RPack(255, 10 + 20 * i, 200 - 10 * i, 40);
}

inline std::unique_ptr<RMemBitmap> MakeStrip(int w, int frameH, int n)
{
    auto bmp = std::make_unique<RMemBitmap>(w, frameH * n);
    for (int y = 0; y < frameH * n; ++y)
        for (int x = 0; x < w; ++x)
            bmp->Row(y)[x] = FrameColour(y / frameH);
    return bmp;
}

inline IBitmapRef RefOf(RMemBitmap& bmp, int n)
{
    IBitmapRef ref;
    ref.bitmap = &bmp;
    ref.W = bmp.Width();
    ref.H = bmp.Height();
    ref.N = n;
    return ref;
}

// The plug-in with its headless editor of 100 × 80 pixels attached, the window open.
struct EditorFixture
{
    explicit EditorFixture(PluginApi api = PluginApi::VST3, int width = 100, int height = 80) : plug(api)
    {
        gfx = new IGraphicsHeadless(&plug, width, height);
        plug.AttachEditor(gfx);
        gfx->SetMouseOverEnabled(true);
        gfx->OpenEditorWindow(nullptr);
    }
    ~EditorFixture() { gfx->CloseEditorWindow(); }

    RPixel Pixel(int x, int y) const { return gfx->Surface()->At(x, y); }
    void Click(int x, int y, IMouseKeys keys = Left())
    {
        gfx->DispatchMouseDown(x, y, keys);
        gfx->DispatchMouseUp(x, y, keys);
    }
    static IMouseKeys Left() { return LeftButton(); }
    static IMouseKeys Right() { return RightButton(); }

    EditorTestPlug plug;
    IGraphicsHeadless* gfx; // owned by the plug-in
};
