// CAboutDlg: the slide-show program's about box, from its own resources.
#pragma once

#include "platform/ui/classlib/Dialog.h"

namespace ravendel {

class CAboutDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 100;
    explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}
};

} // namespace ravendel
