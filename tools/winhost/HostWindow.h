// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of a Windows VST3 host: a top-level frame window with a container child that
// the plug-in's view is attached to, the IPlugFrame that resizes the container when the view asks,
// real mouse and key messages sent to the editor's window, the message pump, and pixels read back
// from the screen.
#pragma once

#include "pluginterfaces/gui/iplugview.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <vector>

class HostWindow : public Steinberg::IPlugFrame
{
public:
    HostWindow();
    ~HostWindow();

    HWND Frame() const { return frame; }
    HWND Container() const { return container; }
    // The editor's window: the first child of the container, or null.
    HWND Editor() const;

    // IPlugFrame: the container (and the frame around it) take the view's new size, then the
    // view hears of it through onSize, as a host answers from within resizeView.
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    Steinberg::uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }
    std::vector<Steinberg::ViewRect> resizeRequests;

    // Runs the message loop for ms milliseconds (the editor's timer and paints happen in it).
    static void Pump(int ms);

    // Mouse messages in editor coordinates, with the key flags a real mouse would send.
    void Move(int x, int y, WPARAM keys = 0);
    void Press(int x, int y, UINT button = WM_LBUTTONDOWN, WPARAM keys = MK_LBUTTON);
    void Release(int x, int y, UINT button = WM_LBUTTONUP, WPARAM keys = 0);
    void Click(int x, int y);
    // Press at (x1, y1), moves in 1-pixel steps, release at (x2, y2).
    void Drag(int x1, int y1, int x2, int y2, WPARAM extraKeys = 0);
    void Wheel(int x, int y, int notches, WPARAM keys = 0);
    // Characters and Enter into the focused window (the text field), as the keyboard sends them.
    void Type(const char* text);
    void PressKey(HWND target, WPARAM vk);

    // The editor window's pixel at (x, y) as the screen shows it, 0xRRGGBB; -1 when unreadable.
    long Pixel(int x, int y) const;

private:
    HWND frame = nullptr;
    HWND container = nullptr;
};
