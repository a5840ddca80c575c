// SPDX-License-Identifier: GPL-3.0-or-later
// The concrete controls of the editor: switches, knobs, number displays. Each draws one frame of
// its strip (or, for the number display, glyphs of the font strip) and turns mouse gestures into
// user edits (MarkDirty(true)). Knobs and number displays poll their parameter on every redraw
// check, so they follow it however it changed.
#pragma once

#include "IControl.h"

#include <functional>
#include <string>

// A strip of N frames stepped through by clicks: a two-frame switch toggles.
class ISwitchControl : public IBitmapControl
{
public:
    ISwitchControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmapRef& bitmap,
                   int blendMethod = BlendSpec::kNone);

    void MouseDown(int x, int y, const IMouseKeys& keys) override;
    void MouseDoubleClick(int x, int y, const IMouseKeys& keys) override;
};

// A switch whose strip runs the other way: frame N - 1 for the value 0.
class ISwitchReversedControl : public ISwitchControl
{
public:
    using ISwitchControl::ISwitchControl;

    bool Draw(IGraphics& g) override;
};

// Dragging and the wheel change the value; gearing is how many control heights (or widths) of
// mouse travel cover the whole range, its sign the direction.
class IKnobControl : public IControl
{
public:
    enum class Direction
    {
        Vertical,
        Horizontal,
    };

    IKnobControl(IPlugBase* plug, const IRect& rect, int paramIdx, double gearing,
                 Direction direction = Direction::Vertical);

    void MouseDrag(int x, int y, int dX, int dY, const IMouseKeys& keys) override;
    void MouseWheel(int x, int y, const IMouseKeys& keys, int notches) override;

    double Gearing() const { return gearing; }

protected:
    Direction direction;
    double gearing;
};

// A knob drawn from a strip of frames.
class IKnobMultiControl : public IKnobControl
{
public:
    IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmapRef& bitmap, double gearing = 4.0);

    bool Draw(IGraphics& g) override;

    const IBitmapRef& Bitmap() const { return bitmap; }

protected:
    IBitmapRef bitmap;
};

// A strip knob that follows its parameter by polling, can step through an integer range, and
// runs an edit callback after every user edit.
class IKnobPollingControl : public IKnobMultiControl
{
public:
    using IKnobMultiControl::IKnobMultiControl;
    ~IKnobPollingControl() override;

    void MouseDown(int x, int y, const IMouseKeys& keys) override;
    void MouseDrag(int x, int y, int dX, int dY, const IMouseKeys& keys) override;
    void MouseWheel(int x, int y, const IMouseKeys& keys, int notches) override;
    void MarkDirty(bool notifyEffect) override;
    bool NeedsRedraw() override;
    // Stepped mode: one notch or one step of dragging moves one integer of a 0..max range.
    virtual void SetStepped(bool on);

    void SetEditCallback(std::function<void()> callback) { editCallback = std::move(callback); }
    double Step() const { return step; }

protected:
    double step = 0.0; // normalised; 0 is continuous
    std::function<void()> editCallback;
    int downX = 0, downY = 0;
};

// A polling knob whose strip, drag and wheel run mirrored (the high-pass slope knob).
class IKnobMultiReversedControl : public IKnobPollingControl
{
public:
    using IKnobPollingControl::IKnobPollingControl;

    bool Draw(IGraphics& g) override;
    void SetStepped(bool on) override;
};

// A number display drawn with the glyphs of a 13-frame font strip ("0".."9", "k", "-", "."). A
// click opens a text entry for a typed value; the wheel moves the last displayed digit.
class IEditorControl : public IControl
{
public:
    IEditorControl(IPlugBase* plug, const IRect& rect, int paramIdx, const IBitmapRef& font,
                   int blendMethod = BlendSpec::kNone);
    ~IEditorControl() override;

    void MouseDown(int x, int y, const IMouseKeys& keys) override;
    void MouseWheel(int x, int y, const IMouseKeys& keys, int notches) override;
    bool Draw(IGraphics& g) override;
    void MarkDirty(bool notifyEffect) override;
    bool NeedsRedraw() override;

    void SetEditCallback(std::function<void()> callback) { editCallback = std::move(callback); }
    // Frequencies: values from 1000 up are shown as kilo ("1.50k"), and typed texts are read by
    // KiloTextParser.
    void EnableKiloMode();
    void SetDecimals(int n) { decimals = n; }
    bool KiloMode() const { return kiloMode; }
    int Decimals() const { return decimals; }
    // The text the display draws.
    std::string ValueText() const;

private:
    std::function<void()> editCallback;
    IBitmapRef font;
    bool kiloMode = false;
    int decimals = 1;
};

// Reads a typed frequency: "250" is 250 Hz; "1.5", "1,5", "1k5", "1.5k" and "2k" are kilohertz.
// A point or comma without "k" means kilohertz only up to 20 ("100.5" is 100.5 Hz).
double KiloTextParser(const char* text);
