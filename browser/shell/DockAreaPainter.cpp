#include "browser/shell/DockAreaPainter.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/FrameWnd.h"

#include <algorithm>

void CDockAreaPainter::PaintFree(CControlBar& bar) {
    CFrameWnd* frame = bar.GetDockingFrame();
    const UINT side = bar.m_nDockBarID;
    if (!frame || !side || !frame->GetSafeHwnd())
        return;
    CRect client;
    frame->GetClientRect(&client);
    // The side's band: from the frame's edge to the far edge of its bars.
    CRect band = client;
    bool any = false;
    for (CControlBar* other : frame->GetControlBars()) {
        if (other->m_nDockBarID != side || !other->GetSafeHwnd() || !other->IsWindowVisible())
            continue;
        CRect r;
        other->GetWindowRect(&r);
        frame->ScreenToClient(&r);
        if (!any) {
            band = r;
            any = true;
        } else {
            band.UnionRect(band, r);
        }
    }
    if (!any)
        return;
    switch (side) {
    case AFX_IDW_DOCKBAR_TOP:
    case AFX_IDW_DOCKBAR_BOTTOM:
        band.left = client.left;
        band.right = client.right;
        band.bottom += 2;
        break;
    default:
        band.top = client.top;
        band.bottom = client.bottom;
        band.right += 2;
        break;
    }
    HDC dc = ::GetDC(frame->GetSafeHwnd());
    if (!dc)
        return;
    auto exclude = [&](HWND w) {
        CRect r;
        ::GetWindowRect(w, &r);
        frame->ScreenToClient(&r);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    };
    if (HWND view = ::GetDlgItem(frame->GetSafeHwnd(), int(AFX_IDW_PANE_FIRST));
        view && ::IsWindowVisible(view))
        exclude(view);
    for (CControlBar* other : frame->GetControlBars())
        if (other->m_nDockBarID && other->GetSafeHwnd() && other->IsWindowVisible())
            exclude(other->GetSafeHwnd());
    FillRect(dc, &band, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ::ReleaseDC(frame->GetSafeHwnd(), dc);
}
