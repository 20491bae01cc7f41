#include "browser/shell/PrintStatusDlg.h"

#include "browser/shell/PrintLoop.h"

CPrintStatusDlg* CPrintStatusDlg::s_pCurrent = nullptr;

CPrintStatusDlg::CPrintStatusDlg(CWnd* parent) {
    Create(IDD, parent);
    s_pCurrent = this;
}

CPrintStatusDlg::~CPrintStatusDlg() {
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPrintStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadProgramTitle().c_str());
    CenterWindow();
    return TRUE;
}

void CPrintStatusDlg::OnCancel() {
    m_bUserAbort = 1;
    DestroyWindow(); // a modeless dialog ends by going
}
