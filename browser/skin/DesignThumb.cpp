#include "browser/skin/DesignThumb.h"

#include "browser/skin/DesignScrollBar.h"
#include "platform/gfx/Rects.h"

BEGIN_MESSAGE_MAP(CDesignThumb, CDesignButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDesignThumb::OnLButtonDown(UINT flags, CPoint point) {
    m_press = point;
    CDesignButton::OnLButtonDown(flags, point);
    SetCapture();
}

void CDesignThumb::OnLButtonUp(UINT flags, CPoint point) {
    const bool dragging = ::GetCapture() == m_hWnd;
    CDesignButton::OnLButtonUp(flags, point);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (dragging && m_bar)
        m_bar->SendMessage(CDesignScrollBar::kThumbReleased, WPARAM(flags), MAKELPARAM(point.x, point.y));
}

void CDesignThumb::OnMouseMove(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) && ::GetCapture() == m_hWnd) {
        RECT near;
        GetClientRect(&near);
        ::InflateRect(&near, kDragSlack, kDragSlack);
        if (::PtInRect(&near, point)) {
            if (m_bar)
                m_bar->SendMessage(CDesignScrollBar::kThumbDragged, WPARAM(flags), MAKELPARAM(point.x, point.y));
        } else {
            ::ReleaseCapture(); // dragged too far away: the drag ends where it stood
        }
    }
    if (m_hoverHighlight)
        CDesignButton::OnMouseMove(flags, point);
    else
        CBitmapButton::OnMouseMove(flags, point);
}
