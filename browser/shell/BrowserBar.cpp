#include "browser/shell/BrowserBar.h"

#include "browser/shell/MainFrame.h"
#include "browser/skin/HoverButton.h"
#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/controls/Controls.h"

BEGIN_MESSAGE_MAP(CBrowserBar, CControlBar)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CBrowserBar::~CBrowserBar() {
    if (m_toolTip && ::IsWindow(m_toolTip))
        ::DestroyWindow(m_toolTip);
}

BOOL CBrowserBar::Create(CWnd* parent, DWORD style, UINT id) {
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBarStyle(style & CBRS_ALL);
    const DWORD windowStyle = (style & 0xFFBF0000u) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!CreateEx(0, cls, nullptr, windowStyle, RECT{0, 0, 0, 0}, parent, id))
        return FALSE;
    if (parent && parent->IsFrameWnd()) {
        // As every control bar: a bar that names a side takes its place there until the
        // frame docks it elsewhere.
        auto* frame = static_cast<CFrameWnd*>(parent);
        m_pDockSite = frame;
        const UINT side = (style & CBRS_ALIGN_TOP)      ? AFX_IDW_DOCKBAR_TOP
                          : (style & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                          : (style & CBRS_ALIGN_LEFT)   ? AFX_IDW_DOCKBAR_LEFT
                          : (style & CBRS_ALIGN_RIGHT)  ? AFX_IDW_DOCKBAR_RIGHT
                                                        : 0;
        frame->DockControlBar(this, side, nullptr);
    }
    if (!CreateContents()) {
        DestroyWindow();
        return FALSE;
    }
    m_created = TRUE;
    return TRUE;
}

CSize CBrowserBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    if (stretch)
        return horizontal ? CSize(32767, m_height) : CSize(m_width, 32767);
    if (m_fullRow) {
        RECT client{0, 0, 0, 0};
        if (m_pDockSite && m_pDockSite->GetSafeHwnd())
            m_pDockSite->GetClientRect(&client);
        return CSize(client.right - client.left + 2, m_height);
    }
    return CSize(m_width, m_height);
}

CSize CBrowserBar::CalcDynamicLayout(int length, DWORD mode) {
    if (mode & (LM_VERTDOCK | LM_HORZDOCK))
        return CControlBar::CalcDynamicLayout(length, mode);
    return CalcFixedLayout(FALSE, FALSE);
}

BOOL CBrowserBar::PreTranslateMessage(MSG* msg) {
    if (m_toolTip)
        return RelayBarToolTip(msg);
    return CControlBar::PreTranslateMessage(msg);
}

BOOL CBrowserBar::RelayBarToolTip(MSG* msg) {
    if (m_toolTip &&
        (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP))
        ::SendMessage(m_toolTip, TTM_RELAYEVENT, 0, LPARAM(reinterpret_cast<uintptr_t>(msg)));
    return CControlBar::PreTranslateMessage(msg);
}

void CBrowserBar::CalcInsideRect(RECT& rect, BOOL) const {
    GetClientRect(&rect);
    rect.left += m_borders.left;
    rect.top += m_borders.top;
    rect.right -= m_borders.right;
    rect.bottom -= m_borders.bottom;
}

void CBrowserBar::CreateToolTip() {
    InitCommonControls();
    m_toolTip = ::CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd,
                                 nullptr, nullptr, nullptr);
    if (m_toolTip)
        ::SendMessage(m_toolTip, TTM_ACTIVATE, 1, 0);
}

void CBrowserBar::AddTool(HWND window, UINT stringId) {
    if (!m_toolTip || !window)
        return;
    std::string text;
    LoadString(AfxGetResourceHandle(), stringId, text);
    TOOLINFO info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = m_hWnd;
    info.uId = UINT_PTR(reinterpret_cast<uintptr_t>(window));
    info.rect = RECT{0, 0, 0, 0};
    info.lpszText = text.data();
    ::SendMessage(m_toolTip, TTM_ADDTOOL, 0, LPARAM(reinterpret_cast<uintptr_t>(&info)));
}

void CBrowserBar::PaintDockedRow() {
    CPaintDC dc(this);
    if (IsFloating())
        return;
    RECT r{};
    GetClientRect(&r);
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top + 2, PATCOPY);
    SelectObject(dc, old);
}

CWnd* CBrowserBar::GetCommandTarget() const {
    if (m_pDockSite && m_pDockSite->GetSafeHwnd())
        return m_pDockSite;
    return GetParentFrame();
}

CMainFrame* CBrowserBar::GetMainFrame() const {
    return dynamic_cast<CMainFrame*>(GetCommandTarget());
}

IThumbListAccess* CBrowserBar::GetThumbList() const {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetThumbList() : nullptr;
}

void CBrowserBar::SendToFrame(UINT command) const {
    if (CWnd* frame = GetCommandTarget())
        frame->SendMessage(WM_COMMAND, command, 0);
}

void CBrowserBar::OnDestroy() {
    if (m_toolTip && ::IsWindow(m_toolTip))
        ::DestroyWindow(m_toolTip);
    m_toolTip = nullptr;
    CControlBar::OnDestroy();
}

BOOL CBrowserBar::CreateBarButton(CHoverButton& button, UINT table, int index, const BarButtonSpec& spec,
                                  RECT& rect) {
    rect = CMainFrame::GetLayoutRect(table, index);
    ::OffsetRect(&rect, 3, 2);
    if (!button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, spec.id))
        return FALSE;
    button.LoadBitmaps(spec.normal, spec.pressed, spec.focused, spec.disabled);
    AddTool(button.GetSafeHwnd(), spec.id);
    return TRUE;
}
