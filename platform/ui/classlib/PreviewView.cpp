#include "platform/ui/classlib/PreviewView.h"

#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/DialogBar.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/PrintingDialog.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/system/Keys.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {

int MulDiv(int value, int num, int den) {
    if (den == 0)
        return 0;
    long long p = (long long)value * num;
    return int(p >= 0 ? (p + den / 2) / den : (p - den / 2) / den);
}

// The page-number text of a resource: each "%u" takes the next number, "%%" is a percent
// sign, anything else is kept as it is (the text comes from a bundle, not from the code).
std::string FormatPageNumbers(const std::string& format, UINT first, UINT second) {
    std::string out;
    UINT values[2] = {first, second};
    int used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 'u' || format[i + 1] == 'd') {
                out += std::to_string(used < 2 ? values[used] : 0u);
                ++used;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string SubString(const std::string& text, int index) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            return std::string();
        start = nl + 1;
    }
    size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

CFrameWnd* PreviewFrame(const CWnd* from) {
    if (CWnd* main = AfxGetMainWnd(); main && main->IsFrameWnd())
        return static_cast<CFrameWnd*>(main);
    return from ? from->GetTopLevelFrame() : nullptr;
}

} // namespace

CPreviewView::CPreviewView() {
    HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (screen) {
        m_sizeScreenPPI = CSize(::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY));
        ::DeleteDC(screen);
    }
}

CPreviewView::~CPreviewView() {
    delete m_pPreviewInfo; // deletes the printer context too
    delete m_pPreviewState;
    delete m_pPreviewDC;
}

BOOL CPreviewView::SetPrintView(CView* printView) {
    if (!printView)
        return FALSE;
    m_pPrintView = printView;
    delete m_pPreviewInfo;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_pPD->m_pd.Flags |= PD_PRINTSETUP;
    m_pPreviewInfo->m_pPD->m_pd.Flags &= ~PD_RETURNDC;
    m_pPreviewInfo->m_bPreview = TRUE;
    delete m_pPreviewDC;
    m_pPreviewDC = new CPreviewDC;
    if (!m_pPrintView->OnPreparePrinting(m_pPreviewInfo) || !m_pPreviewInfo->m_pPD->m_pd.hDC)
        return FALSE;
    m_hdcPrint = m_pPreviewInfo->m_pPD->m_pd.hDC;
    m_pPreviewDC->SetAttribDC(m_hdcPrint);
    if (!m_pPreviewDC->GetSafeHdc())
        return FALSE;
    const int printState = ::SaveDC(m_hdcPrint);
    const int previewState = ::SaveDC(*m_pPreviewDC);
    m_pPrintView->OnBeginPrinting(*m_pPreviewDC, m_pPreviewInfo);
    ::RestoreDC(*m_pPreviewDC, previewState);
    ::RestoreDC(m_hdcPrint, printState);

    m_sizePrinterPPI =
        CSize(::GetDeviceCaps(m_hdcPrint, LOGPIXELSX), ::GetDeviceCaps(m_hdcPrint, LOGPIXELSY));
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
    if (m_nPages == 0)
        m_nPages = 1;
    else if (m_nPages > m_nMaxPages)
        m_nPages = m_nMaxPages;
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_pPreviewInfo->m_nCurPage, TRUE);
    return TRUE;
}

void CPreviewView::SetCurrentPage(UINT page, BOOL clearRatios) {
    m_nCurrentPage = page;
    if (m_pPreviewInfo) {
        m_nCurrentPage = std::min(m_nCurrentPage, m_pPreviewInfo->GetMaxPage());
        m_nCurrentPage = std::max(m_nCurrentPage, m_pPreviewInfo->GetMinPage());
    }
    if (clearRatios)
        for (PAGE_INFO& p : m_pageInfo)
            p.sizeScaleRatio.cx = 0;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CPreviewView::SetZoomState(UINT newState, UINT page, CPoint point) {
    newState = std::min<UINT>(newState, ZOOM_IN);
    if (m_nZoomState == newState)
        return;
    m_nZoomState = newState;
    if (m_nZoomState == ZOOM_OUT) {
        m_nPages = m_nZoomOutPages;
        m_ptScroll = CPoint(0, 0);
        SetCurrentPage(m_nCurrentPage, TRUE);
        return;
    }
    // Zoomed, one page is shown: the one that was clicked.
    page = std::min<UINT>(page, m_nPages - 1);
    PAGE_INFO before = m_pageInfo[page];
    m_nPages = 1;
    m_pageInfo[0].sizeZoomOutRatio = before.sizeZoomOutRatio;
    m_pageInfo[0].sizeUnscaled = before.sizeUnscaled;
    SetCurrentPage(m_nCurrentPage + page, FALSE);
    if (m_pageInfo[0].sizeUnscaled.cx == 0)
        PositionPage(0);
    else
        SetScaledSize(0);
    // The point of the sheet under `point` stays in the middle of the window when it can.
    CSize oldRatio = before.sizeScaleRatio.cx ? before.sizeScaleRatio : before.sizeZoomOutRatio;
    CPoint onSheet(point.x - before.rectScreen.left, point.y - before.rectScreen.top);
    if (oldRatio.cx == 0 || point == CPoint(0, 0))
        onSheet = CPoint(0, 0);
    else
        onSheet =
            CPoint(MulDiv(onSheet.x, oldRatio.cy, oldRatio.cx), MulDiv(onSheet.y, oldRatio.cy, oldRatio.cx));
    const CSize ratio = m_pageInfo[0].sizeScaleRatio;
    CPoint target(m_pageInfo[0].rectScreen.left + MulDiv(onSheet.x, ratio.cx, ratio.cy),
                  m_pageInfo[0].rectScreen.top + MulDiv(onSheet.y, ratio.cx, ratio.cy));
    CRect client;
    GetClientRect(&client);
    m_ptCenterPoint = onSheet;
    m_ptScroll = point == CPoint(0, 0)
                     ? CPoint(0, 0)
                     : CPoint(target.x - client.Width() / 2, target.y - client.Height() / 2);
    ClampScroll();
    Invalidate(TRUE);
}

void CPreviewView::ClampScroll() {
    CRect client;
    GetClientRect(&client);
    const CRect& r = m_pageInfo[0].rectScreen;
    int maxX = std::max(0, int(r.right) + kPreviewMargin - client.Width());
    int maxY = std::max(0, int(r.bottom) + kPreviewMargin - client.Height());
    if (m_nZoomState == ZOOM_OUT)
        maxX = maxY = 0;
    m_ptScroll.x = std::clamp<int>(m_ptScroll.x, 0, maxX);
    m_ptScroll.y = std::clamp<int>(m_ptScroll.y, 0, maxY);
}

void CPreviewView::ScrollBy(int dx, int dy) {
    CPoint before = m_ptScroll;
    m_ptScroll.x += dx;
    m_ptScroll.y += dy;
    ClampScroll();
    if (m_ptScroll != before)
        Invalidate(FALSE);
}

CSize CPreviewView::CalcScaleRatio(CSize screenSize, CSize actualSize) {
    int num = screenSize.cy;
    int den = actualSize.cy;
    if (den == 0 || MulDiv(actualSize.cx, num, den) > screenSize.cx) {
        num = screenSize.cx;
        den = actualSize.cx;
    }
    return CSize(std::max(1, num), std::max(1, den));
}

CSize CPreviewView::CalcPageDisplaySize() {
    CRect client;
    GetClientRect(&client);
    CSize size(client.Width(), client.Height());
    m_nSecondPageOffset = (size.cx - kPreviewMargin) / 2;
    size.cx = m_nPages == 2 ? (size.cx - 3 * kPreviewMargin) / 2 : size.cx - 2 * kPreviewMargin;
    size.cy -= 2 * kPreviewMargin;
    size.cx = std::max<int>(1, size.cx);
    size.cy = std::max<int>(1, size.cy);
    return size;
}

void CPreviewView::PositionPage(UINT page) {
    CSize window = CalcPageDisplaySize();
    CSize sheet(::GetDeviceCaps(m_hdcPrint, PHYSICALWIDTH), ::GetDeviceCaps(m_hdcPrint, PHYSICALHEIGHT));
    if (sheet.cx <= 0 || sheet.cy <= 0)
        sheet = CSize(::GetDeviceCaps(m_hdcPrint, HORZRES), ::GetDeviceCaps(m_hdcPrint, VERTRES));
    PAGE_INFO& info = m_pageInfo[page];
    info.sizeUnscaled = CSize(MulDiv(sheet.cx, m_sizeScreenPPI.cx, m_sizePrinterPPI.cx),
                              MulDiv(sheet.cy, m_sizeScreenPPI.cy, m_sizePrinterPPI.cy));
    info.sizeZoomOutRatio = CalcScaleRatio(window, info.sizeUnscaled);
    SetScaledSize(page);
}

void CPreviewView::SetScaledSize(UINT page) {
    PAGE_INFO& info = m_pageInfo[page];
    CSize window = CalcPageDisplaySize();
    const CSize zoomOut = info.sizeZoomOutRatio;
    const bool paperLarger = zoomOut.cx < zoomOut.cy; // the sheet is larger than the window
    switch (m_nZoomState) {
    case ZOOM_OUT:
        info.sizeScaleRatio = zoomOut;
        break;
    case ZOOM_MIDDLE:
        info.sizeScaleRatio.cy = zoomOut.cy;
        info.sizeScaleRatio.cx =
            paperLarger ? (zoomOut.cx + zoomOut.cy) / 2 : (3 * zoomOut.cx - zoomOut.cy) / 2;
        break;
    default: // ZOOM_IN: the sheet at the screen's resolution, or twice the fitting size
        if (paperLarger)
            info.sizeScaleRatio = CSize(1, 1);
        else
            info.sizeScaleRatio = CSize(2 * zoomOut.cx - zoomOut.cy, zoomOut.cy);
        break;
    }
    CSize scaled(MulDiv(info.sizeUnscaled.cx, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy),
                 MulDiv(info.sizeUnscaled.cy, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy));
    info.rectScreen =
        CRect(kPreviewMargin, kPreviewMargin, scaled.cx + kPreviewMargin + 3, scaled.cy + kPreviewMargin + 3);
    if (m_nZoomState == ZOOM_OUT) {
        info.rectScreen.OffsetRect((window.cx - info.rectScreen.Width()) / 2 - 1,
                                   (window.cy - info.rectScreen.Height()) / 2 - 1);
        if (page == 1)
            info.rectScreen.OffsetRect(m_nSecondPageOffset, 0);
    } else if (info.rectScreen.Width() < window.cx) {
        // A zoomed sheet narrower than the window stands in its middle.
        info.rectScreen.OffsetRect((window.cx - info.rectScreen.Width()) / 2, 0);
    }
}

BOOL CPreviewView::FindPageRect(CPoint& point, UINT& page) {
    CPoint p(point.x + m_ptScroll.x, point.y + m_ptScroll.y);
    for (page = 0; page < m_nPages; ++page)
        if (m_pageInfo[page].rectScreen.PtInRect(p)) {
            point = p;
            return TRUE;
        }
    return FALSE;
}

void CPreviewView::OnDisplayPageNumber(UINT page, UINT pagesDisplayed) {
    const int which = pagesDisplayed == 1 ? 0 : 1;
    std::string format = SubString(m_pPreviewInfo ? m_pPreviewInfo->m_strPageDesc : std::string(), which);
    if (format.empty())
        format = SubString(AfxLoadClassLibraryString(AFX_IDS_PREVIEWPAGEDESC), which);
    m_strPageNumber = FormatPageNumbers(format, page, page + pagesDisplayed - 1);
    m_bPageNumDisplayed = TRUE;
    if (CFrameWnd* frame = PreviewFrame(this))
        frame->SendMessage(WM_SETMESSAGESTRING, 0,
                           LPARAM(reinterpret_cast<uintptr_t>(m_strPageNumber.c_str())));
}

void CPreviewView::OnDraw(HDC dc) {
    CRect client;
    GetClientRect(&client);
    HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_APPWORKSPACE));
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    if (!m_hdcPrint || !m_pPrintView || !m_pPreviewInfo || !m_pPreviewDC)
        return;
    const CPoint origin(-m_ptScroll.x, -m_ptScroll.y);
    HPEN framePen = ::CreatePen(PS_SOLID, 2, ::GetSysColor(COLOR_WINDOWFRAME));
    HPEN shadowPen = ::CreatePen(PS_SOLID, 3, ::GetSysColor(COLOR_BTNSHADOW));
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    for (UINT i = 0; i < m_nPages; ++i) {
        const int printState = ::SaveDC(m_hdcPrint);
        m_pPreviewDC->SetOutputDC(dc);
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage + i;
        if (m_nCurrentPage + i <= m_pPreviewInfo->GetMaxPage())
            m_pPrintView->OnPrepareDC(*m_pPreviewDC, m_pPreviewInfo);
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(*m_pPreviewDC, HORZRES),
                                           ::GetDeviceCaps(*m_pPreviewDC, VERTRES));
        ::DPtoLP(*m_pPreviewDC, reinterpret_cast<POINT*>(&m_pPreviewInfo->m_rectDraw), 2);

        if (m_pageInfo[i].sizeScaleRatio.cx == 0)
            PositionPage(i);
        CRect r = m_pageInfo[i].rectScreen;
        r.OffsetRect(origin.x, origin.y);
        DrawPageSheet(dc, r, framePen, shadowPen);

        if (!m_pPreviewInfo->m_bContinuePrinting || m_nCurrentPage + i > m_pPreviewInfo->GetMaxPage()) {
            // Nothing is drawn on this page; a first page that has nothing steps back.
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
        m_pPrintView->OnPrint(*m_pPreviewDC, m_pPreviewInfo);
        m_pPreviewDC->ReleaseOutputDC();
        ::RestoreDC(m_hdcPrint, printState);
    }
    ::DeleteObject(framePen);
    ::DeleteObject(shadowPen);
}

void CPreviewView::OnActivateView(BOOL activate, CView*, CView*) {
    if (!activate)
        return;
    CWnd* focus = GetFocus();
    if (m_pToolBar && m_pToolBar->m_hWnd && (!focus || !m_pToolBar->IsChild(focus))) {
        if (CWnd* print = m_pToolBar->GetDlgItem(int(AFX_ID_PREVIEW_PRINT))) {
            print->SetFocus();
            return;
        }
    }
    if (!focus || focus->m_hWnd != m_hWnd)
        SetFocus();
}

void CPreviewView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    for (PAGE_INFO& p : m_pageInfo)
        p.sizeScaleRatio.cx = 0;
    if (m_nZoomState != ZOOM_OUT && m_hdcPrint) {
        PositionPage(0);
        ClampScroll();
    }
    Invalidate(TRUE);
}

BOOL CPreviewView::OnEraseBkgnd(HDC) {
    return TRUE; // OnDraw paints everything
}

void CPreviewView::OnLButtonDown(UINT, CPoint point) {
    UINT page = 0;
    CPoint at = point;
    if (!FindPageRect(at, page))
        return;
    // A click zooms in one step around the point; at the closest zoom it zooms out.
    if (m_nZoomState == ZOOM_IN)
        SetZoomState(ZOOM_OUT, 0, CPoint(0, 0));
    else
        SetZoomState(m_nZoomState + 1, page, at);
}

BOOL CPreviewView::OnMouseWheel(UINT flags, short delta, CPoint) {
    if (m_nZoomState == ZOOM_OUT) {
        if (delta < 0)
            OnNextPage();
        else if (delta > 0)
            OnPrevPage();
        return TRUE;
    }
    const int step = -delta / 2;
    if (flags & MK_SHIFT)
        ScrollBy(step, 0);
    else
        ScrollBy(0, step);
    return TRUE;
}

void CPreviewView::OnKeyDown(UINT ch, UINT, UINT) {
    switch (ch) {
    case VK_NEXT:
        if (m_nZoomState == ZOOM_OUT)
            OnNextPage();
        else
            ScrollBy(0, 120);
        break;
    case VK_PRIOR:
        if (m_nZoomState == ZOOM_OUT)
            OnPrevPage();
        else
            ScrollBy(0, -120);
        break;
    case VK_DOWN:
        ScrollBy(0, 20);
        break;
    case VK_UP:
        ScrollBy(0, -20);
        break;
    case VK_RIGHT:
        ScrollBy(20, 0);
        break;
    case VK_LEFT:
        ScrollBy(-20, 0);
        break;
    case VK_ESCAPE:
        OnPreviewClose();
        break;
    default:
        break;
    }
}

void CPreviewView::OnPreviewClose() {
    if (m_pToolBar) {
        CDialogBar* bar = m_pToolBar;
        m_pToolBar = nullptr;
        if (bar->m_hWnd)
            bar->DestroyWindow();
    }
    if (m_pPreviewInfo)
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    CView* orig = m_pOrigView ? m_pOrigView : m_pPrintView;
    if (orig)
        orig->OnEndPrintPreview(m_pPreviewDC ? m_pPreviewDC->GetSafeHdc() : nullptr, m_pPreviewInfo,
                                POINT{0, 0}, this);
    else
        DestroyWindow();
}

void CPreviewView::OnPreviewPrint() {
    OnPreviewClose();
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNumPageChange() {
    m_nPages = 3 - m_nPages;
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnNextPage() {
    SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage() {
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnZoomIn() {
    if (m_nZoomState != ZOOM_IN)
        SetZoomState(m_nZoomState + 1, 0, CPoint(0, 0));
}

void CPreviewView::OnZoomOut() {
    if (m_nZoomState != ZOOM_OUT)
        SetZoomState(m_nZoomState - 1, 0, CPoint(0, 0));
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* ui) {
    const UINT pages = m_nZoomState == ZOOM_OUT ? m_nPages : m_nZoomOutPages;
    ui->SetText(AfxLoadClassLibraryString(pages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE).c_str());
    ui->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 && m_pPreviewInfo &&
               (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
}

void CPreviewView::OnUpdateNextPage(CCmdUI* ui) {
    ui->Enable(m_pPreviewInfo && m_nCurrentPage + m_nPages - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* ui) {
    ui->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* ui) {
    ui->Enable(m_nZoomState != ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* ui) {
    ui->Enable(m_nZoomState != ZOOM_OUT);
}

void CPreviewView::DrawPageSheet(HDC dc, const CRect& r, HPEN framePen, HPEN shadowPen) {
    const int state = ::SaveDC(dc);
    ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::SelectObject(dc, framePen);
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, shadowPen);
    ::MoveToEx(dc, r.right + 1, r.top + 3, nullptr);
    ::LineTo(dc, r.right + 1, r.bottom + 1);
    ::MoveToEx(dc, r.left + 3, r.bottom + 1, nullptr);
    ::LineTo(dc, r.right + 1, r.bottom + 1);
    CRect sheet(r.left + 1, r.top + 1, r.right - 2, r.bottom - 2);
    ::FillRect(dc, &sheet, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::RestoreDC(dc, state);
}
