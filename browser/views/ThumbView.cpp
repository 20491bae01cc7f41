#include "browser/views/ThumbView.h"

#include "platform/gfx/Gdi.h"

IMPLEMENT_DYNCREATE(CThumbView, CView)

BEGIN_MESSAGE_MAP(CThumbView, CView)
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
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
