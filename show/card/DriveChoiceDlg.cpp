#include "show/card/DriveChoiceDlg.h"

#include "platform/resources/Resources.h"
#include "platform/ui/controls/ComboBoxControl.h"

BOOL CDriveChoiceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const auto& d : m_drives)
        SendDlgItemMessage(kDrivesId, CB_ADDSTRING, 0, LPARAM(d.c_str()));
    SendDlgItemMessage(kDrivesId, CB_SETCURSEL, 0);
    if (!m_nLoadMode) {
        HINSTANCE texts = m_texts ? m_texts : AfxGetResourceHandle();
        std::string text;
        if (LoadString(texts, kSaveCaption, text))
            SetWindowText(text.c_str());
        if (LoadString(texts, kSaveQuestion, text))
            SetDlgItemText(kQuestionId, text.c_str());
    }
    return TRUE;
}

void CDriveChoiceDlg::OnOK() {
    const LRESULT chosen = SendDlgItemMessage(kDrivesId, CB_GETCURSEL);
    if (chosen < 0 || size_t(chosen) >= m_drives.size())
        return; // nothing chosen: the dialog stays
    m_chosen = m_drives[size_t(chosen)];
    CDialog::OnOK();
}
