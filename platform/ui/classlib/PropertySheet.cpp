#include "platform/ui/classlib/PropertySheet.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>

namespace {

constexpr int kMargin = 7;
constexpr int kButtonW = 80;
constexpr int kButtonH = 24;

} // namespace

CPropertyPage::CPropertyPage(UINT templateId, const char* caption) : CDialog(templateId, nullptr) {
    if (caption)
        m_strCaption = caption;
}

CPropertyPage::CPropertyPage(const DialogTemplate* t, const char* caption) : CDialog(t, nullptr) {
    if (caption)
        m_strCaption = caption;
}

void CPropertyPage::SetModified(BOOL changed) {
    if (m_pSheet && m_pSheet->m_hWnd)
        if (HWND apply = ::GetDlgItem(m_pSheet->m_hWnd, ID_APPLY_NOW))
            ::EnableWindow(apply, changed);
}

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if ((id == IDOK || id == IDCANCEL) && HIWORD(wParam) == BN_CLICKED && m_pSheet && m_pSheet->m_hWnd) {
        m_pSheet->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : CDialog(&m_frame, parent), m_caption(caption ? caption : ""), m_nActive(int(selectPage)) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page)
        return;
    page->m_pSheet = this;
    m_pages.push_back(page);
    m_created.push_back(false);
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty())
        return -1;
    m_frame = DialogTemplate{};
    m_frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    m_frame.caption = m_caption;
    m_frame.cx = 50;
    m_frame.cy = 30;
    m_nActive = std::clamp(m_nActive, 0, int(m_pages.size()) - 1);
    INT_PTR r = CDialog::DoModal();
    std::fill(m_created.begin(), m_created.end(), false);
    return r;
}

RECT CPropertySheet::TabRect(int index) const {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, look::UiFont());
    int x = kMargin;
    RECT r{};
    for (int i = 0; i <= index && i < int(m_pages.size()); ++i) {
        const CPropertyPage* p = m_pages[size_t(i)];
        const DialogTemplate* t = p->ResolveTemplate();
        std::string text = !p->m_strCaption.empty() ? p->m_strCaption : (t ? t->caption : std::string());
        SIZE ext{};
        GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &ext);
        int w = ext.cx + 16;
        r = RECT{x, kMargin, x + w, kMargin + m_tabHeight};
        x += w;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return r;
}

BOOL CPropertySheet::OnInitDialog() {
    m_tabHeight = look::LineHeight(look::UiFont()) + 8;
    // The page area fits the largest page.
    int w = 0, h = 0;
    for (CPropertyPage* p : m_pages) {
        const DialogTemplate* t = p->ResolveTemplate();
        if (!t)
            continue;
        RECT r{0, 0, t->cx, t->cy};
        MapDialogRect(&r);
        w = std::max<int>(w, r.right);
        h = std::max<int>(h, r.bottom);
    }
    m_pageRect = RECT{kMargin + 2, kMargin + m_tabHeight + 2, kMargin + 2 + w, kMargin + m_tabHeight + 2 + h};
    int clientW = std::max<int>(m_pageRect.right + kMargin + 2, 3 * kButtonW + 4 * kMargin);
    int buttonsY = m_pageRect.bottom + 2 + kMargin;
    int clientH = buttonsY + kButtonH + kMargin;
    const std::pair<int, const char*> buttons[] = {
        {IDOK, "OK"}, {IDCANCEL, "キャンセル"}, {ID_APPLY_NOW, "適用(&A)"}};
    int x = clientW - 3 * (kButtonW + kMargin);
    for (auto [id, text] : buttons) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                      (id == ID_APPLY_NOW ? WS_DISABLED : 0);
        HWND b = ::CreateWindowEx(0, WC_BUTTON, text, style, x, buttonsY, kButtonW, kButtonH, m_hWnd,
                                  reinterpret_cast<HMENU>(uintptr_t(id)), nullptr, nullptr);
        ::SendMessage(b, WM_SETFONT, WPARAM(reinterpret_cast<uintptr_t>(look::UiFont())), FALSE);
        x += kButtonW + kMargin;
    }
    RECT wr, cr;
    ::GetWindowRect(m_hWnd, &wr);
    ::GetClientRect(m_hWnd, &cr);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, clientW + (wr.right - wr.left) - cr.right,
                   clientH + (wr.bottom - wr.top) - cr.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(m_pParentWnd);
    ShowPage(m_nActive);
    return FALSE;
}

bool CPropertySheet::ShowPage(int index) {
    CPropertyPage* p = GetPage(index);
    if (!p)
        return false;
    if (!m_created[size_t(index)]) {
        const DialogTemplate* t = p->ResolveTemplate();
        if (!t)
            return false;
        DialogTemplate child = *t;
        child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD;
        child.x = int16_t(0);
        child.y = int16_t(0);
        p->m_pTemplate = t;
        if (!p->CreateFromTemplate(child, m_hWnd, true))
            return false;
        ::SetWindowPos(p->m_hWnd, nullptr, m_pageRect.left, m_pageRect.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_created[size_t(index)] = true;
    }
    m_nActive = index;
    p->OnSetActive();
    ::ShowWindow(p->m_hWnd, SW_SHOW);
    if (HWND f = GetNextDlgTabItem(p->m_hWnd, nullptr, FALSE))
        ::SetFocus(f);
    Invalidate();
    return true;
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index))
        return FALSE;
    if (!m_hWnd) {
        m_nActive = index;
        return TRUE;
    }
    if (index == m_nActive)
        return TRUE;
    CPropertyPage* cur = GetActivePage();
    if (cur && m_created[size_t(m_nActive)]) {
        if (!cur->OnKillActive())
            return FALSE;
        ::ShowWindow(cur->m_hWnd, SW_HIDE);
    }
    return ShowPage(index) ? TRUE : FALSE;
}

void CPropertySheet::Apply() {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_created[i] && !m_pages[i]->OnApply())
            return;
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW))
        ::EnableWindow(apply, FALSE);
}

void CPropertySheet::OnOK() {
    CPropertyPage* cur = GetActivePage();
    if (cur && !cur->OnKillActive())
        return;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_created[i] && !m_pages[i]->OnApply())
            return;
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_created[i])
            m_pages[i]->OnCancel();
    EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == ID_APPLY_NOW && HIWORD(wParam) == BN_CLICKED) {
        CPropertyPage* cur = GetActivePage();
        if (!cur || cur->OnKillActive())
            Apply();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        RECT c;
        ::GetClientRect(m_hWnd, &c);
        look::Fill(dc, c, GetSysColor(COLOR_BTNFACE));
        RECT body{m_pageRect.left - 2, m_pageRect.top - 2, m_pageRect.right + 2, m_pageRect.bottom + 2};
        look::RaisedEdge(dc, body);
        for (int i = 0; i < int(m_pages.size()); ++i) {
            RECT t = TabRect(i);
            bool active = i == m_nActive;
            if (!active)
                t.top += 2;
            else
                InflateRect(&t, 2, 0);
            RECT tab{t.left, t.top, t.right, t.bottom + (active ? 2 : 0)};
            look::Fill(dc, tab, GetSysColor(COLOR_BTNFACE));
            look::Fill(dc, RECT{tab.left, tab.top, tab.right - 1, tab.top + 1},
                       GetSysColor(COLOR_3DHIGHLIGHT));
            look::Fill(dc, RECT{tab.left, tab.top, tab.left + 1, tab.bottom}, GetSysColor(COLOR_3DHIGHLIGHT));
            look::Fill(dc, RECT{tab.right - 1, tab.top, tab.right, tab.bottom},
                       GetSysColor(COLOR_3DDKSHADOW));
            const CPropertyPage* p = m_pages[size_t(i)];
            const DialogTemplate* tt = p->ResolveTemplate();
            std::string text =
                !p->m_strCaption.empty() ? p->m_strCaption : (tt ? tt->caption : std::string());
            look::Text(dc, text.c_str(), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                       GetSysColor(COLOR_BTNTEXT));
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        for (int i = 0; i < int(m_pages.size()); ++i) {
            RECT t = TabRect(i);
            if (p.x >= t.left && p.x < t.right && p.y >= t.top && p.y < t.bottom) {
                SetActivePage(i);
                break;
            }
        }
        return 0;
    }
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
