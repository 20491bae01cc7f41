#include "browser/shell/PrintManager.h"

#include "browser/shell/CustomPreviewView.h"
#include "browser/shell/IndexPrintJob.h"
#include "browser/shell/PrintJobView.h"
#include "browser/shell/PrintLoop.h"
#include "browser/shell/PrintStatusDlg.h"
#include "browser/shell/SelectedPrintJob.h"
#include "platform/base/Memory.h"
#include "platform/print/PrintDocument.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PrintInfo.h"
#include "platform/ui/classlib/PrintingDialog.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/dialogs/PrintDialog.h"

#include <algorithm>

namespace {

constexpr DWORD kLoopFlags = PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE;
constexpr size_t kDocNameMax = 31;

// At most `max` bytes, never ending inside a character.
std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max)
        return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string FormatPage(const std::string& format, UINT page) {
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

CPrintManager::CPrintManager(IPrintJobView* view) : m_pView(view) {}

CPrintManager::~CPrintManager() {
    if (m_hDevMode)
        ::GlobalFree(m_hDevMode);
}

int CPrintManager::RunPrintDialog(CPrintDialogBase* dialog) {
    if (!dialog)
        return 0;
    if (m_hDevMode)
        dialog->m_pd.hDevMode = m_hDevMode;
    const INT_PTR answer = dialog->DoModal();
    // The printer-name record is never kept.
    if (dialog->m_pd.hDevNames) {
        ::GlobalFree(dialog->m_pd.hDevNames);
        dialog->m_pd.hDevNames = nullptr;
    }
    if (answer != IDOK) {
        // A block the dialog made for itself is not kept, and the kept one stays ours.
        if (dialog->m_pd.hDevMode && dialog->m_pd.hDevMode != m_hDevMode)
            ::GlobalFree(dialog->m_pd.hDevMode);
        dialog->m_pd.hDevMode = nullptr;
        return 0;
    }
    if (dialog->m_pd.hDevMode != m_hDevMode) {
        if (m_hDevMode)
            ::GlobalFree(m_hDevMode);
        m_hDevMode = dialog->m_pd.hDevMode;
    }
    // The dialog goes on naming the block (the status dialog asks it for the printer's
    // name); the print information never frees it, the manager does.
    return 1;
}

void CPrintManager::PrintSetup() {
    CPrintDialog dialog(TRUE, kLoopFlags, m_pView ? m_pView->GetPrintView() : nullptr);
    RunPrintDialog(&dialog);
    dialog.m_pd.hDevMode = nullptr;
    if (dialog.m_pd.hDC) {
        ::DeleteDC(dialog.m_pd.hDC);
        dialog.m_pd.hDC = nullptr;
    }
}

int CPrintManager::PrintSelected(const PrintJobParams* params) {
    if (!params || !params->view || CountSelectedPictures(params->view->GetItemStore()) == 0)
        return 1;
    CSelectedPrintJob job(*params);
    return PrintLoop(job);
}

int CPrintManager::PrintIndex(const PrintJobParams* params) {
    if (!params)
        return 1;
    CIndexPrintJob job(*params);
    return PrintLoop(job);
}

int CPrintManager::PrintPreview(const PrintJobParams* params) {
    if (!params)
        return 1;
    return StartPreview(params);
}

int CPrintManager::StartPreview(const PrintJobParams* params) {
    if (!params->view)
        return 0;
    auto* state = new CPrintPreviewState;
    if (!params->view->DoCustomPreview(RUNTIME_CLASS(CCustomPreviewView), state, params))
        delete state;
    return 0;
}

int CPrintManager::PrintLoop(CPrintJob& job) {
    CPrintInfo info;
    CPrintDialogBase* pd = info.m_pPD;
    pd->m_pd.Flags |= kLoopFlags;
    CView* view = m_pView ? m_pView->GetPrintView() : nullptr;
    if (view)
        pd->m_pd.hwndOwner = view->GetSafeHwnd();
    if (!RunPrintDialog(pd))
        return 1;
    if (pd->m_pd.nMinPage > pd->m_pd.nMaxPage)
        pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    if (!job.PreparePrinting(&info))
        return 1;
    pd->m_pd.nFromPage = pd->m_pd.nMinPage;
    pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    if (pd->PrintToFile())
        return 1;

    std::string title;
    if (view)
        if (CFrameWnd* frame = view->GetParentFrame())
            title = frame->GetWindowText();
    title = CutUtf8(title, kDocNameMax);
    DOCINFO docInfo;
    docInfo.cbSize = 20;
    docInfo.lpszDocName = title.c_str();
    const std::string port =
        AfxFormatString1(AfxLoadClassLibraryString(AFX_IDS_PRINTONPORT), pd->GetPortName());

    HDC dc = pd->m_pd.hDC;
    job.BeginPrinting(dc, &info);
    ::SetAbortProc(dc, PrintAbortProc);

    CWnd* main = AfxGetMainWnd();
    if (main)
        main->EnableWindow(FALSE);
    auto status = std::make_unique<CPrintStatusDlg>(view);
    status->m_bUserAbort = 0;
    status->SetDlgItemText(AFX_IDC_PRINT_DOCNAME, LoadProgramTitle().c_str());
    status->SetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, pd->GetDeviceName().c_str());
    status->SetDlgItemText(AFX_IDC_PRINT_PORTNAME, port.c_str());
    if (status->m_hWnd) {
        status->ShowWindow(SW_SHOW);
        status->UpdateWindow();
    }

    if (::StartDoc(dc, &docInfo) == SP_ERROR) {
        if (main)
            main->EnableWindow(TRUE);
        job.EndPrinting(dc, &info);
        status.reset();
        AfxMessageBox(AfxLoadClassLibraryString(AFX_IDP_FAILED_TO_START_PRINT).c_str());
        RepostPrintQuit();
        return 0;
    }

    const UINT minPage = info.GetMinPage(), maxPage = std::max(info.GetMinPage(), info.GetMaxPage());
    const UINT start = std::clamp(info.GetFromPage(), minPage, maxPage);
    const UINT end = std::clamp(info.GetToPage(), minPage, maxPage);
    const std::string pageFormat = AfxLoadClassLibraryString(AFX_IDS_PRINTPAGENUM);
    bool error = false;
    // The end page is one past the last: the jobs set the maximum to their count plus one.
    for (UINT page = start; page < end; ++page) {
        info.m_nCurPage = page;
        info.m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES));
        ::DPtoLP(dc, reinterpret_cast<POINT*>(&info.m_rectDraw), 2);
        job.PrepareDC(dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (status->m_hWnd)
            status->SetDlgItemText(AFX_IDC_PRINT_PAGENUM, FormatPage(pageFormat, page).c_str());
        if (::StartPage(dc) < 0) {
            error = true;
            break;
        }
        job.PrepareDC(dc, &info); // starting a page resets the context
        job.PrintPage(dc, &info);
        if (::EndPage(dc) < 0 || !PrintAbortProc(dc, 0)) {
            error = true;
            break;
        }
        job.PageDone(dc, &info);
    }
    bool sendFailed = false;
    if (!error)
        sendFailed = ::EndDoc(dc) < 0;
    else
        ::AbortDoc(dc);
    if (main)
        main->EnableWindow(TRUE);
    job.EndPrinting(dc, &info);
    status.reset();
    // A job the server refused or lost is a failure, with the server's reason.
    if (sendFailed) {
        const PrintResult why = ::GetPrintResult(dc);
        std::string text = kJobFailedText;
        if (!why.text.empty())
            text += "\n" + why.text;
        AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
    }
    RepostPrintQuit();
    return 0;
}
