// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace Steinberg;

// The SDK subset defines the interface ids of the VST interfaces but not that of IPlugFrame.
namespace Steinberg
{
// Gives IPlugFrame::iid a definition, which queryInterface compares against.
DEF_CLASS_IID(IPlugFrame)
}

namespace
{
constexpr const char* kFrameClass = "ParvelHostFrame";

LRESULT CALLBACK FrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Each coordinate goes through short so a negative one keeps its 16-bit form: -1 becomes 0xFFFF.
LPARAM Point(int x, int y)
{
    return MAKELPARAM((WORD) (short) x, (WORD) (short) y);
}
} // namespace

HostWindow::HostWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH) GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = kFrameClass;
    // A second HostWindow fails to register the existing class, and creation still finds the first
    // registration.
    RegisterClassA(&wc);
    // Small enough that the frame still fits the screen once the editor has grown it to Huge.
    frame = CreateWindowExA(0, kFrameClass, "Parvel host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                            300, 500, nullptr, nullptr, wc.hInstance, nullptr);
    // The container starts at the editor's default 204 x 379.
    container = CreateWindowExA(0, kFrameClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 204, 379, frame,
                                nullptr, wc.hInstance, nullptr);
    // Lets the creation and first paint messages run before a plug-in attaches.
    Pump(50);
}

HostWindow::~HostWindow()
{
    // Destroying the frame also destroys the container and any editor window still inside it.
    if (frame)
        DestroyWindow(frame);
    Pump(20);
}

HWND HostWindow::Editor() const
{
    return GetWindow(container, GW_CHILD);
}

tresult PLUGIN_API HostWindow::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    // Recorded before resizing, so the checks see every size asked for whatever onSize answers;
    // only the container is resized.
    resizeRequests.push_back(*newSize);
    SetWindowPos(container, nullptr, 0, 0, newSize->getWidth(), newSize->getHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return view->onSize(newSize);
}

tresult PLUGIN_API HostWindow::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

void HostWindow::Pump(int ms)
{
    // Unsigned wraparound keeps the signed difference below right across a GetTickCount wrap; the
    // do loop drains the queue at least once even for Pump(0).
    const DWORD end = GetTickCount() + (DWORD) ms;
    MSG msg;
    do
    {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while ((int) (end - GetTickCount()) > 0);
}

void HostWindow::Move(int x, int y, WPARAM keys)
{
    // SendMessage runs the editor's window procedure before returning; anything it posts waits for
    // Pump.
    SendMessageA(Editor(), WM_MOUSEMOVE, keys, Point(x, y));
}

void HostWindow::Press(int x, int y, UINT button, WPARAM keys)
{
    SendMessageA(Editor(), button, keys, Point(x, y));
}

void HostWindow::Release(int x, int y, UINT button, WPARAM keys)
{
    SendMessageA(Editor(), button, keys, Point(x, y));
}

void HostWindow::Click(int x, int y)
{
    Move(x, y);
    Press(x, y);
    Release(x, y);
    Pump(10);
}

void HostWindow::Drag(int x1, int y1, int x2, int y2, WPARAM extraKeys)
{
    Move(x1, y1);
    Press(x1, y1, WM_LBUTTONDOWN, MK_LBUTTON | extraKeys);
    const int dx = x2 - x1, dy = y2 - y1;
    // Drag(107, 60, 107, 40): dy = -20, so 20 one-pixel moves ending exactly at (107, 40); equal
    // ends send no moves.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 1; i <= steps; ++i)
        Move(x1 + dx * i / steps, y1 + dy * i / steps, MK_LBUTTON | extraKeys);
    Release(x2, y2, WM_LBUTTONUP, extraKeys);
    Pump(10);
}

void HostWindow::Wheel(int x, int y, int notches, WPARAM keys)
{
    // Wheel messages carry screen coordinates.
    POINT p = {x, y};
    ClientToScreen(Editor(), &p);
    // The high word holds the delta, one notch being WHEEL_DELTA (120); positive is away from the
    // user.
    SendMessageA(Editor(), WM_MOUSEWHEEL, MAKEWPARAM((WORD) keys, (WORD) (short) (notches * WHEEL_DELTA)),
                 Point(p.x, p.y));
    Pump(10);
}

void HostWindow::Type(const char* text)
{
    // The focused window, which after a click on a number display is the text field.
    HWND target = GetFocus();
    for (const char* c = text; *c; ++c)
        SendMessageA(target, WM_CHAR, (WPARAM) (unsigned char) *c, 1);
}

void HostWindow::PressKey(HWND target, WPARAM vk)
{
    SendMessageA(target, WM_KEYDOWN, vk, 1);
    // Key-up lParam: repeat count 1 with the previous-state and transition bits set, as the
    // keyboard sends it.
    SendMessageA(target, WM_KEYUP, vk, (LPARAM) 0xC0000001);
}

long HostWindow::Pixel(int x, int y) const
{
    HWND editor = Editor();
    if (!editor)
        return -1;
    HDC dc = GetDC(editor);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(editor, dc);
    // GetPixel answers CLR_INVALID for a point outside the clip region.
    if (c == CLR_INVALID)
        return -1;
    // COLORREF is 0x00BBGGRR; reordered to 0xRRGGBB, so pure red reads 0xFF0000.
    return (long) ((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}
