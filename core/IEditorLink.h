// SPDX-License-Identifier: GPL-3.0-or-later
// What the plug-in base and the bindings need of an attached editor (the graphics core
// implements it): parameter pushes, its size and its native window. The base owns the attached
// editor and deletes it before anything else when it is destroyed.
#pragma once

class IEditorLink
{
public:
    virtual ~IEditorLink() = default;

    // Every control bound to paramIdx, and every auxiliary parameter slot of a control bound
    // to paramIdx, takes the normalised value. Used when the editor is attached.
    virtual void SetParamOnControls(int paramIdx, double normalized) = 0;
    // Every control bound to paramIdx takes the value (plain values are clamped and
    // normalised first) and is marked for redraw. May run on the audio thread with the lock held.
    virtual void PushParamToControls(int paramIdx, double value, bool isNormalized) = 0;
    // Creates the drawing surfaces for the editor's current width and height.
    virtual void PrepareDrawingSurfaces() = 0;

    // The editor's size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Whether this platform can show the editor in a host's native window at all.
    virtual bool HasNativeWindows() const = 0;
    // Opens the editor's window as a child of the host's parent window; null when none opened.
    virtual void* OpenEditorWindow(void* parent) = 0;
    virtual void CloseEditorWindow() = 0;
    virtual bool IsWindowOpen() = 0;
};
