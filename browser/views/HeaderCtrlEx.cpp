#include "browser/views/HeaderCtrlEx.h"

#include "platform/gfx/Gdi.h"

CHeaderCtrlEx::~CHeaderCtrlEx() {
    if (m_hWnd)
        DestroyWindow();
    if (m_font)
        DeleteObject(m_font);
}

BOOL CHeaderCtrlEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CHeaderCtrl::Create(style, rect, parent, id))
        return FALSE;
    // 10 points at the screen's 96 pixels per inch.
    m_font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    SetFont(m_font, FALSE);
    return TRUE;
}

void CHeaderCtrlEx::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item || !item->hDC)
        return;
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    char text[260] = {};
    HDITEM hd;
    hd.mask = HDI_TEXT;
    hd.pszText = text;
    hd.cchTextMax = int(sizeof text);
    GetItem(int(item->itemID), &hd);
    const int inset = (item->itemState & ODS_SELECTED) ? 3 : 1;
    RECT t{r.left + inset, r.top + inset, r.right, r.bottom};
    HGDIOBJ oldFont = m_font ? SelectObject(dc, m_font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, text, -1, &t, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont)
        SelectObject(dc, oldFont);
}

BOOL CHeaderCtrlEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(uintptr_t(lParam)));
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    return CHeaderCtrl::OnChildNotify(message, wParam, lParam, pResult);
}
