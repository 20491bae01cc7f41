#include "browser/views/ThumbView.h"

#include "platform/gfx/Gdi.h"

IMPLEMENT_DYNCREATE(CThumbView, CView)

BEGIN_MESSAGE_MAP(CThumbView, CView)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CThumbView::OnDraw(HDC dc) {
    RECT r{};
    GetClientRect(&r);
    HBRUSH back = CreateSolidBrush(RGB(0x47, 0x47, 0x47));
    FillRect(dc, &r, back);
    DeleteObject(back);
}

BOOL CThumbView::OnEraseBkgnd(HDC) {
    return TRUE; // OnDraw covers the whole view
}
