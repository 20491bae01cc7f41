// The play-time dialog: how many seconds one slide (or, with "全てに適用", every slide)
// stays on screen. Template 131 of the program's module.
#pragma once

#include "platform/ui/classlib/Dialog.h"

// Moves the seconds of edit `editId` by one step: up to 99, down to 0. The play-time and
// the show-settings dialogs share it.
void StepSecondsEdit(HWND dialog, int editId, int delta);

class CPlayTimeDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 131;
    static constexpr int kSecondsId = 1003;
    static constexpr int kSpinId = 1004;
    static constexpr int kApplyAllId = 1005;

    explicit CPlayTimeDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

    int m_nSeconds = 0;
    int m_bApplyAll = 0;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnApplyAll();
    void OnSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
