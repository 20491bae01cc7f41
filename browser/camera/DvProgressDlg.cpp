#include "browser/camera/DvProgressDlg.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/PaintDC.h"

#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(CDvProgressDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CDvProgressDlg::Create(CWnd* parent) {
    if (!CDialog::Create(kTemplate, parent))
        return FALSE;
    m_created = true;
    // The bar's control only gives the place; the dialog draws the bar there itself.
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), kBar), SW_HIDE);
    CenterWindow(parent);
    return TRUE;
}

void CDvProgressDlg::Notify(UINT code, LPARAM value) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_PARENTNOTIFY, code, value);
}

void CDvProgressDlg::SetProgress(int done, int total) {
    Notify(kNotifyProgress, LPARAM(uint32_t(total) << 16 | (uint32_t(done) & 0xFFFF)));
    m_done = done;
    m_total = total;
    if (!GetSafeHwnd())
        return;
    for (int id : {kBar, kPercent}) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(GetSafeHwnd(), id), &r);
        ScreenToClient(&r);
        InvalidateRect(&r, FALSE);
    }
    UpdateWindow();
}

void CDvProgressDlg::SetMessage(UINT stringId) {
    Notify(kNotifyMessage, LPARAM(stringId));
    std::string text;
    LoadString(stringId, text);
    if (GetSafeHwnd())
        SetDlgItemText(kMessage, text.c_str());
}

void CDvProgressDlg::ShowPercent(BOOL on) {
    m_showPercent = on ? 1 : 0;
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), kPercent), on ? SW_SHOW : SW_HIDE);
    Invalidate();
}

void CDvProgressDlg::OnPaint() {
    CPaintDC dc(this);
    if (m_total == 0 || !m_showPercent)
        return;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d%c", m_done, '%');
    SetDlgItemText(kPercent, percent);
    RECT bar{};
    ::GetWindowRect(::GetDlgItem(GetSafeHwnd(), kBar), &bar);
    ScreenToClient(&bar);
    const COLORREF colour = m_colorMode == 2   ? RGB(0, 128, 0)
                            : m_colorMode == 3 ? RGB(255, 0, 0)
                                               : RGB(0, 0, 255);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &bar, black);
    DeleteObject(black);
    RECT inner = bar;
    ::InflateRect(&inner, -1, -1);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &inner, white);
    DeleteObject(white);
    if (m_done > 0) {
        RECT filled = inner;
        const int done = m_done > m_total ? m_total : m_done;
        filled.right = inner.left + done * (inner.right - inner.left) / m_total;
        HBRUSH fill = CreateSolidBrush(colour);
        FillRect(dc, &filled, fill);
        DeleteObject(fill);
    }
}

void CDvProgressDlg::Show(HWND owner) {
    if (!GetSafeHwnd() && !Create(owner ? CWnd::FromHandle(owner) : nullptr))
        return;
    SetProgress(0, 100);
    ShowWindow(SW_SHOW);
    UpdateWindow();
}

void CDvProgressDlg::Hide() {
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

bool CDvProgressDlg::IsShown() {
    return GetSafeHwnd() && IsWindowVisible();
}

HWND CDvProgressDlg::CancelWindow() {
    return GetSafeHwnd() ? ::GetDlgItem(GetSafeHwnd(), kCancel) : nullptr;
}
