#include "browser/shell/CustomPreviewView.h"

#include "browser/shell/CaptionDialogBar.h"
#include "browser/shell/IndexPrintJob.h"
#include "browser/shell/MainFrame.h"
#include "browser/shell/PrintJobView.h"
#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/DialogBar.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CCustomPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CCustomPreviewView, CPreviewView)
ON_WM_SIZE()
ON_COMMAND(CCustomPreviewView::kNextPage, OnCmdNextPage)
ON_COMMAND(CCustomPreviewView::kPrevPage, OnCmdPrevPage)
ON_COMMAND(CCustomPreviewView::kNumPage, OnNumPageChange)
ON_COMMAND(CCustomPreviewView::kZoomIn, OnZoomIn)
ON_COMMAND(CCustomPreviewView::kZoomOut, OnZoomOut)
ON_COMMAND(CCustomPreviewView::kClose, OnPreviewClose)
ON_COMMAND(CCustomPreviewView::kPrintIndex, OnCmdPrintIndex)
ON_UPDATE_COMMAND_UI(CCustomPreviewView::kNextPage, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(CCustomPreviewView::kPrevPage, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(CCustomPreviewView::kNumPage, OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(CCustomPreviewView::kZoomIn, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(CCustomPreviewView::kZoomOut, OnUpdateZoomOut)
END_MESSAGE_MAP()

CCustomPreviewView::~CCustomPreviewView() {
    if (m_pCaptionStrip && m_pCaptionStrip->GetSafeHwnd())
        m_pCaptionStrip->DestroyWindow(); // it deletes itself
    m_pCaptionStrip = nullptr;
    if (m_pJob) {
        CPrintInfo scratch;
        HDC dc = ::CreateCompatibleDC(nullptr);
        m_pJob->PageDone(dc, &scratch);
        m_pJob->EndPrinting(dc, &scratch);
        ::DeleteDC(dc);
        delete m_pJob;
        m_pJob = nullptr;
    }
    delete m_pParams;
    m_pParams = nullptr;
}

void CCustomPreviewView::SetJob(const PrintJobParams* params) {
    delete m_pJob;
    m_pJob = nullptr;
    delete m_pParams;
    m_pParams = nullptr;
    if (!params)
        return;
    m_pParams = new PrintJobParams(*params);
    m_pJob = new CIndexPrintJob(*m_pParams);
}

void CCustomPreviewView::OnActivateView(BOOL, CView* activateView, CView* deactiveView) {
    // The toolbar has none of the standard preview buttons: activation never moves the
    // focus into it.
    CPreviewView::OnActivateView(FALSE, activateView, deactiveView);
}

void CCustomPreviewView::OnSize(UINT type, int cx, int cy) {
    CPreviewView::OnSize(type, cx, cy);
}

void CCustomPreviewView::OnCmdNextPage() {
    SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CCustomPreviewView::OnCmdPrevPage() {
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CCustomPreviewView::OnCmdPrintIndex() {
    // Closing destroys this view: take the main window first, and post so that printing
    // starts once the frame has its view back.
    CWnd* main = AfxGetMainWnd();
    HWND target = main ? main->GetSafeHwnd() : nullptr;
    OnPreviewClose();
    if (target && ::IsWindow(target))
        ::PostMessage(target, WM_COMMAND, kPrintIndexCommand, 0);
}

void CCustomPreviewView::OnDraw(HDC dc) {
    CRect client;
    GetClientRect(&client);
    HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_APPWORKSPACE));
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    if (!m_pJob || !m_hdcPrint || !m_pPrintView || !m_pPreviewInfo || !m_pPreviewDC)
        return;
    const bool printsThumbs = m_pParams && m_pParams->view && m_pParams->view->GetPrintView() == m_pPrintView;
    const CPoint origin(-m_ptScroll.x, -m_ptScroll.y);
    HPEN framePen = ::CreatePen(PS_SOLID, 2, ::GetSysColor(COLOR_WINDOWFRAME));
    HPEN shadowPen = ::CreatePen(PS_SOLID, 3, ::GetSysColor(COLOR_BTNSHADOW));
    CPrintInfo* info = m_pPreviewInfo;
    info->m_bContinuePrinting = TRUE;
    // The job collects the view's items and counts its pages again on every paint.
    m_pJob->PreparePrinting(info);
    m_pJob->BeginPrinting(*m_pPreviewDC, info);
    for (UINT i = 0; i < m_nPages; ++i) {
        const int printState = ::SaveDC(m_hdcPrint);
        m_pPreviewDC->SetOutputDC(dc);
        info->m_nCurPage = m_nCurrentPage + i;
        if (m_nCurrentPage + i <= info->GetMaxPage())
            m_pPrintView->OnPrepareDC(*m_pPreviewDC, info);
        info->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(*m_pPreviewDC, HORZRES),
                                 ::GetDeviceCaps(*m_pPreviewDC, VERTRES));
        ::DPtoLP(*m_pPreviewDC, reinterpret_cast<POINT*>(&info->m_rectDraw), 2);

        if (m_pageInfo[i].sizeScaleRatio.cx == 0)
            PositionPage(i);
        CRect r = m_pageInfo[i].rectScreen;
        r.OffsetRect(origin.x, origin.y);
        DrawPageSheet(dc, r, framePen, shadowPen);
        m_pJob->PrepareDC(*m_pPreviewDC, info);

        if (!info->m_bContinuePrinting || m_nCurrentPage + i > info->GetMaxPage()) {
            m_pPreviewDC->ReleaseOutputDC();
            ::RestoreDC(m_hdcPrint, printState);
            if (i == 0 && m_nCurrentPage > 1)
                SetCurrentPage(m_nCurrentPage - 1, TRUE);
            break;
        }
        OnDisplayPageNumber(m_nCurrentPage, i + 1);
        m_pPreviewDC->SetScaleRatio(m_pageInfo[i].sizeScaleRatio.cx, m_pageInfo[i].sizeScaleRatio.cy);
        POINT offset{::GetDeviceCaps(m_hdcPrint, PHYSICALOFFSETX),
                     ::GetDeviceCaps(m_hdcPrint, PHYSICALOFFSETY)};
        m_pPreviewDC->PrinterDPtoScreenDP(&offset);
        m_pPreviewDC->SetTopLeftOffset(CSize(offset.x + r.left + 1, offset.y + r.top + 1));
        m_pPreviewDC->ClipToPage();
        if (printsThumbs)
            m_pJob->PrintPage(*m_pPreviewDC, info);
        m_pJob->PageDone(*m_pPreviewDC, info);
        m_pPreviewDC->ReleaseOutputDC();
        ::RestoreDC(m_hdcPrint, printState);
    }
    m_pJob->EndPrinting(*m_pPreviewDC, info);
    ::DeleteObject(framePen);
    ::DeleteObject(shadowPen);
}

BOOL OpenCustomPreview(CView* view, const CRuntimeClass* previewClass, CPrintPreviewState* state,
                       const PrintJobParams* params) {
    CFrameWnd* frame = nullptr;
    if (CWnd* main = AfxGetMainWnd(); main && main->IsFrameWnd())
        frame = static_cast<CFrameWnd*>(main);
    else if (view)
        frame = view->GetTopLevelFrame();
    if (!view || !frame || !state || !previewClass ||
        !previewClass->IsDerivedFrom(RUNTIME_CLASS(CCustomPreviewView)))
        return FALSE;
    auto* preview = static_cast<CCustomPreviewView*>(previewClass->CreateObject());
    if (!preview)
        return FALSE;
    preview->m_pPreviewState = state;
    preview->m_pOrigView = view;
    frame->OnSetPreviewMode(TRUE, state);

    auto* strip = new CCaptionDialogBar;
    auto* toolbar = new CDialogBar;
    const bool stripMade = strip->Create(frame, preview, CBRS_TOP, CCaptionDialogBar::kBarId) != FALSE;
    const bool barMade = stripMade && toolbar->Create(frame, CCustomPreviewView::kToolBarTemplate, CBRS_TOP,
                                                      AFX_IDW_PREVIEW_BAR) != FALSE;
    if (!barMade) {
        if (strip->GetSafeHwnd())
            strip->DestroyWindow();
        delete strip;
        delete toolbar;
        frame->OnSetPreviewMode(FALSE, state);
        preview->m_pPreviewState = nullptr;
        delete preview;
        return FALSE;
    }
    strip->m_bAutoDelete = TRUE;
    toolbar->m_bAutoDelete = TRUE;
    if (auto* mainFrame = dynamic_cast<CMainFrame*>(frame))
        strip->SetCaptionBar(&mainFrame->CaptionBar());
    preview->SetCaptionStrip(strip);
    preview->m_pToolBar = toolbar;
    // The job must be there before the window paints for the first time.
    preview->SetJob(params);

    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pCurrentDoc = view->GetDocument();
    context.m_pLastView = view;
    if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), frame,
                         AFX_IDW_PANE_FIRST, &context)) {
        toolbar->DestroyWindow();
        strip->DestroyWindow();
        frame->OnSetPreviewMode(FALSE, state);
        preview->m_pPreviewState = nullptr;
        preview->SetCaptionStrip(nullptr);
        delete preview;
        return FALSE;
    }
    state->pViewActiveOld = frame->GetActiveView();
    if (CView* active = frame->GetActiveView())
        active->OnActivateView(FALSE, active, active);
    if (!preview->SetPrintView(view)) {
        preview->OnPreviewClose();
        return TRUE;
    }
    frame->SetActiveView(preview);
    toolbar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    strip->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame->RecalcLayout();
    frame->UpdateWindow();
    return TRUE;
}
