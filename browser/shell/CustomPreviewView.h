// CCustomPreviewView: the print preview of the index sheet, inside the main window, with
// the browser's own toolbar (template 172) and caption strip. It keeps its own index job,
// which lays the pages out again on every paint, so the preview follows the view.
#pragma once

#include "browser/shell/PrintJobParams.h"
#include "platform/ui/classlib/PreviewView.h"

class CCaptionDialogBar;
class CIndexPrintJob;

class CCustomPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CCustomPreviewView)

  public:
    // The toolbar's commands.
    static constexpr UINT kNextPage = 2000, kPrevPage = 2001, kNumPage = 2002, kZoomIn = 2003,
                          kZoomOut = 2004, kClose = 2005, kPrintIndex = 2006;
    static constexpr UINT kToolBarTemplate = 172;
    // Sent to the main window after 2006 closed the preview: print the index sheet.
    static constexpr UINT kPrintIndexCommand = 32777;

    CCustomPreviewView() = default;
    ~CCustomPreviewView() override;

    // Copies the parameters and makes the preview's own index job from the copy.
    void SetJob(const PrintJobParams* params);
    void SetCaptionStrip(CCaptionDialogBar* strip) { m_pCaptionStrip = strip; }

    void OnDraw(HDC dc) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    CIndexPrintJob* GetJob() const { return m_pJob; }
    const PrintJobParams* GetParams() const { return m_pParams; }
    CCaptionDialogBar* GetCaptionStrip() const { return m_pCaptionStrip; }

    void OnCmdNextPage();
    void OnCmdPrevPage();
    void OnCmdPrintIndex();

  protected:
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    PrintJobParams* m_pParams = nullptr;
    CCaptionDialogBar* m_pCaptionStrip = nullptr;
    CIndexPrintJob* m_pJob = nullptr;
};

// Opens the custom preview of `view`'s index sheet in the main frame: the view object of
// `previewClass` (CCustomPreviewView or derived), the caption strip and the toolbar, the
// job, then the view's window. FALSE when nothing was opened (the caller deletes `state`);
// TRUE also when the preview opened and closed again because the view declined to print.
BOOL OpenCustomPreview(CView* view, const CRuntimeClass* previewClass, CPrintPreviewState* state,
                       const PrintJobParams* params);
