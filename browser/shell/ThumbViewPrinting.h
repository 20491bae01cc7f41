// CThumbViewPrinting: the thumbnail view's print-order and print commands, which the main
// frame installs on its view. It owns the view's print manager (the printer settings kept
// between jobs) and is the view as printing sees it (IPrintJobView).
#pragma once

#include "browser/shell/PrintJobView.h"
#include "browser/shell/PrintManager.h"
#include "browser/views/ViewPrinting.h"

class CThumbView;

class CThumbViewPrinting : public IViewPrinting, public IPrintJobView {
  public:
    static constexpr UINT kPrintCommand = 57607, kPrintIndexCommand = 32777, kPreviewCommand = 57609,
                          kPrintSetupCommand = 57606;

    CThumbViewPrinting() : m_manager(this) {}
    ~CThumbViewPrinting() override { Detach(); }
    CThumbViewPrinting(const CThumbViewPrinting&) = delete;
    CThumbViewPrinting& operator=(const CThumbViewPrinting&) = delete;

    // Installs itself on the view (SetPrinting), or takes itself off again.
    void Attach(CThumbView* view);
    void Detach();
    CPrintManager& Manager() { return m_manager; }

    // IViewPrinting
    void ShowPrintOrder() override;
    void OnPrintCommand(UINT id) override;
    HGLOBAL GetPrintDevMode() override { return m_manager.GetDevMode(); }

    // IPrintJobView
    CItemStore* GetItemStore() override;
    int GetFilterKind() override;
    void RefreshList() override;
    CView* GetPrintView() override;
    BOOL DoCustomPreview(const CRuntimeClass* previewClass, CPrintPreviewState* state,
                         const PrintJobParams* params) override;

  private:
    CThumbView* m_view = nullptr;
    CPrintManager m_manager;
};
