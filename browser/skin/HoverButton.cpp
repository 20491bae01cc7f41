#include "browser/skin/HoverButton.h"

#include "browser/skin/PictureModule.h"

#include "platform/gfx/Rects.h"
#include "platform/ui/classlib/FrameWnd.h"

BEGIN_MESSAGE_MAP(CHoverButton, CBitmapButton)
ON_WM_SETCURSOR()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CHoverButton::LoadBitmaps(UINT normal, UINT pressed, UINT focused, UINT disabled) {
    return CBitmapButton::LoadBitmaps(GetPictureModule(), normal, pressed, focused, disabled);
}

BOOL CHoverButton::ReplaceBitmap(UINT id) {
    CBitmap replacement;
    if (!replacement.LoadBitmap(GetPictureModule(), id))
        return FALSE;
    m_bitmap.DeleteObject();
    m_bitmap.Attach(replacement.Detach());
    Invalidate(TRUE);
    UpdateWindow();
    return TRUE;
}

bool CHoverButton::StartHoverTimer() {
    if (m_hoverTimer)
        return false;
    m_hoverTimer = int(SetTimer(kHoverTimer, kHoverPeriodMs));
    return m_hoverTimer != 0;
}

void CHoverButton::EndHover() {
    m_hoverTimer = 0;
    SendMessage(WM_KILLFOCUS);
    KillTimer(kHoverTimer);
}

BOOL CHoverButton::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (StartHoverTimer()) {
        CFrameWnd* frame = GetParentFrame();
        if (frame && ::GetActiveWindow() == frame->GetSafeHwnd())
            SendMessage(WM_SETFOCUS);
    }
    return CBitmapButton::OnSetCursor(wnd, hitTest, message);
}

void CHoverButton::OnTimer(UINT_PTR id) {
    if (id == kHoverTimer) {
        RECT r;
        GetClientRect(&r);
        ClientToScreen(&r);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (!::PtInRect(&r, cursor) || ::WindowFromPoint(cursor) != m_hWnd)
            EndHover();
    }
    CBitmapButton::OnTimer(id);
}

void CHoverButton::OnMouseMove(UINT flags, CPoint point) {
    RECT r;
    GetClientRect(&r);
    if (!::PtInRect(&r, point)) {
        ::ReleaseCapture();
        SendMessage(WM_KILLFOCUS);
    } else if (m_enterOnMouseMove && (GetState() & 0x000F) == 0) {
        SendMessage(WM_SETFOCUS);
    }
    CBitmapButton::OnMouseMove(flags, point);
}
