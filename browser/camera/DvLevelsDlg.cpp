#include "browser/camera/DvLevelsDlg.h"

#include "platform/ui/classlib/DataExchange.h"
#include "platform/ui/controls/UpDownControl.h"
#include "platform/ui/system/Beep.h"

#include <cstdlib>
#include <string>

void CDvLevelsDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Radio(dx, 1054, m_mode);
    for (int i = 0; i < 4; ++i) {
        DDX_Text(dx, kEdits[i], m_levels[i]);
        DDV_MinMaxInt(dx, m_levels[i], 0, kMax);
    }
}

BOOL CDvLevelsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : kEdits)
        SendDlgItemMessage(id, EM_LIMITTEXT, 2);
    return TRUE;
}

void CDvLevelsDlg::Show(int i) {
    SetDlgItemInt(kEdits[i], UINT(m_levels[i]));
}

BOOL CDvLevelsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    for (int i = 0; header && i < 4; ++i) {
        if (int(header->idFrom) != kSpins[i] || header->code != UDN_DELTAPOS)
            continue;
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        BOOL ok = FALSE;
        int v = int(GetDlgItemInt(kEdits[i], &ok, TRUE));
        if (!ok)
            v = m_levels[i];
        // The up arrow reports a negative change.
        v = change->iDelta < 0 ? (v < kMax ? v + 1 : kMax) : (v > 0 ? v - 1 : 0);
        m_levels[i] = v;
        Show(i);
        *result = 1; // the control keeps no value of its own
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CDvLevelsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE) {
        for (int i = 0; i < 4; ++i) {
            if (kEdits[i] != id)
                continue;
            const std::string text = GetDlgItemText(id);
            if (text.empty() || text == "-")
                break;
            const int v = std::atoi(text.c_str());
            if (v < 0 || v > kMax) {
                ::Beep(100, 100);
                m_levels[i] = v < 0 ? 0 : kMax;
                Show(i);
            } else {
                m_levels[i] = v;
            }
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
