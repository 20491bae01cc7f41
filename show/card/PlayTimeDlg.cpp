#include "show/card/PlayTimeDlg.h"

#include "platform/ui/controls/EditControl.h"
#include "platform/ui/controls/UpDownControl.h"

#include <algorithm>

void StepSecondsEdit(HWND dialog, int editId, int delta) {
    BOOL translated = FALSE;
    int value = int(::GetDlgItemInt(dialog, editId, &translated, FALSE));
    if (!translated)
        value = 0;
    value = std::clamp(value + (delta > 0 ? 1 : -1), 0, 99);
    ::SetDlgItemInt(dialog, editId, UINT(value), FALSE);
}

BEGIN_MESSAGE_MAP(CPlayTimeDlg, CDialog)
ON_BN_CLICKED(CPlayTimeDlg::kApplyAllId, OnApplyAll)
ON_NOTIFY(UDN_DELTAPOS, CPlayTimeDlg::kSpinId, OnSpin)
END_MESSAGE_MAP()

void CPlayTimeDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kSecondsId, m_nSeconds);
    DDV_MinMaxInt(dx, m_nSeconds, 0, 99);
}

BOOL CPlayTimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The spin counts upward, so that its upper arrow proposes +1.
    SendDlgItemMessage(kSpinId, UDM_SETRANGE32, 0, 99);
    SendDlgItemMessage(kSecondsId, EM_LIMITTEXT, 2);
    ::SetFocus(::GetDlgItem(m_hWnd, kSecondsId));
    SendDlgItemMessage(kSecondsId, EM_SETSEL, 0, -1);
    return FALSE; // the focus is set
}

void CPlayTimeDlg::OnOK() {
    m_bApplyAll = 0;
    CDialog::OnOK();
}

void CPlayTimeDlg::OnApplyAll() {
    if (!UpdateData(TRUE))
        return; // the value was refused; the dialog stays
    m_bApplyAll = 1;
    EndDialog(IDOK);
}

void CPlayTimeDlg::OnSpin(NMHDR* header, LRESULT* result) {
    const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
    *result = 1; // the edit holds the value, not the spin
    StepSecondsEdit(m_hWnd, kSecondsId, spin->iDelta);
}
