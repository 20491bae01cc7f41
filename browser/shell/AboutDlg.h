// CAboutDlg: the About box, on template 101 of the resource module.
#pragma once

#include "platform/ui/classlib/Dialog.h"

class CAboutDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 101;
    explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}
};
