#include "browser/shell/ProgressDlg.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/PaintDC.h"

#include <algorithm>
#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
ON_WM_PAINT()
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorStatic)
END_MESSAGE_MAP()

CProgressDlg::~CProgressDlg() {
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

HINSTANCE CProgressDlg::Module() const {
    return m_module ? m_module : AfxGetResourceHandle();
}

BOOL CProgressDlg::Create(CWnd* parent, HINSTANCE module) {
    m_module = module;
    m_parent = parent ? parent->GetSafeHwnd() : nullptr;
    const DialogTemplate* t = FindDialogTemplate(Module(), kTemplateId);
    if (!t || !CreateIndirect(t, parent))
        return FALSE;
    m_bShowProgress = TRUE;
    // Centred over the parent's window (the work area without one), keeping its size.
    RECT over{};
    if (m_parent)
        ::GetWindowRect(m_parent, &over);
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &over, 0);
    RECT self{};
    ::GetWindowRect(m_hWnd, &self);
    const int w = self.right - self.left, h = self.bottom - self.top;
    ::SetWindowPos(m_hWnd, nullptr, over.left + (over.right - over.left - w) / 2,
                   over.top + (over.bottom - over.top - h) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CProgressDlg::NotifyParent(WPARAM code, LPARAM value) {
    if (m_variant == Variant::Browser && m_parent && ::IsWindow(m_parent))
        ::SendMessage(m_parent, WM_PARENTNOTIFY, code, value);
}

RECT CProgressDlg::BarRect() const {
    RECT r{};
    HWND frame = ::GetDlgItem(m_hWnd, kBarId);
    if (!frame)
        return r;
    // The frame's window rectangle in client coordinates: the caption and the border are
    // outside the client area, so only a mapping through the screen places it right.
    ::GetWindowRect(frame, &r);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
    return r;
}

void CProgressDlg::InvalidateItem(int id) {
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item)
        return;
    RECT r{};
    ::GetWindowRect(item, &r);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
    // The bar covers its whole frame each time, so nothing needs erasing first.
    ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CProgressDlg::SetProgress(int position, int range) {
    // A position outside the range would draw the bar past its frame.
    position = std::clamp(position, 0, std::max(range, 0));
    NotifyParent(kNotifyProgress, MAKELPARAM(position, range));
    m_nPos = position;
    m_nRange = range;
    if (!::IsWindow(m_hWnd))
        return;
    InvalidateItem(kBarId);
    InvalidateItem(kPercentId);
    UpdateWindow();
}

void CProgressDlg::SetMessage(const char* text) {
    if (::IsWindow(m_hWnd))
        SetDlgItemText(kMessageId, text ? text : "");
}

void CProgressDlg::SetMessageId(UINT stringId) {
    NotifyParent(kNotifyMessageId, LPARAM(stringId));
    std::string text;
    LoadString(Module(), stringId, text);
    SetMessage(text.c_str());
}

void CProgressDlg::SetPercentText(UINT stringId) {
    if (!::IsWindow(m_hWnd))
        return;
    std::string text;
    LoadString(Module(), stringId, text);
    if (HWND percent = ::GetDlgItem(m_hWnd, kPercentId))
        ::ShowWindow(percent, SW_SHOW);
    SetDlgItemText(kPercentId, text.c_str());
}

void CProgressDlg::SetBarColour(uint16_t state) {
    const bool changed = state != m_wColour;
    m_wColour = state;
    if (!::IsWindow(m_hWnd))
        return;
    if (changed)
        InvalidateItem(kBarId);
    UpdateWindow();
}

void CProgressDlg::ShowProgress(BOOL show) {
    m_bShowProgress = show;
    if (!::IsWindow(m_hWnd))
        return;
    for (int id : {kPercentId, kBarId})
        if (HWND item = ::GetDlgItem(m_hWnd, id))
            ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
    // The bar is the dialog's own drawing: hidden, its place is erased; shown again, it is
    // drawn anew.
    RECT bar = BarRect();
    ::InvalidateRect(m_hWnd, &bar, !show);
    UpdateWindow();
}

void CProgressDlg::OnPaint() {
    CPaintDC dc(this);
    if (m_nRange <= 0 || !m_bShowProgress)
        return;
    const int shown = m_variant == Variant::Browser ? m_nPos : int(int64_t(m_nPos) * 100 / m_nRange);
    char percent[32];
    std::snprintf(percent, sizeof percent, "%d%c", shown, '%');
    if (GetDlgItemText(kPercentId) != percent)
        SetDlgItemText(kPercentId, percent);

    RECT r = BarRect();
    FrameRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    auto fill = [&](const RECT& part, COLORREF colour) {
        HPEN pen = CreatePen(PS_INSIDEFRAME, 1, colour);
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, part.left, part.top, part.right, part.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    };
    const COLORREF white = RGB(255, 255, 255);
    if (m_nPos == 0) {
        fill(r, white);
        return;
    }
    RECT done = r;
    done.right = r.left + int(int64_t(m_nPos) * (r.right - r.left) / m_nRange);
    switch (m_wColour) {
    case kBlue:
        fill(done, RGB(0, 0, 255));
        break;
    case kGreen:
        fill(done, RGB(0, 255, 0));
        break;
    case kRed:
        fill(done, RGB(255, 0, 0));
        break;
    default:
        // Another state draws with what the context holds.
        Rectangle(dc, done.left, done.top, done.right, done.bottom);
        break;
    }
    // The rest is the empty bar, so that a falling position clears what it leaves.
    if (done.right < r.right)
        fill(RECT{done.right, r.top, r.right, r.bottom}, white);
}

// The bar's frame shows the dialog's drawing through it.
LRESULT CProgressDlg::OnCtlColorStatic(WPARAM, LPARAM control) {
    if (HandleFromValue(uintptr_t(control)) == ::GetDlgItem(m_hWnd, kBarId))
        return LRESULT(reinterpret_cast<uintptr_t>(GetStockObject(NULL_BRUSH)));
    return 0;
}

BOOL CProgressDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCancelId && HIWORD(wParam) == BN_CLICKED) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
