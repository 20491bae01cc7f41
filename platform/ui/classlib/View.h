// A view: the child window of a frame that shows its document.
#pragma once

#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/classlib/Wnd.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CPrintInfo;
class CPreviewView;
struct CPrintPreviewState;

constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;

// What a frame and its views are created with.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    class CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
  public:
    CDocument* GetDocument() const { return m_pDocument; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(HDC dc) {}
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame) {}
    // Drags over the view, from a COleDropTarget registered on it; the defaults refuse.
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) { return DROPEFFECT_NONE; }
    virtual void OnDragLeave() {}
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) { return FALSE; }
    virtual DROPEFFECT OnDropEx(COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList, CPoint point) {
        return DROPEFFECT(-1);
    }

    // Printing and preview (ViewPrinting.cpp). The context is the printer's during a print
    // run and the preview context's during preview; OnPrepareDC without print information
    // prepares a screen context.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(HDC dc, CPrintInfo* info) {}
    virtual void OnPrepareDC(HDC dc, CPrintInfo* info = nullptr);
    virtual void OnPrint(HDC dc, CPrintInfo* info);
    virtual void OnEndPrinting(HDC dc, CPrintInfo* info) {}
    virtual void OnEndPrintPreview(HDC dc, CPrintInfo* info, POINT point, CPreviewView* view);
    // Asks the user (or, for preview and direct printing, takes the kept printer) and
    // leaves the printer's context in the print information; FALSE when there is none.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // Puts the main frame into preview mode with a view of `previewViewClass` that shows
    // `printView`'s pages; `toolbarId` is the dialog template of its bar (0: none). The
    // preview owns `state` from then on. FALSE when the preview could not be opened.
    BOOL DoPrintPreview(UINT toolbarId, CView* printView, const CRuntimeClass* previewViewClass,
                        CPrintPreviewState* state);
    // The class library's print command: prepare, the status dialog, page by page.
    void OnFilePrint();
    void OnFilePrintPreview();

  protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;
    friend class CDocument;
};
