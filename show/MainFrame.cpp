#include "show/MainFrame.h"

#include "show/RavendelApp.h"
#include "show/RavendelView.h"

#include "platform/ui/controls/Menus.h"
#include "platform/ui/dialogs/FileDialog.h"

#include <cctype>
#include <cstdlib>

namespace ravendel {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_ACTIVATE()
ON_COMMAND(kCmdAddSlide, OnAddSlide)
ON_COMMAND(kCmdLoadDpof, OnLoadDpof)
ON_COMMAND(kCmdSaveShow, OnSaveShow)
ON_COMMAND(kCmdUndo, OnUndo)
ON_COMMAND(kCmdCut, OnCut)
ON_COMMAND(kCmdDelete, OnCut)
ON_COMMAND(kCmdPaste, OnPaste)
ON_COMMAND_RANGE(kCmdRotateLeft, kCmdRotateLeft, OnRotate)
ON_COMMAND_RANGE(kCmdRotateHalf, kCmdRotateRight, OnRotate)
ON_COMMAND(kCmdSettings, OnSettings)
ON_COMMAND_RANGE(kCmdMenuFile, kCmdMenuHelp, OnOpenMenu)
END_MESSAGE_MAP()

namespace {

// A decimal number as the browser writes its window handle: optional blanks and sign, then
// digits up to the first other character; no digits give 0.
intptr_t ReadDecimal(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    intptr_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        if (value > (INTPTR_MAX - 9) / 10)
            return 0; // no window has such a handle
        value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
}

} // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    BOOL ok = CFrameWnd::PreCreateWindow(cs);
    cs.cx = kWidth;
    cs.cy = kHeight;
    cs.style &= ~WS_MAXIMIZEBOX;
    // The menu bar stands in for a window menu.
    if (cs.hMenu) {
        ::DestroyMenu(cs.hMenu);
        cs.hMenu = nullptr;
    }
    return ok;
}

RECT CMainFrame::GetLayoutRecord(UINT table, int index) {
    CRavendelApp* app = GetRavendelApp();
    return app ? app->GetLayoutRecord(table, index) : RECT{0, 0, 0, 0};
}

void CMainFrame::ReadCommandLine(const std::vector<std::string>& args) {
    // Argument by argument: a search of the whole line would find "/h" in "/home/...".
    bool handleRead = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "/mqn")
            m_startedByBrowser = TRUE;
        else if (!handleRead && a.size() >= 2 && a.compare(0, 2, "/h") == 0) {
            m_callerWindow = reinterpret_cast<HWND>(ReadDecimal(a.c_str() + 2));
            handleRead = true;
        }
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, WS_POPUP | WS_DLGFRAME, SWP_FRAMECHANGED);
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_captionBar.Create(this, style, kCaptionBarId))
        return -1;
    m_menuBar.SetSlideHost(this);
    if (!m_menuBar.Create(this, style, kMenuBarId))
        return -1;
    for (CControlBar* bar :
         {static_cast<CControlBar*>(&m_captionBar), static_cast<CControlBar*>(&m_menuBar)}) {
        bar->EnableDocking(CBRS_ALIGN_TOP);
        DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    }
    if (CWinApp* app = AfxGetApp())
        ReadCommandLine(app->m_args);
    return 0;
}

void CMainFrame::OnDestroy() {
    CFrameWnd::OnDestroy();
    if (CRavendelApp* app = GetRavendelApp())
        ::RemoveProp(m_hWnd, app->GetInstanceName().c_str());
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    m_minimised = type == SIZE_MINIMIZED;
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CFrameWnd::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE)
        ::ClipCursor(nullptr);
}

void CMainFrame::SetMenuBarEnabled(BOOL enable) {
    m_menuBarEnabled = enable;
    if (m_menuBar.GetSafeHwnd())
        m_menuBar.EnableButtons(enable);
}

BOOL CMainFrame::IsUndoAvailable() {
    CRavendelView* view = GetSlideView();
    return view && view->GetUndoKind() != CRavendelView::kUndoNone;
}

BOOL CMainFrame::IsSlotSelected() {
    CRavendelView* view = GetSlideView();
    return view && view->GetSelection() >= 0;
}

BOOL CMainFrame::IsSlideSelected() {
    CRavendelView* view = GetSlideView();
    return view && view->GetSelection() >= 0 && view->GetSelection() < view->GetSlideCount();
}

BOOL CMainFrame::CutBufferHoldsSlide() {
    CRavendelView* view = GetSlideView();
    return view && view->HasCutSlide();
}

std::string CMainFrame::GetSelectedSlidePath() {
    CRavendelView* view = GetSlideView();
    return view ? view->GetSelectedPath() : std::string();
}

void CMainFrame::SetShowTitle(const std::string& title) {
    m_showTitle = title;
    OnUpdateFrameTitle(TRUE);
    if (m_captionBar.GetSafeHwnd())
        m_captionBar.Invalidate(TRUE);
}

void CMainFrame::OnUpdateFrameTitle(BOOL addToTitle) {
    if (m_showTitle.empty())
        CFrameWnd::OnUpdateFrameTitle(addToTitle);
    else if (GetWindowText() != m_showTitle)
        SetWindowText(m_showTitle);
}

void CMainFrame::RepaintAll() {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

CRavendelView* CMainFrame::GetSlideView() const {
    return dynamic_cast<CRavendelView*>(GetActiveView());
}

void CMainFrame::OnAddSlide() {
    CRavendelView* view = GetSlideView();
    if (!view)
        return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "Bitmap File(*.bmp)|*.bmp|JPEG File(*.jpg)|*.jpg|DV File(*.dvf)|*.dvf||", this);
    if (dialog.DoModal() == IDOK)
        view->AddSlide(dialog.GetPathName(), -1);
}

void CMainFrame::OnLoadDpof() {
    if (CRavendelView* view = GetSlideView())
        view->LoadDpofShow();
    RepaintAll();
}

void CMainFrame::OnSaveShow() {
    if (CRavendelView* view = GetSlideView())
        view->SaveShowToCard();
    RepaintAll();
}

void CMainFrame::OnUndo() {
    if (CRavendelView* view = GetSlideView())
        view->Undo();
}

void CMainFrame::OnCut() {
    if (CRavendelView* view = GetSlideView())
        view->CutSlide();
}

void CMainFrame::OnPaste() {
    if (CRavendelView* view = GetSlideView())
        view->PasteSlide();
}

void CMainFrame::OnRotate(UINT id) {
    CRavendelView* view = GetSlideView();
    if (!view)
        return;
    view->RotateSlide(id == kCmdRotateLeft   ? CRavendelView::kTurnLeft
                      : id == kCmdRotateHalf ? CRavendelView::kTurnHalf
                                             : CRavendelView::kTurnRight);
}

void CMainFrame::OnSettings() {
    if (CRavendelView* view = GetSlideView())
        view->EditShowSettings();
}

void CMainFrame::OnOpenMenu(UINT id) {
    if (m_menuBar.GetSafeHwnd())
        m_menuBar.SendMessage(WM_COMMAND, id, 0);
}

} // namespace ravendel
