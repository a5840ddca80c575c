// SPDX-License-Identifier: GPL-3.0-or-later
// parvel-editor-host --vst2: the VST 2.4 plug-in's editor in a window of the host's, through its
// entry point and dispatcher as a Windows DAW opens it. A VST2 host leaves its frame to the
// plug-in: when the editor changes size, the plug-in grows the host's parent windows itself.
#include "HostChecks.h"
#include "HostWindow.h"
#include "Vst2Plugin.h"

#include <cstdio>
#include <string>

namespace
{
// Outer size in screen pixels, borders and caption included; the checks compare it before and
// after the resize, so only the growth counts.
SIZE OuterSize(HWND w)
{
    RECT r = {};
    GetWindowRect(w, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Fails on a null rect as well as on one not anchored at the origin.
bool RectIs(const ERect* r, int width, int height)
{
    return r && r->left == 0 && r->top == 0 && r->right == width && r->bottom == height;
}
} // namespace

int RunVst2(const char* path)
{
    std::string error;
    auto module = Vst2Module::Load(path, error);
    Vst2Host host;
    host.productString = "parvel-editor-host";
    // Vst2Instance::Create runs only when the module loaded; either failure leaves its message in
    // error, and the host exits with 2.
    auto plugin = module ? Vst2Instance::Create(*module, host, error) : nullptr;
    if (!plugin)
    {
        std::fprintf(stderr, "parvel-editor-host: %s\n", error.c_str());
        return 2;
    }
    AEffect* e = plugin->effect();
    Check(e->flags == 4153, "the plug-in advertises its editor (flags 4153)");
    ERect* rect = nullptr;
    // effEditGetRect writes a pointer to the plug-in's own rect into rect, asked here before any
    // editor window exists.
    Check(plugin->dispatch(effEditGetRect, 0, 0, &rect) == 1 && RectIs(rect, 204, 379),
          "effEditGetRect before opening: 204 x 379");
    {
        HostWindow window;
        // Taken before opening so the later checks can measure growth: Huge makes 408 - 204 = 204
        // wider and 758 - 379 = 379 taller.
        const SIZE containerBefore = OuterSize(window.Container());
        const SIZE frameBefore = OuterSize(window.Frame());
        Check(plugin->dispatch(effEditOpen, 0, 0, window.Container()) == 1, "effEditOpen opens the editor");
        HWND editor = window.Editor();
        Check(editor != nullptr, "the editor window is a child of the host's window");
        HostWindow::Pump(250);
        Check(window.Pixel(8, 8) == 0x333333, "the timer painted the display's dark ground");

        window.Click(29, 126);
        Check(plugin->getParameter(0) == 1.0f, "a click on the Low switch switches the band on");
        // host.count tallies the callbacks by opcode: at least one begin, as many ends as begins,
        // and at least one automate.
        Check(host.count(audioMasterBeginEdit) > 0 && host.count(audioMasterBeginEdit) == host.count(audioMasterEndEdit)
                  && host.count(audioMasterAutomate) > 0,
              "the host hears of the edit inside begin and end");

        // Armed before the right click: while the native menu is open the right-click send stays
        // in its modal loop, and the timer reads and closes the menu from there.
        ChooseHugeFromMainMenu(editor);
        window.Move(100, 60);
        window.Press(100, 60, WM_RBUTTONDOWN, MK_RBUTTON);
        window.Release(100, 60, WM_RBUTTONUP, 0);
        // Delivers the WM_COMMAND the timer posted for Huge.
        HostWindow::Pump(200);
        Check(LastMenuProbe().opened, "the native main menu opened");
        RECT client = {};
        GetClientRect(editor, &client);
        Check(client.right == 408 && client.bottom == 758, "choosing Huge makes the editor 408 x 758");
        const SIZE container = OuterSize(window.Container());
        const SIZE frame = OuterSize(window.Frame());
        // Nothing in this host resizes its windows, so any growth here is the plug-in's own doing.
        Check(container.cx - containerBefore.cx == 204 && container.cy - containerBefore.cy == 379,
              "the host's parent window grew with it");
        Check(frame.cx - frameBefore.cx == 204 && frame.cy - frameBefore.cy == 379, "and so did the parent's parent");
        Check(plugin->dispatch(effEditGetRect, 0, 0, &rect) == 1 && RectIs(rect, 408, 758),
              "effEditGetRect answers the new size");
        HostWindow::Pump(250);
        Check(window.Pixel(16, 16) == 0x333333, "the rebuilt editor is painted at its new size");

        Check(plugin->dispatch(effEditClose) == 1, "effEditClose closes the editor");
        Check(window.Editor() == nullptr, "the editor window is gone");
        // Reopening after the close proves the editor can be built again in the same container.
        Check(plugin->dispatch(effEditOpen, 0, 0, window.Container()) == 1 && window.Editor() != nullptr,
              "the editor opens again");
        plugin->dispatch(effEditClose);
    }
    // The instance goes before the module whose code it runs; the module unloads at return.
    plugin.reset();
    return 0;
}
