#include "show/card/SlideSettingsDlg.h"

#include "show/card/PlayTimeDlg.h"
#include "show/card/SlideList.h"

#include "platform/resources/Resources.h"
#include "platform/ui/controls/ButtonControl.h"
#include "platform/ui/controls/EditControl.h"
#include "platform/ui/controls/UpDownControl.h"

BEGIN_MESSAGE_MAP(CSlideSettingsDlg, CDialog)
ON_BN_CLICKED(CSlideSettingsDlg::kByClickId, OnByClick)
ON_BN_CLICKED(CSlideSettingsDlg::kByTimerId, OnByTimer)
ON_BN_CLICKED(CSlideSettingsDlg::kApplyAllId, OnApplyAll)
ON_NOTIFY(UDN_DELTAPOS, CSlideSettingsDlg::kSpinId, OnSpin)
END_MESSAGE_MAP()

void CSlideSettingsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, kColourId, m_nColour);
    DDX_Check(dx, kRepeatId, m_bRepeat);
    DDX_Radio(dx, kSizeFirstId, m_nSize);
    DDX_Text(dx, kSecondsId, m_nSeconds);
    DDV_MinMaxInt(dx, m_nSeconds, 0, 99);
    DDX_Check(dx, kApplyAllId, m_bApplyAll);
    DDX_Check(dx, kByClickId, m_bByClick);
    DDX_Check(dx, kByTimerId, m_bByTimer);
}

BOOL CSlideSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendDlgItemMessage(kSpinId, UDM_SETRANGE32, 0, 99);
    SendDlgItemMessage(kSecondsId, EM_LIMITTEXT, 2);
    std::string text;
    if (LoadString(m_texts ? m_texts : AfxGetResourceHandle(), kSmallerSizeText, text))
        SetDlgItemText(kSmallerSizeId, text.c_str());
    EnableForTimer(m_bByTimer != 0);
    return TRUE;
}

void CSlideSettingsDlg::Enable(int id, bool on) {
    ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE);
}

void CSlideSettingsDlg::EnableForTimer(bool byTimer) {
    Enable(kRepeatId, byTimer);
    Enable(kApplyAllId, byTimer);
    Enable(kSecondsId, byTimer && IsDlgButtonChecked(kApplyAllId) == BST_CHECKED);
}

void CSlideSettingsDlg::OnByClick() {
    if (IsDlgButtonChecked(kByClickId) != BST_CHECKED) {
        CheckDlgButton(kByClickId, BST_CHECKED); // one of the two ways is always chosen
        return;
    }
    CheckDlgButton(kByTimerId, BST_UNCHECKED);
    EnableForTimer(false);
}

void CSlideSettingsDlg::OnByTimer() {
    if (IsDlgButtonChecked(kByTimerId) != BST_CHECKED) {
        CheckDlgButton(kByTimerId, BST_CHECKED);
        return;
    }
    CheckDlgButton(kByClickId, BST_UNCHECKED);
    EnableForTimer(true);
}

void CSlideSettingsDlg::OnApplyAll() {
    Enable(kSecondsId, IsDlgButtonChecked(kApplyAllId) == BST_CHECKED);
}

void CSlideSettingsDlg::OnSpin(NMHDR* header, LRESULT* result) {
    const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
    *result = 1;
    StepSecondsEdit(m_hWnd, kSecondsId, spin->iDelta);
}

void CSlideSettingsDlg::EditShowSettings(ISlideList& list, HINSTANCE texts) {
    ShowSettings& s = list.GetShowSettings();
    CSlideSettingsDlg dlg(texts, list.GetViewWnd());
    // The smaller size is mode 3; the dialog shows it as its second button.
    dlg.m_nSize = s.sizeMode == 3 ? 1 : s.sizeMode;
    dlg.m_bByTimer = s.byTimer;
    dlg.m_bByClick = s.byClick;
    dlg.m_nColour = s.background;
    dlg.m_bRepeat = s.repeat;
    dlg.m_nSeconds = 5;
    dlg.m_bApplyAll = 0;
    if (dlg.DoModal() != IDOK)
        return;
    s.sizeMode = dlg.m_nSize == 1 ? 3 : dlg.m_nSize;
    s.byTimer = dlg.m_bByTimer;
    s.byClick = dlg.m_bByClick;
    s.background = dlg.m_nColour;
    if (s.byTimer) {
        s.repeat = dlg.m_bRepeat;
        if (dlg.m_bApplyAll) {
            for (int i = 0; i < list.GetSlideCount(); ++i)
                list.GetSlide(i).duration = dlg.m_nSeconds;
            list.RedrawStrip();
        }
    } else {
        s.repeat = 1; // stepping by hand goes round
    }
}
