// The default window procedure: the standard behaviours every window gets for the messages
// its own procedure leaves alone.
#include "platform/ui/system/WindowSystem.h"

#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/SysColors.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>
#include <cstring>

using namespace ui;

RECT DefaultClientInsets(DWORD style, DWORD exStyle);

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

int HitTest(WindowRecord& w, POINT screen) {
    RECT wr{};
    GetWindowRect(w.handle, &wr);
    if (!RectContains(wr, screen))
        return HTNOWHERE;
    POINT local{screen.x - wr.left, screen.y - wr.top};
    if (RectContains(w.client, local))
        return HTCLIENT;
    int width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (w.style & WS_THICKFRAME && !w.maximized) {
        int f = GetSystemMetrics(SM_CXFRAME);
        int corner = GetSystemMetrics(SM_CYCAPTION);
        bool left = local.x < f, right = local.x >= width - f, top = local.y < f,
             bottom = local.y >= height - f;
        if (left || right || top || bottom) {
            bool nearTop = local.y < corner, nearBottom = local.y >= height - corner;
            bool nearLeft = local.x < corner, nearRight = local.x >= width - corner;
            if ((top && nearLeft) || (left && nearTop))
                return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop))
                return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom))
                return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom))
                return HTBOTTOMRIGHT;
            if (left)
                return HTLEFT;
            if (right)
                return HTRIGHT;
            if (top)
                return HTTOP;
            return HTBOTTOM;
        }
    }
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        RECT in = DefaultClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle);
        if (local.y < in.top && local.y >= in.top - GetSystemMetrics(SM_CYCAPTION))
            return HTCAPTION;
    }
    if ((w.style & WS_VSCROLL) && local.x >= w.client.right)
        return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && local.y >= w.client.bottom)
        return HTHSCROLL;
    return HTBORDER;
}

HCURSOR CursorForHit(int hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return LoadCursor(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM:
        return LoadCursor(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return LoadCursor(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return LoadCursor(nullptr, IDC_SIZENESW);
    default:
        return LoadCursor(nullptr, IDC_ARROW);
    }
}

HBRUSH ClassBrush(const WindowRecord& w) {
    HBRUSH b = w.cls ? w.cls->background : nullptr;
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    // (HBRUSH)(COLOR_x + 1) names a system colour.
    if (v > 0 && v <= 31)
        return GetSysColorBrush(int(v - 1));
    return b;
}

void PaintFrame(WindowRecord& w) {
    HDC dc = GetWindowDC(w.handle);
    if (!dc)
        return;
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    RECT whole{0, 0, width, height};
    bool activeLook = Sys().active == Sys().TopLevelOf(w.handle);
    // Frame band first, then the caption band over it, then a line round the outside.
    FillRect(dc, &whole, GetSysColorBrush(activeLook ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        RECT in = DefaultClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle);
        RECT cap{in.left, in.top - GetSystemMetrics(SM_CYCAPTION), width - in.right, in.top};
        FillRect(dc, &cap, GetSysColorBrush(activeLook ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    }
    if (w.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
        HBRUSH line = GetSysColorBrush(COLOR_WINDOWFRAME);
        RECT edges[] = {{0, 0, width, 1},
                        {0, height - 1, width, height},
                        {0, 0, 1, height},
                        {width - 1, 0, width, height}};
        for (const RECT& e : edges)
            FillRect(dc, &e, line);
    }
    if (w.style & (WS_VSCROLL | WS_HSCROLL)) {
        HBRUSH bar = GetSysColorBrush(COLOR_SCROLLBAR);
        if (w.style & WS_VSCROLL) {
            RECT r{w.client.right, w.client.top, w.client.right + GetSystemMetrics(SM_CXVSCROLL),
                   w.client.bottom};
            FillRect(dc, &r, bar);
        }
        if (w.style & WS_HSCROLL) {
            RECT r{w.client.left, w.client.bottom, w.client.right,
                   w.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
            FillRect(dc, &r, bar);
        }
    }
    ReleaseDC(w.handle, dc);
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    auto held = s.Hold(hwnd);
    if (!held)
        return 0;
    WindowRecord& w = *held;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName)
            w.text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        RECT* r = reinterpret_cast<RECT*>(lParam);
        if (r) {
            RECT in = DefaultClientInsets(w.style, w.exStyle);
            r->left += in.left;
            r->top += in.top;
            r->right -= in.right;
            r->bottom -= in.bottom;
        }
        return 0;
    }
    case WM_NCHITTEST:
        return HitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR: {
        // The parent may set the cursor for its children first.
        if (w.parent && (w.style & WS_CHILD)) {
            if (s.Send(w.parent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        }
        int hit = short(LOWORD(lParam));
        if (hit == HTCLIENT) {
            if (w.cls && w.cls->cursor) {
                SetCursor(w.cls->cursor);
                return FALSE;
            }
            return FALSE;
        }
        if (hit == HTERROR || hit == HTNOWHERE)
            return FALSE;
        SetCursor(CursorForHit(hit));
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (w.parent && (w.style & WS_CHILD)) {
            LRESULT r = s.Send(w.parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
        // Unhandled wheel turns go to the parent.
        if (w.parent && (w.style & WS_CHILD))
            return s.Send(w.parent, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) &&
            (!s.focus || !(s.focus == hwnd || IsChild(hwnd, s.focus))))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        if (w.ncPaint == false && (w.style & (WS_CAPTION | WS_THICKFRAME)))
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame(w);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(w);
        HDC dc = reinterpret_cast<HDC>(uintptr_t(wParam));
        if (!brush || !dc)
            return 0;
        RECT r{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
        FillRect(dc, &r, brush);
        return 1;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE) && !w.parent && (w.style & (WS_THICKFRAME | WS_CAPTION))) {
            MINMAXINFO mmi{};
            RECT work{};
            SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
            mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
            mmi.ptMaxTrackSize = POINT{1 << 15, 1 << 15};
            mmi.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
            s.Send(hwnd, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
            wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x,
                                     std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
            wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y,
                                     std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            s.Send(hwnd, WM_MOVE, 0, MAKELPARAM(w.rect.left + w.client.left, w.rect.top + w.client.top));
        if (!(wp->flags & SWP_NOCLIENTSIZE) && s.Find(hwnd)) {
            UINT type = w.minimized ? SIZE_MINIMIZED : w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
            s.Send(hwnd, WM_SIZE, type,
                   MAKELPARAM(w.client.right - w.client.left, w.client.bottom - w.client.top));
        }
        return 0;
    }
    case WM_GETMINMAXINFO:
        return 0;
    case WM_SETREDRAW:
        // Redrawing off: the window stops being drawn (and hit) until it is turned on again,
        // without being hidden; turning it on does not repaint by itself.
        if (wParam)
            w.style |= WS_VISIBLE;
        else
            w.style &= ~WS_VISIBLE;
        return 0;
    case WM_SETTEXT: {
        const char* t = reinterpret_cast<const char*>(lParam);
        w.text = t ? t : "";
        if ((w.style & WS_CAPTION) == WS_CAPTION)
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lParam);
        if (!buf || wParam == 0)
            return 0;
        size_t n = std::min<size_t>(w.text.size(), size_t(wParam) - 1);
        std::memcpy(buf, w.text.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w.text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            s.Send(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == WPARAM(VK_F4) && (lParam & (LPARAM(1) << 29)) && !w.parent)
            s.Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_CANCELMODE:
        if (s.capture == hwnd)
            ReleaseCapture();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return LRESULT(reinterpret_cast<uintptr_t>(GetSysColorBrush(
            message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE)));
    case WM_CONTEXTMENU:
        if (w.parent && (w.style & WS_CHILD))
            return s.Send(w.parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        s.Send(hwnd, WM_CONTEXTMENU, WPARAM(HandleValue(hwnd)), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_SHOWWINDOW:
    case WM_PARENTNOTIFY:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    default:
        return 0;
    }
}
