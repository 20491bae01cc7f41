#include "platform/ui/classlib/BitmapButton.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
    return LoadBitmaps(AfxGetResourceHandle(), normal, selected, focus, disabled);
}

BOOL CBitmapButton::LoadBitmaps(HINSTANCE module, UINT normal, UINT selected, UINT focus, UINT disabled) {
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(module, normal))
        return FALSE;
    BOOL all = TRUE;
    if (selected && !m_bitmapSel.LoadBitmap(module, selected))
        all = FALSE;
    if (focus && !m_bitmapFocus.LoadBitmap(module, focus))
        all = FALSE;
    if (disabled && !m_bitmapDisabled.LoadBitmap(module, disabled))
        all = FALSE;
    return all;
}

void CBitmapButton::SizeToContent() {
    SIZE s = m_bitmap.GetSize();
    if (s.cx > 0 && s.cy > 0)
        SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::CopyBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
    const CBitmap* use = &m_bitmap;
    if ((item->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        use = &m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        use = &m_bitmapFocus;
    else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        use = &m_bitmapDisabled;
    if (!use->GetSafeHandle())
        return;
    SIZE s = use->GetSize();
    CopyBitmap(item->hDC, *use, item->rcItem.left, item->rcItem.top, s.cx, s.cy);
}

BOOL CBitmapButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(uintptr_t(lParam)));
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
}
