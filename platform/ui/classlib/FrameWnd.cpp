#include "platform/ui/classlib/FrameWnd.h"

#include "platform/resources/Resources.h"
#include "platform/ui/system/Accelerators.h"
#include "platform/ui/classlib/Document.h"
#include "platform/ui/classlib/WinApp.h"

#include <algorithm>
#include <map>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
END_MESSAGE_MAP()

BOOL CWnd::IsFrameWnd() const {
    return IsKindOf(RUNTIME_CLASS(CFrameWnd));
}

CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd)
        return nullptr;
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->IsFrameWnd())
            return static_cast<CFrameWnd*>(w);
        if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* frame =
        IsFrameWnd() ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this)) : GetParentFrame();
    while (frame) {
        CFrameWnd* up = frame->GetParentFrame();
        if (!up)
            break;
        frame = up;
    }
    return frame;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        static const char* const kClass = "AfxFrameOrView";
        WNDCLASS wc;
        if (!::GetClassInfo(nullptr, kClass, &wc)) {
            wc = WNDCLASS{};
            wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
            wc.lpszClassName = kClass;
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(5 + 1));
            ::RegisterClass(&wc);
        }
        cs.lpszClass = kClass;
    }
    // The frame's children are laid out side by side; it never paints under them.
    cs.style |= WS_CLIPCHILDREN;
    cs.style &= ~LONG(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
    return TRUE;
}

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                       const char*, DWORD exStyle, CCreateContext* context) {
    if (title)
        m_strTitle = title;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, w = CW_USEDEFAULT, h = CW_USEDEFAULT;
    if (rect.left != int(0x80000000)) {
        x = rect.left;
        y = rect.top;
        w = rect.right - rect.left;
        h = rect.bottom - rect.top;
    }
    m_pCreateContext = context;
    BOOL ok = CreateEx(exStyle, className, m_strTitle.c_str(), style, x, y, w, h,
                       parent ? parent->m_hWnd : nullptr, nullptr, context);
    return ok;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    std::string doc;
    if (LoadString(AfxGetResourceHandle(), resourceId, doc))
        m_strTitle = doc.substr(0, doc.find('\n'));
    m_hAccelTable = LoadAccelerators(AfxGetResourceHandle(), resourceId);
    return Create(nullptr, m_strTitle.c_str(), style, RECT{int(0x80000000), int(0x80000000), 0, 0}, parent,
                  nullptr, 0, context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (!OnCreateClient(cs, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    CObject* object = context->m_pNewViewClass->CreateObject();
    if (!object || !object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(object);
    // A view is a child with a sunken edge; it deletes itself when its window goes.
    if (!view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, id,
                        context))
        return nullptr;
    return view;
}

namespace {

bool Horizontal(UINT side) {
    return side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
}

CSize BarSize(CControlBar* bar, bool horizontal) {
    if (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC)
        return bar->CalcDynamicLayout(-1, horizontal ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    return bar->CalcFixedLayout(FALSE, horizontal ? TRUE : FALSE);
}

} // namespace

void CFrameWnd::RecalcLayout(BOOL) {
    if (m_bInRecalcLayout || !m_hWnd)
        return;
    m_bInRecalcLayout = true;
    CRect rest;
    GetClientRect(&rest);
    for (UINT side :
         {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        bool horizontal = Horizontal(side);
        std::map<int, std::vector<CControlBar*>> rows;
        for (CControlBar* bar : m_bars)
            if (bar->m_nDockBarID == side && bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE))
                rows[bar->m_nRow].push_back(bar);
        // Rows stand in docking order from top to bottom and from left to right, as a dock
        // bar lays them out: on the top and left sides the first row is at the edge, on the
        // bottom and right sides the last one is.
        std::vector<std::vector<CControlBar*>*> ordered;
        for (auto& [row, bars] : rows)
            ordered.push_back(&bars);
        if (side == AFX_IDW_DOCKBAR_BOTTOM || side == AFX_IDW_DOCKBAR_RIGHT)
            std::reverse(ordered.begin(), ordered.end());
        for (std::vector<CControlBar*>* rowBars : ordered) {
            std::vector<CControlBar*>& bars = *rowBars;
            // Bars follow in docking order; one with a requested position starts there.
            std::vector<CSize> sizes;
            int thickness = 0;
            for (CControlBar* bar : bars) {
                CSize s = BarSize(bar, horizontal);
                sizes.push_back(s);
                thickness = std::max<int>(thickness, horizontal ? s.cy : s.cx);
            }
            thickness = std::min<int>(thickness, horizontal ? rest.Height() : rest.Width());
            int begin = horizontal ? rest.left : rest.top;
            int end = horizontal ? rest.right : rest.bottom;
            int pos = begin;
            for (size_t i = 0; i < bars.size(); ++i) {
                CControlBar* bar = bars[i];
                CSize s = sizes[i];
                int start = bar->m_nOffset >= 0 ? std::max(pos, bar->m_nOffset) : pos;
                start = std::min(start, end);
                int length = horizontal ? s.cx : s.cy;
                if (length >= 32767 || start + length > end)
                    length = end - start;
                int own = std::min<int>(horizontal ? s.cy : s.cx, thickness);
                CRect r;
                switch (side) {
                case AFX_IDW_DOCKBAR_TOP:
                    r = CRect(start, rest.top, start + length, rest.top + own);
                    break;
                case AFX_IDW_DOCKBAR_BOTTOM:
                    r = CRect(start, rest.bottom - thickness, start + length, rest.bottom - thickness + own);
                    break;
                case AFX_IDW_DOCKBAR_LEFT:
                    r = CRect(rest.left, start, rest.left + own, start + length);
                    break;
                default:
                    r = CRect(rest.right - thickness, start, rest.right - thickness + own, start + length);
                    break;
                }
                ::SetWindowPos(bar->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
                pos = start + length;
            }
            switch (side) {
            case AFX_IDW_DOCKBAR_TOP:
                rest.top += thickness;
                break;
            case AFX_IDW_DOCKBAR_BOTTOM:
                rest.bottom -= thickness;
                break;
            case AFX_IDW_DOCKBAR_LEFT:
                rest.left += thickness;
                break;
            default:
                rest.right -= thickness;
                break;
            }
        }
    }
    if (HWND pane = ::GetDlgItem(m_hWnd, int(AFX_IDW_PANE_FIRST))) {
        if (rest.right < rest.left)
            rest.right = rest.left;
        if (rest.bottom < rest.top)
            rest.bottom = rest.top;
        ::SetWindowPos(pane, nullptr, rest.left, rest.top, rest.Width(), rest.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_bInRecalcLayout = false;
}

void CFrameWnd::EnableDocking(DWORD dockStyle) {
    m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect) {
    if (!bar)
        return;
    if (!dockBarId) {
        DWORD allowed = bar->GetDockStyle() & (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
        if (!allowed)
            allowed = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        dockBarId = (allowed & CBRS_ALIGN_TOP)      ? AFX_IDW_DOCKBAR_TOP
                    : (allowed & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                    : (allowed & CBRS_ALIGN_LEFT)   ? AFX_IDW_DOCKBAR_LEFT
                    : (allowed & CBRS_ALIGN_RIGHT)  ? AFX_IDW_DOCKBAR_RIGHT
                                                    : AFX_IDW_DOCKBAR_TOP;
    }
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
    bar->m_pDockSite = this;
    if (bar->m_hWnd && ::GetParent(bar->m_hWnd) != m_hWnd)
        ::SetParent(bar->m_hWnd, m_hWnd);
    bool horizontal = Horizontal(dockBarId);
    DWORD align = dockBarId == AFX_IDW_DOCKBAR_TOP      ? CBRS_ALIGN_TOP
                  : dockBarId == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_ALIGN_BOTTOM
                  : dockBarId == AFX_IDW_DOCKBAR_LEFT   ? CBRS_ALIGN_LEFT
                                                        : CBRS_ALIGN_RIGHT;
    bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | align);
    int lastRow = -1;
    for (CControlBar* b : m_bars)
        if (b != bar && b->m_nDockBarID == dockBarId)
            lastRow = std::max(lastRow, b->m_nRow);
    bar->m_nDockBarID = dockBarId;
    bar->m_nOffset = -1;
    bar->m_nRow = lastRow + 1;
    if (rect) {
        CRect r(*rect);
        ScreenToClient(&r);
        // Into the row (or column) that holds the rectangle's leading edge, if there is one.
        for (CControlBar* b : m_bars) {
            if (b == bar || b->m_nDockBarID != dockBarId || !b->m_hWnd || !(b->GetStyle() & WS_VISIBLE))
                continue;
            CRect br;
            b->GetWindowRect(&br);
            ScreenToClient(&br);
            bool inRow = horizontal ? (r.top >= br.top && r.top < br.bottom)
                                    : (r.left >= br.left && r.left < br.right);
            if (inRow) {
                bar->m_nRow = b->m_nRow;
                break;
            }
        }
        bar->m_nOffset = horizontal ? r.left : r.top;
    }
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
    if (!bar || !bar->m_hWnd)
        return;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (!delay)
        RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    for (CControlBar* b : m_bars)
        if (b->m_hWnd && UINT(b->GetDlgCtrlID()) == id)
            return b;
    return nullptr;
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
}

void CFrameWnd::SaveBarState(const char* section) const {
    CWinApp* app = AfxGetApp();
    if (!app || !section)
        return;
    for (CControlBar* b : m_bars)
        if (b->m_hWnd)
            app->WriteProfileInt(section, ("Bar" + std::to_string(b->GetDlgCtrlID()) + ".Visible").c_str(),
                                 (b->GetStyle() & WS_VISIBLE) ? 1 : 0);
}

void CFrameWnd::LoadBarState(const char* section) {
    CWinApp* app = AfxGetApp();
    if (!app || !section)
        return;
    for (CControlBar* b : m_bars) {
        if (!b->m_hWnd)
            continue;
        std::string key = "Bar" + std::to_string(b->GetDlgCtrlID()) + ".Visible";
        int v = int(app->GetProfileInt(section, key.c_str(), -1));
        if (v == 0 || v == 1)
            b->ShowWindow(v ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    if (cmdShow == -1)
        cmdShow = IsIconic() ? SW_RESTORE : SW_SHOWNORMAL;
    ShowWindow(cmdShow);
    if (cmdShow != SW_HIDE && !IsIconic())
        BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    if (!m_pViewActive) {
        if (CWnd* pane = GetDlgItem(int(AFX_IDW_PANE_FIRST)); pane && pane->IsKindOf(RUNTIME_CLASS(CView)))
            SetActiveView(static_cast<CView*>(pane), FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (makeVisible) {
        ActivateFrame();
        if (m_pViewActive)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
    OnUpdateFrameTitle(TRUE);
    (void)doc;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (view == old)
        return;
    m_pViewActive = view;
    if (notify && old && ::IsWindow(old->m_hWnd))
        old->OnActivateView(FALSE, view, old);
    if (notify && view)
        view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Key presses anywhere in the frame go through its accelerators.
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    std::string title = m_strTitle;
    if (addToTitle && doc && !doc->GetTitle().empty())
        title = doc->GetTitle() + (title.empty() ? "" : " - " + title);
    if (GetWindowText() != title)
        SetWindowText(title);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
    if (m_pViewActive && ::IsWindow(m_pViewActive->m_hWnd))
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CWnd::OnActivate(state, other, minimized);
    if (m_pViewActive)
        m_pViewActive->OnActivateFrame(state, this);
}

void CFrameWnd::OnClose() {
    if (m_lpfnCloseProc && !m_lpfnCloseProc(this))
        return;
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc) {
        // Every view of the document is in this frame: closing the document closes it.
        bool allHere = std::all_of(doc->GetViews().begin(), doc->GetViews().end(),
                                   [&](CView* v) { return v->GetParentFrame() == this; });
        if (allHere) {
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM) {
    OnUpdateFrameTitle(TRUE);
    return 0;
}

void CFrameWnd::PostNcDestroy() {
    // The main window's end ends the application's loop.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}
