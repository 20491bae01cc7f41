#include "browser/camera/DvOptionDlg.h"

#include "platform/ui/classlib/DataExchange.h"

void CDvOptionDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Radio(dx, 1211, m_choice);
}

BOOL CDvOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND self = GetSafeHwnd();
    if (m_firstCount <= 0) {
        ::EnableWindow(::GetDlgItem(self, 1211), FALSE);
        ::EnableWindow(::GetDlgItem(self, 1212), FALSE);
        CheckRadioButton(1211, 1214, 1213);
    } else if (m_secondCount <= 0) {
        ::EnableWindow(::GetDlgItem(self, 1211), FALSE);
        if (m_choice == 0)
            CheckRadioButton(1211, 1214, 1212);
    }
    return TRUE;
}
