#include "browser/skin/DesignListBox.h"

#include "browser/skin/DesignComboBox.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Rects.h"

BEGIN_MESSAGE_MAP(CDesignListBox, CListBox)
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_REFLECT_BASE + WM_CTLCOLORLISTBOX, OnReflectedColor)
END_MESSAGE_MAP()

CDesignListBox::~CDesignListBox() {
    if (m_backBrush)
        DeleteObject(m_backBrush);
}

LRESULT CDesignListBox::OnReflectedColor(WPARAM dc, LPARAM) {
    HDC hdc = reinterpret_cast<HDC>(uintptr_t(dc));
    SetTextColor(hdc, m_textColor);
    SetBkColor(hdc, m_backColor);
    if (!m_backBrush)
        m_backBrush = CreateSolidBrush(m_backColor);
    return LRESULT(uintptr_t(m_backBrush));
}

void CDesignListBox::ShowDropDown(CDesignComboBox* box, int x, int y) {
    m_box = box;
    HWND popup = Popup();
    RECT r{};
    GetClientRect(&r);
    const int width = r.right - r.left;
    const int height = GetItemHeight(0) * GetCount();
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetWindowPos(popup, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The pointer starts over the item that is chosen now.
    const int selected = GetCurSel();
    m_hot = int16_t(selected);
    m_final = POINT{x, y};
    m_offset = 0;
    m_rolling = true;
    SetTimer(kRollTimer, kRollPeriodMs);
}

void CDesignListBox::OnTimer(UINT_PTR id) {
    if (id != kRollTimer) {
        CListBox::OnTimer(id);
        return;
    }
    HWND popup = Popup();
    RECT r{};
    ::GetWindowRect(popup, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (m_offset == 0) {
        ::SetWindowRgn(popup, CreateRectRgn(0, 0, 0, 0), FALSE);
        ::SetWindowPos(popup, HWND_TOP, m_final.x, m_final.y - height, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (m_offset < height) {
        // The part shown grows downwards from the box's lower edge: the popup's last
        // `offset` rows, standing just below the box.
        ::SetWindowPos(popup, nullptr, m_final.x, m_final.y + m_offset - height, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowRgn(popup, CreateRectRgn(0, height - m_offset, width, height), TRUE);
        m_offset += kRollStep;
        return;
    }
    KillTimer(kRollTimer);
    m_rolling = false;
    ::SetWindowRgn(popup, nullptr, TRUE);
    ::SetWindowPos(popup, nullptr, m_final.x, m_final.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetCapture();
}

void CDesignListBox::OnMouseMove(UINT flags, CPoint point) {
    if (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))
        return;
    RECT client{};
    GetClientRect(&client);
    if (!::PtInRect(&client, point))
        return;
    BOOL outside = FALSE;
    const int item = int(ItemFromPoint(point, outside));
    if (!outside && item >= 0 && item < GetCount() && item != GetCurSel()) {
        m_hot = int16_t(item);
        SetCurSel(item);
    }
}

void CDesignListBox::Close() {
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    KillTimer(kRollTimer);
    m_rolling = false;
    ::SetWindowRgn(Popup(), nullptr, FALSE);
    ::ShowWindow(Popup(), SW_HIDE);
}

void CDesignListBox::OnLButtonUp(UINT, CPoint) {
    // Only an open list chooses: the release of a press that closed it says nothing.
    if (m_rolling || !::IsWindowVisible(Popup()))
        return;
    Close();
    if (m_box)
        m_box->SendMessage(CDesignComboBox::kItemChosen, WPARAM(intptr_t(m_hot)), 1);
}

void CDesignListBox::OnLButtonDown(UINT, CPoint point) {
    POINT screen = point;
    ClientToScreen(&screen);
    RECT popup{};
    ::GetWindowRect(Popup(), &popup);
    if (!::PtInRect(&popup, screen))
        Close();
}
