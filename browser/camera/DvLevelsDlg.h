// CDvLevelsDlg: four picture levels 0-50 (template 160) in edits 1050, 1052, 1046, 1048,
// each with its up-down control, and the standard/custom radio 1054.
#pragma once

#include "platform/ui/classlib/Dialog.h"

class CDvLevelsDlg : public CDialog {
  public:
    static constexpr UINT kTemplate = 160;
    static constexpr int kMax = 50;
    // Edits and their up-down controls.
    static constexpr int kEdits[4] = {1050, 1052, 1046, 1048};
    static constexpr int kSpins[4] = {1051, 1053, 1047, 1049};

    explicit CDvLevelsDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    int m_mode = -1;
    int m_levels[4] = {0, 0, 0, 0};

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Show(int i);
};
