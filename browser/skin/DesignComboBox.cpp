#include "browser/skin/DesignComboBox.h"

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Rects.h"
#include "platform/ui/classlib/PaintDC.h"

BEGIN_MESSAGE_MAP(CDesignComboBox, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(kItemChosen, OnItemChosen)
END_MESSAGE_MAP()

CDesignComboBox::~CDesignComboBox() {
    DestroyPopup();
    if (m_font)
        DeleteObject(m_font);
}

void CDesignComboBox::DestroyPopup() {
    if (m_list && ::IsWindow(m_list->GetSafeHwnd()))
        m_list->DestroyWindow();
    m_list.reset();
    if (m_popup && ::IsWindow(m_popup->GetSafeHwnd()))
        m_popup->DestroyWindow();
    m_popup.reset();
}

BOOL CDesignComboBox::Create(const char* text, DWORD style, const RECT& rect, CWnd* owner, UINT id) {
    if (!owner)
        return FALSE;
    m_owner = owner;
    m_text = text ? text : "";
    if (!CWnd::Create(nullptr, m_text.c_str(), style | WS_CHILD, rect, owner, id))
        return FALSE;
    if (!m_font)
        m_font = CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    // A box whose popup or list cannot be made is taken down again, and the caller
    // is told so: nothing is left half made.
    if (!m_popup) {
        POINT tl{rect.left, rect.bottom}, br{rect.right, rect.bottom + kListHeight};
        owner->ClientToScreen(&tl);
        owner->ClientToScreen(&br);
        auto popup = std::make_unique<CWnd>();
        HWND top = ::GetAncestor(owner->GetSafeHwnd(), GA_ROOT);
        if (!popup->CreateEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER, tl.x, tl.y, br.x - tl.x, br.y - tl.y, top,
                             nullptr)) {
            DestroyWindow();
            return FALSE;
        }
        m_popup = std::move(popup);
    }
    if (!m_list) {
        auto list = std::make_unique<CDesignListBox>();
        if (!list->Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, kListHeight), m_popup.get(),
                          kListId)) {
            DestroyPopup();
            DestroyWindow();
            return FALSE;
        }
        list->m_box = this;
        list->ShowWindow(SW_SHOW);
        m_list = std::move(list);
    }
    return TRUE;
}

BOOL CDesignComboBox::SetBitmaps(HINSTANCE module, UINT face, UINT buttonNormal, UINT buttonPressed,
                                 UINT buttonHover, UINT fourth) {
    if (!m_face.LoadBitmap(module, face) || !m_button[kNormal].LoadBitmap(module, buttonNormal))
        return FALSE;
    m_button[kPressed].LoadBitmap(module, buttonPressed);
    m_button[kHover].LoadBitmap(module, buttonHover);
    m_button[3].LoadBitmap(module, fourth);
    const SIZE faceSize = m_face.GetSize(), buttonSize = m_button[kNormal].GetSize();
    const int width = faceSize.cx + buttonSize.cx;
    SetWindowPos(nullptr, 0, 0, width, faceSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_popup)
        m_popup->SetWindowPos(nullptr, 0, 0, width, kListHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_list)
        m_list->SetWindowPos(nullptr, 0, 0, width, kListHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_textRect = RECT{1, 1, faceSize.cx, faceSize.cy};
    m_buttonRect = RECT{faceSize.cx, 0, faceSize.cx + buttonSize.cx, buttonSize.cy};
    m_state = kNormal;
    Invalidate(TRUE);
    return TRUE;
}

void CDesignComboBox::SetSelection(int index) {
    if (!m_list || index < 0 || index >= m_list->GetCount())
        return;
    m_selected = index;
    m_list->SetCurSel(index);
    m_text = m_list->GetText(index);
    InvalidateRect(&m_textRect, TRUE);
}

void CDesignComboBox::SetButtonState(int state) {
    m_state = state;
    InvalidateRect(&m_buttonRect, FALSE);
}

void CDesignComboBox::OnPaint() {
    CPaintDC dc(this);
    HDC memory = CreateCompatibleDC(dc);
    auto blit = [&](const CBitmap& bitmap, int x, int y) {
        if (!bitmap.GetSafeHandle())
            return;
        SIZE s = bitmap.GetSize();
        HGDIOBJ old = SelectObject(memory, bitmap.GetSafeHandle());
        BitBlt(dc, x, y, s.cx, s.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    };
    blit(m_face, 0, 0);
    const CBitmap& button = m_button[m_state].GetSafeHandle() ? m_button[m_state] : m_button[kNormal];
    blit(button, m_buttonRect.left, m_buttonRect.top);
    DeleteDC(memory);
    HFONT font = m_owner ? reinterpret_cast<HFONT>(uintptr_t(m_owner->SendMessage(WM_GETFONT))) : nullptr;
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text = m_textRect;
    DrawText(dc, m_text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (oldFont)
        SelectObject(dc, oldFont);
}

BOOL CDesignComboBox::OnEraseBkgnd(HDC) {
    return TRUE;
}

void CDesignComboBox::OnMouseMove(UINT flags, CPoint point) {
    if (::PtInRect(&m_buttonRect, point) && m_state != kHover && !m_hoverTimer) {
        m_hoverTimer = int(SetTimer(kHoverTimer, kHoverPeriodMs));
        if (m_hoverTimer)
            SetButtonState(kHover);
    }
    CWnd::OnMouseMove(flags, point);
}

void CDesignComboBox::OnTimer(UINT_PTR id) {
    if (id == kHoverTimer) {
        RECT button = m_buttonRect;
        ClientToScreen(&button);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (!::PtInRect(&button, cursor) || ::WindowFromPoint(cursor) != m_hWnd) {
            KillTimer(kHoverTimer);
            m_hoverTimer = 0;
            SetButtonState(kNormal);
        }
        return;
    }
    CWnd::OnTimer(id);
}

void CDesignComboBox::OnLButtonDown(UINT flags, CPoint point) {
    if (::PtInRect(&m_buttonRect, point)) {
        SetButtonState(kPressed);
        UpdateWindow();
        if (m_list) {
            RECT box{};
            GetWindowRect(&box);
            m_list->ShowDropDown(this, box.left, box.bottom);
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void CDesignComboBox::OnLButtonUp(UINT flags, CPoint point) {
    if (::PtInRect(&m_buttonRect, point))
        SetButtonState(kHover);
    CWnd::OnLButtonUp(flags, point);
}

LRESULT CDesignComboBox::OnItemChosen(WPARAM index, LPARAM) {
    const int chosen = int(intptr_t(index));
    if (!m_list || chosen < 0 || chosen >= m_list->GetCount())
        return 0;
    m_text = m_list->GetText(chosen);
    m_selected = chosen;
    InvalidateRect(&m_textRect, TRUE);
    if (m_owner) {
        m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), LPARAM(uintptr_t(m_hWnd)));
        m_owner->SetFocus();
    }
    return 0;
}

void CDesignComboBox::OnDestroy() {
    if (m_hoverTimer) {
        KillTimer(kHoverTimer);
        m_hoverTimer = 0;
    }
    DestroyPopup();
    CWnd::OnDestroy();
}
