// A view's printing: the print run of the class library and the start and end of preview.
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/DialogBar.h"
#include "platform/ui/classlib/Document.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PreviewView.h"
#include "platform/ui/classlib/PrintInfo.h"
#include "platform/ui/classlib/PrintingDialog.h"
#include "platform/ui/classlib/WinApp.h"

#include <algorithm>

namespace {

CFrameWnd* MainFrame(const CWnd* view) {
    if (CWnd* main = AfxGetMainWnd(); main && main->IsFrameWnd())
        return static_cast<CFrameWnd*>(main);
    return view->GetTopLevelFrame();
}

std::string FormatPageNumber(const std::string& format, UINT page) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'u' || format[i + 1] == 'd')) {
            out += std::to_string(page);
            ++i;
        } else
            out += format[i];
    }
    return out;
}

} // namespace

BOOL AfxPreviewCloseProc(CFrameWnd* frame) {
    if (CWnd* pane = frame->GetDlgItem(int(AFX_IDW_PANE_FIRST));
        pane && pane->IsKindOf(RUNTIME_CLASS(CPreviewView)))
        static_cast<CPreviewView*>(pane)->OnPreviewClose();
    return FALSE;
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) {
    return DoPreparePrinting(info);
}

void CView::OnPrepareDC(HDC, CPrintInfo* info) {
    // Without a page count only one page is printed.
    if (info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

void CView::OnPrint(HDC dc, CPrintInfo*) {
    OnDraw(dc);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    if (!info || !info->m_pPD)
        return FALSE;
    CPrintDialogBase* pd = info->m_pPD;
    if (pd->m_pd.nMinPage > pd->m_pd.nMaxPage)
        pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    CWinApp* app = AfxGetApp();
    if (info->m_bPreview || info->m_bDirect) {
        if (!pd->m_pd.hDC) {
            if (!pd->m_pd.hDevMode)
                pd->m_pd.hDevMode = app ? app->m_hDevMode : AfxDefaultPrintSettings();
            // The preview lays its pages out on the chosen printer's page, or on the
            // default page when there is no printer at all.
            if (info->m_bPreview)
                pd->CreatePreviewDC();
            else if (!pd->CreatePrinterDC())
                pd->m_pd.hDC = nullptr;
        }
        pd->m_pd.nFromPage = WORD(info->GetMinPage());
        pd->m_pd.nToPage = WORD(info->GetMaxPage());
    } else {
        pd->m_pd.nFromPage = WORD(info->GetMinPage());
        pd->m_pd.nToPage = WORD(info->GetMaxPage());
        const INT_PTR answer =
            app ? app->DoPrintDialog(pd) : AfxRunPrintDialog(AfxDefaultPrintSettings(), pd);
        if (answer != IDOK)
            return FALSE;
    }
    if (!pd->m_pd.hDC)
        return FALSE;
    info->m_strPageDesc = AfxLoadClassLibraryString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    HDC dc = info.m_pPD->m_pd.hDC;
    if (!dc)
        return;
    // Printing to a file is not offered: the printing layer sends every document to a printer.
    if (info.m_pPD->PrintToFile())
        return;
    std::string title;
    if (CDocument* doc = GetDocument())
        title = doc->GetTitle();
    else if (CFrameWnd* frame = GetParentFrame())
        title = frame->GetWindowText();
    DOCINFO docInfo;
    docInfo.lpszDocName = title.c_str();
    const std::string port = info.m_pPD->GetPortName();

    OnBeginPrinting(dc, &info);
    ::SetAbortProc(dc, AfxPrintAbortProc);
    CWnd* main = AfxGetMainWnd();
    if (main)
        main->EnableWindow(FALSE);
    {
        CPrintingDialog status(this);
        status.SetDlgItemText(AFX_IDC_PRINT_DOCNAME, title.c_str());
        status.SetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, info.m_pPD->GetDeviceName().c_str());
        status.SetDlgItemText(AFX_IDC_PRINT_PORTNAME,
                              AfxFormatString1(AfxLoadClassLibraryString(AFX_IDS_PRINTONPORT), port).c_str());
        if (status.m_hWnd) {
            status.ShowWindow(SW_SHOW);
            status.UpdateWindow();
        }
        info.m_nJobNumber = ::StartDoc(dc, &docInfo);
        if (info.m_nJobNumber == SP_ERROR) {
            if (main)
                main->EnableWindow(TRUE);
            OnEndPrinting(dc, &info);
            status.DestroyWindow();
            AfxMessageBox(AfxLoadClassLibraryString(AFX_IDP_FAILED_TO_START_PRINT).c_str());
            AfxRepostPrintQuit();
            return;
        }
        UINT endPage = std::clamp(info.GetToPage(), info.GetMinPage(), info.GetMaxPage());
        UINT startPage = std::clamp(info.GetFromPage(), info.GetMinPage(), info.GetMaxPage());
        const int step = endPage >= startPage ? 1 : -1;
        endPage = endPage == 0xFFFF ? 0xFFFF : endPage + step;
        const std::string pageFormat = AfxLoadClassLibraryString(AFX_IDS_PRINTPAGENUM);
        bool error = false;
        for (info.m_nCurPage = startPage; info.m_nCurPage != endPage; info.m_nCurPage += step) {
            OnPrepareDC(dc, &info);
            if (!info.m_bContinuePrinting)
                break;
            if (status.m_hWnd)
                status.SetDlgItemText(AFX_IDC_PRINT_PAGENUM,
                                      FormatPageNumber(pageFormat, info.m_nCurPage).c_str());
            info.m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES));
            ::DPtoLP(dc, reinterpret_cast<POINT*>(&info.m_rectDraw), 2);
            if (::StartPage(dc) < 0) {
                error = true;
                break;
            }
            // Starting a page resets the context.
            OnPrepareDC(dc, &info);
            OnPrint(dc, &info);
            if (::EndPage(dc) < 0 || !AfxPrintAbortProc(dc, 0)) {
                error = true;
                break;
            }
            if (step > 0 && info.m_nCurPage == info.GetMaxPage())
                break;
        }
        bool sendFailed = false;
        if (!error)
            sendFailed = ::EndDoc(dc) < 0;
        else
            ::AbortDoc(dc);
        if (main)
            main->EnableWindow(TRUE);
        OnEndPrinting(dc, &info);
        status.DestroyWindow();
        // A job the server refused is a failure, not a print.
        if (sendFailed) {
            PrintResult why = ::GetPrintResult(dc);
            std::string text = "印刷できませんでした。";
            if (!why.text.empty())
                text += "\n" + why.text;
            AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
        }
    }
    AfxRepostPrintQuit();
}

void CView::OnFilePrintPreview() {
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state))
        delete state;
}

BOOL CView::DoPrintPreview(UINT toolbarId, CView* printView, const CRuntimeClass* previewViewClass,
                           CPrintPreviewState* state) {
    CFrameWnd* frame = MainFrame(this);
    if (!frame || !state || !previewViewClass ||
        !previewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;

    auto* view = static_cast<CPreviewView*>(previewViewClass->CreateObject());
    if (!view)
        return FALSE;
    view->m_pPreviewState = state;
    view->m_pOrigView = this;
    frame->OnSetPreviewMode(TRUE, state);
    if (toolbarId) {
        auto* bar = new CDialogBar;
        if (!bar->Create(frame, toolbarId, CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
            frame->OnSetPreviewMode(FALSE, state);
            delete bar;
            view->m_pPreviewState = nullptr;
            delete view;
            return FALSE;
        }
        bar->m_bAutoDelete = TRUE;
        view->m_pToolBar = bar;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), frame,
                      AFX_IDW_PANE_FIRST, &context)) {
        if (view->m_pToolBar)
            view->m_pToolBar->DestroyWindow();
        frame->OnSetPreviewMode(FALSE, state);
        view->m_pPreviewState = nullptr;
        // A view whose window could not be made was never bound to one: delete it here.
        delete view;
        return FALSE;
    }
    state->pViewActiveOld = frame->GetActiveView();
    if (CView* active = frame->GetActiveView())
        active->OnActivateView(FALSE, active, active);
    if (!view->SetPrintView(printView)) {
        view->OnPreviewClose();
        return TRUE; // the preview went through its end already
    }
    frame->SetActiveView(view);
    if (view->m_pToolBar)
        view->m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame->RecalcLayout();
    frame->UpdateWindow();
    return TRUE;
}

void CView::OnEndPrintPreview(HDC dc, CPrintInfo* info, POINT, CPreviewView* view) {
    if (!view)
        return;
    if (view->m_pPrintView && info)
        view->m_pPrintView->OnEndPrinting(dc, info);
    CFrameWnd* frame = MainFrame(view);
    if (frame) {
        frame->OnSetPreviewMode(FALSE, view->m_pPreviewState);
        CView* old = view->m_pPreviewState ? view->m_pPreviewState->pViewActiveOld : nullptr;
        frame->SetActiveView(old && ::IsWindow(old->m_hWnd) ? old : nullptr);
    }
    view->DestroyWindow(); // the view deletes itself, and the state with it
    if (frame) {
        frame->RecalcLayout();
        frame->UpdateWindow();
    }
}
