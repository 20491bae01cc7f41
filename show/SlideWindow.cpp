#include "show/SlideWindow.h"

#include "browser/images/Dib.h"
#include "show/RavendelView.h"
#include "show/SlideImages.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/PaintDC.h"

BEGIN_MESSAGE_MAP(CSlideWindow, CFrameWnd)
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_NCHITTEST()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

RECT FitRect(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight) {
    if (boxWidth <= 0 || boxHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return RECT{0, 0, 0, 0};
    const int e = int(double(pictureHeight) * boxWidth / pictureWidth);
    const int f = int(double(pictureWidth) * boxHeight / pictureHeight);
    int width = 0, height = 0;
    if (boxWidth < boxHeight) {
        width = boxWidth;
        height = e;
        if (e > boxHeight) {
            width = f;
            height = boxHeight;
        }
    } else {
        width = f;
        height = boxHeight;
        if (f > boxWidth) {
            width = boxWidth;
            height = e;
        }
    }
    const int left = (boxWidth - width) / 2, top = (boxHeight - height) / 2;
    return RECT{left, top, left + width, top + height};
}

CSlideWindow::~CSlideWindow() {
    DibFree(m_picture);
}

BOOL CSlideWindow::Create(CRavendelView* owner) {
    m_ownerView = owner;
    m_ownerHwnd = owner ? owner->GetSafeHwnd() : nullptr;
    // No class cursor: the pointer is hidden over the show.
    const char* cls = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // Owned by the slide list's top-level window, so it goes with the program.
    HWND topLevel = m_ownerHwnd ? ::GetAncestor(m_ownerHwnd, GA_ROOT) : nullptr;
    if (!CreateEx(WS_EX_TOPMOST, cls, "", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0, width, height, topLevel,
                  nullptr))
        return FALSE;
    Notify(kShowForward, m_index);
    if (!::IsWindow(m_hWnd))
        return FALSE;
    HIMC imc = ImmGetContext(m_hWnd);
    if (imc && ImmGetOpenStatus(imc)) {
        ImmSetOpenStatus(imc, FALSE);
        m_savedImc = imc;
    } else if (imc) {
        ImmReleaseContext(m_hWnd, imc);
    }
    return TRUE;
}

void CSlideWindow::Notify(UINT code, LPARAM value) {
    if (m_ownerHwnd && ::IsWindow(m_ownerHwnd))
        ::SendMessage(m_ownerHwnd, WM_PARENTNOTIFY, WPARAM(code), value);
}

void CSlideWindow::NotifyClosed() {
    if (m_closedSent)
        return;
    m_closedSent = true;
    Notify(kClosed, LPARAM(reinterpret_cast<uintptr_t>(m_hWnd)));
}

void CSlideWindow::SetPicture(HGLOBAL dib) {
    DibFree(m_picture);
    m_picture = nullptr;
    if (dib && DibValidateHandle(dib))
        m_picture = dib;
    else
        DibFree(dib);
    if (!m_hWnd)
        return;
    Invalidate(TRUE);
    UpdateWindow();
    if (m_settings.byTimer && m_settings.duration > 0)
        SetTimer(kStepTimer, UINT(m_settings.duration) * 1000u);
}

BOOL CSlideWindow::StepForward() {
    int next = m_index + 1;
    if (next >= m_settings.slideCount) {
        if (!m_settings.repeat)
            return FALSE;
        next = 0;
    }
    m_index = next;
    Notify(kShowForward, m_index);
    return TRUE;
}

BOOL CSlideWindow::StepBackward() {
    int next = m_index - 1;
    if (next < 0) {
        if (!m_settings.repeat)
            return FALSE;
        next = m_settings.slideCount - 1;
    }
    m_index = next;
    Notify(kShowBackward, m_index);
    return TRUE;
}

BOOL CSlideWindow::DestroyWindow() {
    NotifyClosed();
    if (m_hWnd)
        KillTimer(kStepTimer);
    return CFrameWnd::DestroyWindow();
}

void CSlideWindow::OnDestroy() {
    // Also when the window goes another way than DestroyWindow (its owner going first).
    NotifyClosed();
    if (m_savedImc) {
        ImmSetOpenStatus(m_savedImc, TRUE);
        ImmReleaseContext(m_hWnd, m_savedImc);
        m_savedImc = nullptr;
    }
    DibFree(m_picture);
    m_picture = nullptr;
    CFrameWnd::OnDestroy();
}

BOOL CSlideWindow::OnEraseBkgnd(HDC dc) {
    static constexpr int kBrushes[4] = {BLACK_BRUSH, WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH};
    const int index = m_settings.background >= 0 && m_settings.background < 4 ? m_settings.background : 0;
    RECT r{};
    GetClientRect(&r);
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(kBrushes[index])));
    return TRUE;
}

void CSlideWindow::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    if (m_picture)
        DrawPicture(dc, client);
}

void CSlideWindow::DrawPicture(HDC dc, const RECT& client) {
    CDib picture;
    if (!picture.Attach(m_picture))
        return;
    const int W = client.right - client.left, H = client.bottom - client.top;
    const int w = picture.GetWidth(), h = picture.GetHeight();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(picture.GetHeader());
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    auto stretch = [&](const RECT& to, const CDib& from) {
        StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0, from.GetWidth(),
                      from.GetHeight(), from.GetBits(), reinterpret_cast<const BITMAPINFO*>(from.GetHeader()),
                      DIB_RGB_COLORS, SRCCOPY);
    };
    switch (m_settings.sizeMode) {
    case 0: {
        // 1:1; a picture wider than the window shows its middle columns from the left
        // edge, one taller than the window its top rows.
        int x = W / 2 - w / 2, srcX = 0, width = w;
        if (w > W) {
            x = 0;
            srcX = w / 2 - W / 2;
            width = W;
        }
        int y = H / 2 - h / 2, srcY = 0, height = h;
        if (h > H) {
            y = 0;
            height = H;
            srcY = h - H; // rows count from the bottom of a bottom-up bitmap
        }
        StretchDIBits(dc, x, y, width, height, srcX, srcY, width, height, picture.GetBits(), info,
                      DIB_RGB_COLORS, SRCCOPY);
        break;
    }
    case 3: {
        const int hw = w / 2, hh = h / 2;
        const RECT to{W / 2 - hw / 2, H / 2 - hh / 2, W / 2 - hw / 2 + hw, H / 2 - hh / 2 + hh};
        if (hw > 0 && hh > 0)
            stretch(to, picture);
        break;
    }
    default: {
        const RECT target = FitRect(W, H, w, h);
        if (target.right <= target.left || target.bottom <= target.top)
            break;
        if (w >= 100 || h >= 100) {
            stretch(target, picture);
            break;
        }
        // A small picture is enlarged in two steps: to a tenth of the target first.
        const RECT small =
            FitRect((target.right - target.left) / 10, (target.bottom - target.top) / 10, w, h);
        const int sw = small.right - small.left, sh = small.bottom - small.top;
        if (w >= sw && h >= sh) {
            stretch(target, picture);
            break;
        }
        HGLOBAL step = ScaleDib(m_picture, sw, sh);
        CDib middle;
        if (step && middle.Attach(step))
            stretch(target, middle);
        middle.Detach();
        DibFree(step);
        break;
    }
    }
    SetStretchBltMode(dc, oldMode);
    picture.Detach();
}

void CSlideWindow::DropQueuedInput() {
    // What the user pressed while the next picture loaded is not taken as a new step.
    MSG m;
    while (PeekMessage(&m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    }
    while (PeekMessage(&m, nullptr, WM_KEYFIRST, 0x108, PM_REMOVE)) {
    }
}

void CSlideWindow::OnTimer(UINT_PTR id) {
    if (id != kStepTimer) {
        CFrameWnd::OnTimer(id);
        return;
    }
    KillTimer(kStepTimer);
    StepForward();
    if (::IsWindow(m_hWnd))
        DropQueuedInput();
}

void CSlideWindow::OnLButtonUp(UINT flags, CPoint point) {
    if (m_settings.byClick)
        StepBackward();
    CFrameWnd::OnLButtonUp(flags, point);
    DropQueuedInput();
}

void CSlideWindow::OnRButtonUp(UINT flags, CPoint point) {
    if (m_settings.byClick)
        StepForward();
    CFrameWnd::OnRButtonUp(flags, point);
    DropQueuedInput();
}

void CSlideWindow::OnKeyDown(UINT key, UINT, UINT) {
    // Keys do nothing in a show, but Escape ends it: the window has no caption or close
    // box to end it with.
    if (key == VK_ESCAPE)
        PostMessage(WM_CLOSE);
}

LRESULT CSlideWindow::OnNcHitTest(CPoint point) {
    const LRESULT hit = CFrameWnd::OnNcHitTest(point);
    if (hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT))
        return HTNOWHERE;
    return hit;
}

BOOL CSlideWindow::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(nullptr);
    return TRUE;
}
