#include "show/card/ImportChoiceDlg.h"

#include "show/ShowSettings.h"

void CImportChoiceDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, kChoiceFirstId, m_nChoice);
}

void CImportChoiceDlg::EditImportChoice(ShowSettings& settings, CWnd* parent) {
    CImportChoiceDlg dlg(parent);
    dlg.m_nChoice = settings.importChoice;
    if (dlg.DoModal() == IDOK)
        settings.importChoice = dlg.m_nChoice;
}
