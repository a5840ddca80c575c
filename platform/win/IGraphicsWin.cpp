// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window: class registration counted across instances, opening and closing, the
// window procedure, the timer, painting, resizing and the pointer. Popup menus and the text
// entry are in IGraphicsWinInput.cpp.
#include "IGraphicsWin.h"

#include "IPlugBase.h"
#include "PlatformGraphics.h"
#include "RResource.h"

#include <mutex>
#include <windowsx.h>

namespace
{
// Open editor windows of this module in the process; the class is registered while above 0.
int gWindowCount = 0;
// Hands the rate from OpenEditorWindow to WndProc. WM_CREATE arrives inside CreateWindowExA, so
// the rate is stored before that call.
int gTimerRate = IGraphics::kDefaultFrameRate;

std::mutex& ClassLock()
{
    static std::mutex m;
    return m;
}

// Counts every call, but registers the class only on the first. A class already registered under
// the name counts as success. On failure the count is taken back, so a later call tries again.
bool RegisterWindowClass(HINSTANCE instance, WNDPROC proc)
{
    std::lock_guard<std::mutex> lock(ClassLock());
    if (gWindowCount++ > 0)
        return true;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = IGraphicsWin::kWindowClass;
    if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    {
        --gWindowCount;
        return false;
    }
    return true;
}

// Each successful RegisterWindowClass pairs with one call here. The class is unregistered when the
// count returns to 0, and calls made at 0 do nothing.
void UnregisterWindowClass(HINSTANCE instance)
{
    std::lock_guard<std::mutex> lock(ClassLock());
    if (gWindowCount > 0 && --gWindowCount == 0)
        UnregisterClassA(IGraphicsWin::kWindowClass, instance);
}

IRect FromRECT(const RECT& r)
{
    return IRect(r.left, r.top, r.right, r.bottom);
}

// A child window that is not an MDI child: the kind whose frame a VST2 host expects the
// plug-in to grow with its editor.
bool IsPlainChild(HWND w)
{
    return w && (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) && !(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

// Changes w's size by the deltas and keeps its position, so a host frame 20 pixels larger than the
// editor stays 20 pixels larger.
void Grow(HWND w, int dw, int dh)
{
    RECT r;
    if (!GetWindowRect(w, &r))
        return;
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace

IGraphics* CreatePlatformGraphics(IPlugBase* plug, int width, int height, void* resourceModule)
{
    return new IGraphicsWin(plug, width, height, resourceModule);
}

IGraphicsWin::IGraphicsWin(IPlugBase* plug, int width, int height, void* resourceModule)
    : IGraphics(plug, width, height), mResourceModule(static_cast<HINSTANCE>(resourceModule))
{
}

IGraphicsWin::~IGraphicsWin()
{
    CloseEditorWindow();
}

void* IGraphicsWin::OpenEditorWindow(void* parent)
{
    HWND newParent = static_cast<HWND>(parent);
    int x = 0, y = 0, w = Width(), h = Height();
    if (mWnd)
    {
        // Reopened in another parent: keep where the window sat and how big it was.
        RECT r;
        POINT origin = {0, 0};
        // The new parent's client origin in screen coordinates turns the old window's screen
        // rectangle into a position inside that parent. If either call fails, the origin and the
        // editor's own size are used.
        if (GetWindowRect(mWnd, &r) && ClientToScreen(newParent, &origin))
        {
            x = r.left - origin.x;
            y = r.top - origin.y;
            w = r.right - r.left;
            h = r.bottom - r.top;
        }
        // Closing lowers the class count, which the registration below raises again.
        CloseEditorWindow();
    }
    mParent = newParent;
    if (!RegisterWindowClass(mResourceModule, WndProc))
        return nullptr;
    gTimerRate = FrameRate();
    HWND wnd = CreateWindowExA(0, kWindowClass, "IPlug", WS_CHILD | WS_VISIBLE, x, y, w, h, newParent, nullptr,
                               mResourceModule, this);
    if (!wnd)
    {
        mWnd = nullptr;
        // Balances the registration above, since no window exists to close later.
        UnregisterWindowClass(mResourceModule);
        return nullptr;
    }
    mWnd = wnd;
    SetAllControlsDirty();
    return mWnd;
}

void IGraphicsWin::CloseEditorWindow()
{
    if (!mWnd)
        return;
    RestoreCursor();
    // An entry still open goes with the window, so the next one is not refused.
    CancelTextEntry();
    HWND wnd = mWnd;
    // mWnd is cleared before DestroyWindow, so WndProc's mWnd check sends the messages of the
    // destruction to DefWindowProcA. WM_DESTROY is the exception, since it is handled before that
    // check.
    mWnd = nullptr;
    DestroyWindow(wnd);
    UnregisterWindowClass(mResourceModule);
}

LRESULT CALLBACK IGraphicsWin::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
    {
        // WM_CREATE carries the object passed to CreateWindowExA, and storing it in the window's
        // user data lets later messages find it. Messages that come earlier find no pointer and go
        // to DefWindowProcA.
        auto* self = static_cast<IGraphicsWin*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->mWnd = hWnd;
        const int rate = gTimerRate > 0 ? gTimerRate : kDefaultFrameRate;
        // At 30 frames per second the interval is 1000 / 30 = 33 ms. A rate of zero or less falls
        // back to the default, so no division by zero occurs.
        SetTimer(hWnd, kTimerId, (UINT) (1000 / rate), nullptr);
        SetFocus(hWnd);
        return 0;
    }
    auto* self = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (msg == WM_DESTROY)
    {
        KillTimer(hWnd, kTimerId);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        return 0;
    }
    if (!self || self->mWnd != hWnd)
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    return self->HandleMessage(hWnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // While the field has just taken the focus, a left or right press cancels the entry and
    // everything else is the system's.
    if (mEditWnd && mEntry.state == PlatformLogic::TextEntryMachine::kFocused)
    {
        if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN)
        {
            mEntry.Escape();
            return 0;
        }
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    switch (msg)
    {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_CLOSE:
        CloseEditorWindow();
        return 0;
    case WM_COMMAND:
        // A menu command arrives with lParam 0 while a popup menu is being tracked. Only its id is
        // stored here.
        if (mTrackingMenu && lParam == 0)
        {
            mMenuCommand = LOWORD(wParam);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kTimerId)
        {
            OnTimer();
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    {
        // No control of ours takes keys: the host's main window gets them, so its shortcuts work.
        if (msg == WM_KEYDOWN)
        {
            const int key = PlatformLogic::KeyCodeFromVirtualKey((int) wParam);
            POINT p;
            // A key press first goes to the controls. Only when none takes it, and for every key
            // release, is the message also sent to the root window.
            if (key != KEY_NONE && GetCursorPos(&p) && ScreenToClient(hWnd, &p) && DispatchKeyDown(p.x, p.y, key))
                return 0;
        }
        if (HWND root = GetAncestor(hWnd, GA_ROOT); root && root != hWnd)
            SendMessageA(root, msg, wParam, lParam);
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    case WM_CTLCOLOREDIT:
        // Only the field this window opened is coloured, from the control's text style. The
        // returned DC brush paints the field's background in the same colour.
        if (mEditWnd && reinterpret_cast<HWND>(lParam) == mEditWnd && mEditControl)
        {
            const ITextStyle& style = mEditControl->TextStyle();
            const COLORREF bg = RGB(style.textEntryBG.R, style.textEntryBG.G, style.textEntryBG.B);
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, bg);
            SetTextColor(dc, RGB(style.textEntryFG.R, style.textEntryFG.G, style.textEntryFG.B));
            SetBkMode(dc, OPAQUE);
            SetDCBrushColor(dc, bg);
            return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED:
        return HandleMouse(msg, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const bool alt = GetKeyState(VK_MENU) < 0;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const IMouseKeys keys = PlatformLogic::MouseKeysFromFlags((unsigned) wParam, alt);
        // With neither left nor right button down the move is a hover. When a control takes it,
        // TrackMouseEvent asks for the WM_MOUSELEAVE that DispatchMouseOut handles.
        if (!keys.L && !keys.R)
        {
            if (DispatchMouseOver(x, y, keys))
            {
                TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, mWnd, 0};
                TrackMouseEvent(&track);
            }
        }
        else if (GetCapture() == mWnd && !mEditWnd)
        {
            // The last drag position is kept so that WM_CAPTURECHANGED can end the press there.
            mLastX = x;
            mLastY = y;
            DispatchMouseDrag(x, y, keys);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // While the field is open, a press only goes to the entry machine, which cancels or
        // commits at the next tick.
        if (mEditWnd)
        {
            mEntry.EditorButtonDown();
            return 0;
        }
        SetFocus(mWnd);
        SetCapture(mWnd);
        mLastX = x;
        mLastY = y;
        DispatchMouseDown(x, y, PlatformLogic::MouseKeysFromFlags((unsigned) wParam, alt));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // The flag tells the WM_CAPTURECHANGED handler that the capture ended through this normal
        // release, so the mouse-up is dispatched only once.
        mReleasingCapture = true;
        ::ReleaseCapture();
        mReleasingCapture = false;
        DispatchMouseUp(x, y, PlatformLogic::MouseKeysFromFlags((unsigned) wParam, alt));
        return 0;
    case WM_CAPTURECHANGED:
        // The capture went elsewhere mid-drag (another window, the system): the press ends
        // here, the pointer comes back and the host's gesture is closed.
        if (!mReleasingCapture && GetControl(CaptureIdx()))
        {
            RestoreCursor();
            DispatchMouseUp(mLastX, mLastY, IMouseKeys());
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        DispatchDoubleClick(x, y, PlatformLogic::MouseKeysFromFlags((unsigned) wParam, alt));
        return 0;
    case WM_MOUSEWHEEL:
    {
        if (mEditWnd)
        {
            mEntry.Wheel();
            return 0;
        }
        // Wheel coordinates are on the screen, so the window's top-left is taken off: a wheel at
        // (500, 300) over a window at (400, 200) reaches the controls at (100, 100).
        RECT r;
        GetWindowRect(mWnd, &r);
        const IMouseKeys keys = PlatformLogic::MouseKeysFromFlags(GET_KEYSTATE_WPARAM(wParam), alt);
        DispatchMouseWheel(x - r.left, y - r.top, keys, PlatformLogic::WheelNotches(GET_WHEEL_DELTA_WPARAM(wParam)));
        return 0;
    }
    case WM_MOUSELEAVE:
        DispatchMouseOut();
        return 0;
    default:
        return 0;
    }
}

void IGraphicsWin::OnTimer()
{
    PlatformLogic::TimerTick(
        *this, mEntry, [this](bool commit) { EndTextEntry(commit); },
        [this](const IRect& area) {
            RECT r = {area.L, area.T, area.R, area.B};
            InvalidateRect(mWnd, &r, FALSE);
            if (mEditWnd)
            {
                // Never under the field: it draws itself.
                RECT field;
                GetWindowRect(mEditWnd, &field);
                // The field's screen rectangle is mapped into the editor's client coordinates
                // before it is removed from the update region.
                MapWindowPoints(nullptr, mWnd, reinterpret_cast<POINT*>(&field), 2);
                ValidateRect(mWnd, &field);
            }
            // UpdateWindow sends WM_PAINT at once, so the dirty area is drawn through Paint within
            // this tick.
            UpdateWindow(mWnd);
        });
}

void IGraphicsWin::Paint()
{
    RECT r;
    // Without an update region there is nothing to draw. Otherwise the region's bounding rectangle
    // is drawn.
    if (!GetUpdateRect(mWnd, &r, FALSE))
        return;
    if (NControls() == 0)
    {
        // Nothing to draw, but the area must be validated or the paint request comes back.
        PAINTSTRUCT ps;
        BeginPaint(mWnd, &ps);
        EndPaint(mWnd, &ps);
        return;
    }
    DrawArea(FromRECT(r));
}

bool IGraphicsWin::PresentArea(const IRect& rect)
{
    if (!mWnd)
        return false;
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint validate the update region, so they run even when no surface exists
    // to copy.
    HDC dc = BeginPaint(mWnd, &ps);
    const RSurface* surface = Surface();
    if (dc && surface)
    {
        const int w = rect.W(), h = rect.H();
        if (HBITMAP bmp = static_cast<HBITMAP>(surface->NativeHandle()))
        {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, bmp);
            BitBlt(dc, rect.L, rect.T, w, h, mem, rect.L, rect.T, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        else
        {
            BITMAPINFO bi = {};
            bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
            bi.bmiHeader.biWidth = surface->Stride();
            // A negative height lays rows out top down. The source y of SetDIBitsToDevice counts
            // from the bottom row, so on a 300-row surface a rect ending at row 100 starts at 200.
            bi.bmiHeader.biHeight = -surface->Height();
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            bi.bmiHeader.biCompression = BI_RGB;
            SetDIBitsToDevice(dc, rect.L, rect.T, (DWORD) w, (DWORD) h, rect.L, surface->Height() - rect.B, 0,
                              (UINT) surface->Height(), surface->Pixels(), &bi, DIB_RGB_COLORS);
        }
    }
    EndPaint(mWnd, &ps);
    return true;
}

void IGraphicsWin::Resize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    // The deltas are taken before IGraphics::Resize changes Width() and Height().
    const int dw = width - Width(), dh = height - Height();
    IGraphics::Resize(width, height);
    if (!mWnd)
        return;
    Grow(mWnd, dw, dh);
    // A VST2 host leaves its frame to the plug-in; a VST3 host resizes it itself.
    if (Plug()->GetPluginApi() != PluginApi::VST3 && IsPlainChild(mWnd))
    {
        HWND parent = GetParent(mWnd);
        // The grandparent is grown only when the parent is itself a plain child.
        HWND grandparent = IsPlainChild(parent) ? GetParent(parent) : nullptr;
        if (parent)
            Grow(parent, dw, dh);
        if (grandparent)
            Grow(grandparent, dw, dh);
    }
    // The whole new client area is invalidated, so the next paint covers any area the resize
    // uncovered.
    RECT all = {0, 0, width, height};
    InvalidateRect(mWnd, &all, FALSE);
}

void IGraphicsWin::HideCursor()
{
    if (mCursorHidden)
        return;
    POINT p;
    if (GetCursorPos(&p))
    {
        mHiddenCursorX = p.x;
        mHiddenCursorY = p.y;
    }
    // ShowCursor keeps a display counter. The mCursorHidden flag keeps hides and shows paired, so
    // one RestoreCursor undoes exactly one hide.
    ShowCursor(FALSE);
    mCursorHidden = true;
}

void IGraphicsWin::RestoreCursor()
{
    if (!mCursorHidden)
        return;
    // The pointer is put back where it was when it was hidden.
    SetCursorPos(mHiddenCursorX, mHiddenCursorY);
    ShowCursor(TRUE);
    mCursorHidden = false;
}

std::unique_ptr<RMemBitmap> IGraphicsWin::LoadBitmapResource(int id, const char* name)
{
    return RLoadPngResource(mResourceModule, id, name);
}
