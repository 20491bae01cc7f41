// The import-choice dialog (template 2010 of the program's module): which of the browser's
// pictures to take. The program keeps the choice with the show settings.
#pragma once

#include "platform/ui/classlib/Dialog.h"

struct ShowSettings;

class CImportChoiceDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 2010;
    static constexpr int kChoiceFirstId = 2011;

    explicit CImportChoiceDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

    // The dialog on the stored choice; OK stores the new one.
    static void EditImportChoice(ShowSettings& settings, CWnd* parent);

    int m_nChoice = -1;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
};
