#include "browser/shell/BarPlaceholder.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/PaintDC.h"

BEGIN_MESSAGE_MAP(CBarPlaceholder, CControlBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSize CBarPlaceholder::CalcFixedLayout(BOOL, BOOL horizontal) {
    if (horizontal)
        return CSize(m_width ? m_width : 32767, m_height);
    return CSize(m_width, m_height ? m_height : 32767);
}

void CBarPlaceholder::OnPaint() {
    CPaintDC dc(this);
    RECT r{};
    GetClientRect(&r);
    HBRUSH face = CreateSolidBrush(RGB(0xE8, 0xEA, 0xEE));
    FillRect(dc, &r, face);
    DeleteObject(face);
}

BOOL CBarPlaceholder::OnEraseBkgnd(HDC) {
    return TRUE;
}
