// CDvOptionDlg: which stills to take (template 1210, radios 1211-1214), offered by what
// the caller counted.
#pragma once

#include "platform/ui/classlib/Dialog.h"

class CDvOptionDlg : public CDialog {
  public:
    static constexpr UINT kTemplate = 1210;
    explicit CDvOptionDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    int m_choice = -1; // index in 1211-1214
    int m_firstCount = 0;
    int m_secondCount = 0;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
