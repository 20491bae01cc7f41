#include "browser/skin/StateIconButton.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/PaintDC.h"

BEGIN_MESSAGE_MAP(CStateIconButton, CHoverButton)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CStateIconButton::~CStateIconButton() {
    if (m_icon)
        DestroyIcon(m_icon);
}

void CStateIconButton::SetIcon(HICON icon) {
    if (m_icon && m_icon != icon)
        DestroyIcon(m_icon);
    m_icon = icon;
    RepaintNow();
}

void CStateIconButton::RepaintNow() {
    if (!GetSafeHwnd())
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void CStateIconButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item->CtlType != ODT_BUTTON)
        return;
    UINT mask = kStateDisabled;
    if (item->itemAction & ODA_SELECT)
        mask = kStatePressed;
    else if (item->itemAction & ODA_FOCUS)
        mask = kStateFocused;
    m_drawnState = int(item->itemState & mask);
    RepaintNow();
}

void CStateIconButton::OnPaint() {
    CPaintDC dc(this);
    const CBitmap* use = &m_bitmap;
    switch (m_drawnState) {
    case kStatePressed:
        use = &m_bitmapSel;
        break;
    case kStateDisabled:
        use = &m_bitmapDisabled;
        break;
    case kStateFocused:
        use = &m_bitmapFocus;
        break;
    }
    if (!use->GetSafeHandle())
        use = &m_bitmap;
    if (use->GetSafeHandle()) {
        SIZE s = use->GetSize();
        CopyBitmap(dc, *use, 0, 0, s.cx, s.cy);
    }
    if (m_icon)
        DrawIconEx(dc, 10, 10, m_icon, 32, 32, 0, nullptr, DI_NORMAL);
}

void CStateIconButton::OnMouseMove(UINT flags, CPoint point) {
    if (m_drawnState == kStateNormal) {
        m_drawnState = kStateFocused;
        RepaintNow();
    }
    CHoverButton::OnMouseMove(flags, point);
}
