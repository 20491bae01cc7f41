// The print preview: a view that shows the pages another view prints, one or two at a time,
// as white sheets with a frame and a shadow, in three zoom states. It draws through a
// CPreviewDC at the printer's scale. The frame is put into preview mode while it lives
// (CView::DoPrintPreview); closing it gives the frame back its bars and its view.
#pragma once

#include "platform/ui/classlib/PreviewDC.h"
#include "platform/ui/classlib/PrintInfo.h"
#include "platform/ui/classlib/PrintPreviewState.h"

class CCmdUI;
class CDialogBar;

// The commands of the class library's preview toolbar.
constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 0xE301;
constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;
constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;
constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
  public:
    CPreviewView();
    ~CPreviewView() override;

    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };
    static constexpr int kPreviewMargin = 8; // around the pages, in screen pixels

    // Prepares printing of `printView` for the preview; FALSE when it declines.
    virtual BOOL SetPrintView(CView* printView);
    // Shows `page` first; with `clearRatios` the pages are laid out again.
    void SetCurrentPage(UINT page, BOOL clearRatios);
    // Zoom state 0-2, zooming in around `point` of the page `page` (client coordinates).
    void SetZoomState(UINT newState, UINT page, CPoint point);
    // The displayed page (0 or 1) under `point`; FALSE when the point is on no page.
    BOOL FindPageRect(CPoint& point, UINT& page);
    // Shows the page numbers (the status text of the frame); `pagesDisplayed` is 1 or 2.
    virtual void OnDisplayPageNumber(UINT page, UINT pagesDisplayed);

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetZoomState() const { return m_nZoomState; }
    UINT GetPagesDisplayed() const { return m_nPages; }
    // The screen rectangle of displayed page 0 or 1 (its frame), as last laid out.
    CRect GetPageRect(UINT page) const { return page < 2 ? m_pageInfo[page].rectScreen : CRect(); }
    // The text OnDisplayPageNumber made last ("ﾍﾟｰｼﾞ 2", "ﾍﾟｰｼﾞ 2-3").
    const std::string& GetPageNumberText() const { return m_strPageNumber; }

    void OnDraw(HDC dc) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    CView* m_pOrigView = nullptr;  // the view that opened the preview
    CView* m_pPrintView = nullptr; // the view whose pages are shown
    CPreviewDC* m_pPreviewDC = nullptr;
    HDC m_hdcPrint = nullptr;                      // the printer context (the print information owns it)
    CPrintPreviewState* m_pPreviewState = nullptr; // owned from DoPrintPreview on
    CDialogBar* m_pToolBar = nullptr;              // deletes itself
    CPrintInfo* m_pPreviewInfo = nullptr;

  protected:
    DECLARE_MESSAGE_MAP()
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(HDC dc);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);

  public:
    // Commands and their update handlers; derived previews bind them to their own ids.
    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNumPageChange();
    void OnNextPage();
    void OnPrevPage();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNumPageChange(CCmdUI* ui);
    void OnUpdateNextPage(CCmdUI* ui);
    void OnUpdatePrevPage(CCmdUI* ui);
    void OnUpdateZoomIn(CCmdUI* ui);
    void OnUpdateZoomOut(CCmdUI* ui);

  protected:
    struct PAGE_INFO {
        CRect rectScreen;       // the page's frame in client coordinates (before scrolling)
        CSize sizeUnscaled;     // the sheet at the screen's resolution
        CSize sizeScaleRatio;   // screen / sheet for the zoom state; cx 0: not laid out
        CSize sizeZoomOutRatio; // the ratio that fits the sheet into the window
    };

    void PositionPage(UINT page);
    // A page's frame, its shadow to the right and below, and the white sheet inside.
    static void DrawPageSheet(HDC dc, const CRect& r, HPEN framePen, HPEN shadowPen);
    void SetScaledSize(UINT page);
    CSize CalcPageDisplaySize();
    static CSize CalcScaleRatio(CSize screenSize, CSize actualSize);
    void ClampScroll();
    void ScrollBy(int dx, int dy);

    PAGE_INFO m_pageInfo[2];
    PAGE_INFO* m_pPageInfo = m_pageInfo;
    BOOL m_bPageNumDisplayed = FALSE;
    UINT m_nZoomOutPages = 1; // the page count shown when zoomed out
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nMaxPages = 2;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1; // pages shown now: 1 or 2
    int m_nSecondPageOffset = 0;
    CSize m_sizePrinterPPI{300, 300};
    CSize m_sizeScreenPPI{96, 96};
    CPoint m_ptScroll;      // how far a zoomed page is scrolled
    CPoint m_ptCenterPoint; // the page point a zoom keeps under the pointer
    std::string m_strPageNumber;
};
