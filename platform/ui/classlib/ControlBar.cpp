#include "platform/ui/classlib/ControlBar.h"

#include "platform/ui/classlib/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, const RECT& rect) {
    static const char* const kClass = "AfxControlBar";
    WNDCLASS wc;
    if (!::GetClassInfo(nullptr, kClass, &wc)) {
        wc = WNDCLASS{};
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(15 + 1)); // the button face colour
        ::RegisterClass(&wc);
    }
    return CreateBar(parent, style, id, rect, kClass);
}

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, const RECT& rect, const char* className) {
    SetBarStyle(style & CBRS_ALL);
    DWORD windowStyle = (style & 0xFFFF0000u & ~CBRS_GRIPPER) | WS_CHILD;
    if (!CreateEx(0, className, nullptr, windowStyle, rect, parent, id))
        return FALSE;
    if (parent && parent->IsFrameWnd()) {
        auto* frame = static_cast<CFrameWnd*>(parent);
        // A bar that names a side takes its place there until it is docked elsewhere.
        UINT side = (style & CBRS_ALIGN_TOP)      ? AFX_IDW_DOCKBAR_TOP
                    : (style & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                    : (style & CBRS_ALIGN_LEFT)   ? AFX_IDW_DOCKBAR_LEFT
                    : (style & CBRS_ALIGN_RIGHT)  ? AFX_IDW_DOCKBAR_RIGHT
                                                  : 0;
        m_pDockSite = frame;
        if (side)
            frame->DockControlBar(this, side, nullptr);
        else
            frame->m_bars.push_back(this);
    }
    return TRUE;
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    CRect r;
    GetWindowRect(&r);
    if (stretch)
        return horizontal ? CSize(32767, r.Height()) : CSize(r.Width(), 32767);
    return r.Size();
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
    return CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, (mode & LM_HORZ) ? TRUE : FALSE);
}

LRESULT CControlBar::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM) {
    if (!IsWindowVisible())
        return 0;
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}

void CControlBar::PostNcDestroy() {
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    if (m_bAutoDelete)
        delete this;
}
