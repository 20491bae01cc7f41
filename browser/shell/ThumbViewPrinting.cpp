#include "browser/shell/ThumbViewPrinting.h"

#include "browser/shell/CustomPreviewView.h"
#include "browser/shell/DpofDlg.h"
#include "browser/views/ThumbView.h"

void CThumbViewPrinting::Attach(CThumbView* view) {
    Detach();
    m_view = view;
    if (m_view)
        m_view->SetPrinting(this);
}

void CThumbViewPrinting::Detach() {
    if (m_view && m_view->GetPrinting() == this)
        m_view->SetPrinting(nullptr);
    m_view = nullptr;
}

void CThumbViewPrinting::ShowPrintOrder() {
    if (m_view)
        CDpofDlg::ShowForView(m_view->GetList().GetStore(), m_view->GetCurrentFolder(), m_view);
}

void CThumbViewPrinting::OnPrintCommand(UINT id) {
    if (!m_view)
        return;
    const PrintJobParams params{&m_view->GetList().GetStore(), m_view->GetCurrentFolder(), this};
    switch (id) {
    case kPrintCommand:
        m_manager.PrintSelected(&params);
        break;
    case kPrintIndexCommand:
        m_manager.PrintIndex(&params);
        break;
    case kPreviewCommand:
        m_manager.PrintPreview(&params);
        break;
    case kPrintSetupCommand:
        m_manager.PrintSetup();
        break;
    default:
        break;
    }
}

CItemStore* CThumbViewPrinting::GetItemStore() {
    return m_view ? &m_view->GetList().GetStore() : nullptr;
}

int CThumbViewPrinting::GetFilterKind() {
    return m_view ? m_view->GetFilter() : 0;
}

void CThumbViewPrinting::RefreshList() {
    if (m_view)
        m_view->ListChanged();
}

CView* CThumbViewPrinting::GetPrintView() {
    return m_view;
}

BOOL CThumbViewPrinting::DoCustomPreview(const CRuntimeClass* previewClass, CPrintPreviewState* state,
                                         const PrintJobParams* params) {
    return m_view ? OpenCustomPreview(m_view, previewClass, state, params) : FALSE;
}
