// SPDX-License-Identifier: GPL-3.0-or-later
// The effect with its editor on the headless platform at the given size, opened as a host opens it;
// the settings folder points at a temporary home. Helpers set parameters as a host would, drive the mouse and
// read pixels.
#pragma once

#include "AnalyserView.h"
#include "EditorLayout.h"
#include "FrequencyDisplay.h"
#include "IGraphicsHeadless.h"
#include "MouseKeys.h"
#include "Parvel.h"
#include "TempHome.h"

#include <cmath>
#include <memory>


struct DisplayFixture
{
    explicit DisplayFixture(int sizeIdx = 0) : effect(std::make_unique<Parvel>())
    {
        gfx = dynamic_cast<IGraphicsHeadless*>(effect->Graphics());
        effect->SetEditorSize(sizeIdx);
        gfx->OpenEditorWindow(nullptr);
        effect->EditorOpened();
        display = effect->freqDisplay;
    }

    ~DisplayFixture()
    {
        if (effect)
            gfx->CloseEditorWindow();
    }

    // A value as a host sets it: no editor edit, nothing processed.
    void Set(int paramIdx, double plain) { effect->Param(paramIdx)->SetPlain(plain); }
    double Value(int paramIdx) const { return effect->Param(paramIdx)->Value(); }

    RPixel Pixel(int x, int y) const { return gfx->Surface()->At(x, y); }
    static RPixel Opaque(const IRGBA& c) { return RPack(255, c.R, c.G, c.B); }

    // The handle's centre as the display draws it.
    int HandleX(int k) const { return (int) std::trunc(display->XOfFreq((float) display->Handle(k).freq) + 0.5f); }
    int HandleY(int k) const { return (int) std::trunc(display->YOfDb((float) display->Handle(k).gainDb) + 0.5f); }

    void Press(int x, int y, IMouseKeys keys = LeftButton()) { gfx->DispatchMouseDown(x, y, keys); }
    void DragTo(int x, int y, IMouseKeys keys = LeftButton()) { gfx->DispatchMouseDrag(x, y, keys); }
    void Release(int x, int y, IMouseKeys keys = LeftButton()) { gfx->DispatchMouseUp(x, y, keys); }
    static IMouseKeys Left(bool shift = false) { return LeftButton(shift); }
    static IMouseKeys Right() { return RightButton(); }

    // Sample rate, block size and a block of a stereo sine through the effect.
    void Prepare(double rate = 44100.0, int blockSize = 512)
    {
        effect->ChangeSampleRate(rate);
        effect->ChangeBlockSize(blockSize);
    }
    void Render(int frames, double freq, double amp);

    TempHome home;
    std::unique_ptr<Parvel> effect;
    IGraphicsHeadless* gfx = nullptr;  // owned by the effect
    FrequencyDisplay* display = nullptr; // owned by gfx
};

inline void DisplayFixture::Render(int frames, double freq, double amp)
{
    const int block = effect->GetBlockSize() > 0 ? effect->GetBlockSize() : 512;
    std::unique_ptr<double[]> in(new double[(size_t) block]), out0(new double[(size_t) block]),
        out1(new double[(size_t) block]);
    const double rate = effect->GetSampleRate();
    for (int done = 0; done < frames; done += block)
    {
        const int n = frames - done < block ? frames - done : block;
        for (int i = 0; i < n; ++i)
            in[(size_t) i] = amp * std::sin(2.0 * M_PI * freq * (double) (done + i) / rate);
        double* ins[2] = {in.get(), in.get()};
        double* outs[2] = {out0.get(), out1.get()};
        PlugLockGuard lock(*effect);
        effect->RenderBlock(ins, outs, n);
    }
}
