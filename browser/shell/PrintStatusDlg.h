// CPrintStatusDlg: the modeless printing-status dialog of the browser's print loop (the
// class library's template 30722): document, printer, where it prints, the page, and
// Cancel, which asks the loop to stop after the page being printed.
#pragma once

#include "platform/ui/classlib/Dialog.h"

class CPrintStatusDlg : public CDialog {
  public:
    static constexpr UINT IDD = 30722;

    explicit CPrintStatusDlg(CWnd* parent);
    ~CPrintStatusDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The dialog of the print loop that runs now, if any: the abort procedure reads its flag.
    static CPrintStatusDlg* GetCurrent() { return s_pCurrent; }

    int m_bUserAbort = 0;

  private:
    static CPrintStatusDlg* s_pCurrent;
};
