// SPDX-License-Identifier: GPL-3.0-or-later
// parvel-editor-host MODULE | --vst2 PLUGIN: a Windows host for the editor. It loads a VST3 module with
// LoadLibrary and GetPluginFactory as a Windows DAW does, attaches the editor view to a window of
// its own and drives it with real window messages: clicks, drags and the wheel on knobs and on
// the display's handles, a typed value, the native popup menu, a resize through the host frame,
// and the timer's repaints read back from the screen. It prints one line per check and exits
// with 1 when any check failed (2 when the module cannot be used at all). With --vst2 it opens a
// VST 2.4 plug-in's editor in its window instead (EditorHostVst2.cpp).
#include "ComponentHandler.h"
#include "HostChecks.h"
#include "HostApplication.h"
#include "HostWindow.h"
#include "PluginInstance.h"
#include "PluginModule.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace Steinberg;

namespace
{
bool Near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

// The edits the host saw for one parameter: begins, performs and ends.
struct EditCounts
{
    int begins = 0, performs = 0, ends = 0;
};

EditCounts EditsOf(const ComponentHandler& h, Vst::ParamID id, size_t from = 0)
{
    EditCounts c;
    for (size_t i = from; i < h.edits.size(); ++i)
    {
        const auto& e = h.edits[i];
        if (e.id != id)
            continue;
        if (e.kind == ComponentHandler::EditKind::Begin)
            ++c.begins;
        else if (e.kind == ComponentHandler::EditKind::End)
            ++c.ends;
        else
            ++c.performs;
    }
    return c;
}

bool Balanced(const EditCounts& c)
{
    return c.begins > 0 && c.begins == c.ends && c.performs > 0;
}

double Normalized(Vst::IEditController* c, Vst::ParamID id)
{
    return c->getParamNormalized(id);
}
} // namespace

int RunVst3(const char* path)
{
    std::string error;
    auto module = PluginModule::Load(path, error);
    if (!module)
    {
        std::fprintf(stderr, "parvel-editor-host: %s\n", error.c_str());
        return 2;
    }
    HostApplication app("parvel-editor-host");
    auto plugin = PluginInstance::Create(module->factory(), &app, error);
    if (!plugin)
    {
        std::fprintf(stderr, "parvel-editor-host: %s\n", error.c_str());
        return 2;
    }
    ComponentHandler handler;
    Vst::IEditController* ctl = plugin->controller;
    ctl->setComponentHandler(&handler);

    {
        HostWindow host;
        IPlugView* view = ctl->createView("editor");
        Check(view != nullptr, "createView(\"editor\") gives a view");
        if (!view)
            return 1;
        ViewRect size;
        Check(view->getSize(&size) == kResultOk && size.getWidth() == 204 && size.getHeight() == 379,
              "getSize before attached: 204 x 379");
        Check(view->isPlatformTypeSupported(kPlatformTypeHWND) == kResultOk, "HWND is supported");
        view->setFrame(&host);
        Check(view->attached(host.Container(), kPlatformTypeHWND) == kResultOk, "attached to the host's window");
        HWND editor = host.Editor();
        char cls[64] = {}, title[64] = {};
        if (editor)
        {
            GetClassNameA(editor, cls, sizeof cls);
            GetWindowTextA(editor, title, sizeof title);
        }
        Check(editor && std::string(cls) == "IPlugWndClass" && std::string(title) == "IPlug",
              "the editor is a child window \"IPlug\" of class \"IPlugWndClass\"");
        RECT r = {};
        GetClientRect(editor, &r);
        Check(r.right == 204 && r.bottom == 379, "the editor window is 204 x 379");

        HostWindow::Pump(250);
        Check(host.Pixel(8, 8) == 0x333333, "the timer painted the display's dark ground");
        const long panel = host.Pixel(100, 200);
        Check(panel > 0 && panel != 0x333333, "the timer painted the panel");

        // The Low band switch: a click switches the band on inside one gesture.
        const long switchBefore = host.Pixel(20, 126);
        size_t mark = handler.edits.size();
        host.Click(29, 126);
        HostWindow::Pump(120);
        Check(Normalized(ctl, 0) == 1.0, "a click on the Low switch switches the band on");
        Check(Balanced(EditsOf(handler, 0, mark)), "the switch's edit arrives inside begin and end");
        Check(host.Pixel(20, 126) != switchBefore, "the switch is drawn lit at the next tick");

        // The Low gain knob: 10 pixels up raises the gain.
        mark = handler.edits.size();
        host.Drag(29, 251, 29, 241);
        Check(Normalized(ctl, 3) > 0.5, "dragging the Low gain knob up raises the gain");
        Check(Balanced(EditsOf(handler, 3, mark)), "the drag's edits arrive inside begin and end");

        // The LoMid Q knob: one wheel notch is one hundredth of the range.
        const double q = Normalized(ctl, 6);
        mark = handler.edits.size();
        host.Wheel(77, 203, 1);
        Check(Near(Normalized(ctl, 6) - q, 0.01, 1e-9), "a wheel notch on the LoMid Q knob moves it by 0.01");
        Check(EditsOf(handler, 6, mark).performs == 1, "the wheel's edit reaches the host");

        // The LoMid handle at 750 Hz, 0 dB sits at (107, 60): grabbing it switches LoMid on, and a
        // drag upward raises its gain.
        mark = handler.edits.size();
        host.Move(107, 60);
        host.Drag(107, 60, 107, 40);
        Check(Normalized(ctl, 4) == 1.0, "grabbing the LoMid handle switches LoMid on");
        Check(Normalized(ctl, 7) > 0.55, "dragging the LoMid handle up raises its gain");
        Check(Balanced(EditsOf(handler, 7, mark)), "the handle's gain edits arrive inside begin and end");

        // A typed frequency: a click on the Low frequency number opens the text field.
        host.Click(29, 177);
        HWND field = GetDlgItem(editor, 99);
        Check(field != nullptr, "a click on a number display opens the text field");
        if (field)
        {
            host.Type("2k");
            host.PressKey(field, VK_RETURN);
            HostWindow::Pump(150);
            Check(GetDlgItem(editor, 99) == nullptr, "Enter closes the field at the next tick");
            Check(Near(Normalized(ctl, 1), std::log(100.0) / std::log(1000.0), 1e-6), "typing 2k sets 2000 Hz");
        }

        // The native menu: a right click on the display, "Size", "Huge".
        ChooseHugeFromMainMenu(editor);
        host.Move(100, 60);
        host.Press(100, 60, WM_RBUTTONDOWN, MK_RBUTTON);
        host.Release(100, 60, WM_RBUTTONUP, 0);
        HostWindow::Pump(200);
        const MenuProbe& menu = LastMenuProbe();
        Check(menu.opened && menu.topItems == 10 && menu.sizeItem == "Size", "the native main menu opened");
        Check(menu.tinyChecked && menu.hugeId != 0xFFFF, "its Size menu checks Tiny and numbers Huge");
        Check(!host.resizeRequests.empty() && host.resizeRequests.back().getWidth() == 408 &&
                  host.resizeRequests.back().getHeight() == 758,
              "choosing Huge asks the host frame for 408 x 758");
        GetClientRect(editor, &r);
        Check(r.right == 408 && r.bottom == 758, "the editor window is 408 x 758");
        Check(view->getSize(&size) == kResultOk && size.getWidth() == 408, "getSize answers the new size");
        HostWindow::Pump(250);
        Check(host.Pixel(16, 16) == 0x333333, "the rebuilt editor is painted at its new size");

        Check(view->removed() == kResultOk, "removed");
        Check(host.Editor() == nullptr, "the editor window is gone");
        // The class belongs to the plug-in's module; it goes with the last editor window.
        HMODULE plugModule = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(module->symbol("GetPluginFactory")), &plugModule);
        WNDCLASSA wc;
        Check(plugModule && !GetClassInfoA(plugModule, "IPlugWndClass", &wc), "the window class is not left behind");
        view->setFrame(nullptr);
        view->release();
    }
    ctl->setComponentHandler(nullptr);
    plugin.reset();
    module.reset();
    return 0;
}

int RunVst2(const char* path);

int main(int argc, char** argv)
{
    const bool vst2 = argc == 3 && std::string(argv[1]) == "--vst2";
    if (argc != 2 && !vst2)
    {
        std::fprintf(stderr, "usage: parvel-editor-host MODULE.vst3 | --vst2 PLUGIN.dll\n");
        return 2;
    }
    const int status = vst2 ? RunVst2(argv[2]) : RunVst3(argv[1]);
    if (status != 0)
        return status;
    std::printf("%s: %d check(s) failed\n", Failures() ? "FAILED" : "passed", Failures());
    return Failures() ? 1 : 0;
}
