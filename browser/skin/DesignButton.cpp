#include "browser/skin/DesignButton.h"

#include "platform/gfx/Rects.h"

BEGIN_MESSAGE_MAP(CDesignButton, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CDesignButton::LoadBitmaps(HINSTANCE module, const UINT ids[4]) {
    return CBitmapButton::LoadBitmaps(module, ids[0], ids[1], ids[2], ids[3]);
}

void CDesignButton::TrackHover() {
    if (m_hoverTimer)
        return;
    m_hoverTimer = int(SetTimer(kHoverTimer, kHoverPeriodMs));
    if (m_hoverTimer)
        SendMessage(WM_SETFOCUS);
}

void CDesignButton::OnMouseMove(UINT flags, CPoint point) {
    TrackHover();
    CBitmapButton::OnMouseMove(flags, point);
}

void CDesignButton::OnTimer(UINT_PTR id) {
    if (id == kHoverTimer) {
        RECT r;
        GetClientRect(&r);
        ClientToScreen(&r);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (!::PtInRect(&r, cursor) || ::WindowFromPoint(cursor) != m_hWnd) {
            m_hoverTimer = 0;
            KillTimer(kHoverTimer);
            SendMessage(WM_KILLFOCUS);
        }
    }
    CBitmapButton::OnTimer(id);
}
