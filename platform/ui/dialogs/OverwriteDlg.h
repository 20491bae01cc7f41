// The question a copy or a move asks before it replaces a file (or merges a folder) of the
// same name: the name, what is there and what would come, and the five answers: yes, yes
// to all, no, no to all, cancel. Closing it or Escape is Cancel.
#pragma once

#include "platform/base/FileOperationUi.h"
#include "platform/ui/classlib/Dialog.h"

#include <string>

class COverwriteDlg : public CDialog {
  public:
    // Button ids (Cancel is IDCANCEL).
    static constexpr int kYesId = 6; // IDYES
    static constexpr int kYesToAllId = 1201;
    static constexpr int kNoId = 7; // IDNO
    static constexpr int kNoToAllId = 1202;
    static constexpr int kTextId = 1200;

    COverwriteDlg(const OverwriteQuestion& question, CWnd* owner);

    // Runs the question; Cancel when the dialog could not be shown.
    OverwriteAnswer Ask();

    // The question's text, as the dialog shows it.
    static std::string TextOf(const OverwriteQuestion& question);

  protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    OverwriteQuestion m_question;
    DialogTemplate m_frame;
};
