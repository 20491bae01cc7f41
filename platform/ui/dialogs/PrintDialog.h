// The frame of the print dialog: the printer to use (from a list the caller fills with the
// printers it knows), the number of copies and the range. The printing layer supplies the
// printers and keeps the settings; this dialog only asks the user.
#pragma once

#include "platform/ui/classlib/Dialog.h"

#include <string>
#include <vector>

class CPrintDialog : public CDialog {
  public:
    explicit CPrintDialog(BOOL printSetupOnly = FALSE, CWnd* parent = nullptr);

    INT_PTR DoModal() override;

    std::vector<std::string> m_printers;
    int m_nPrinter = 0; // index into m_printers
    int m_nCopies = 1;  // 1 to 999
    int m_nRange = 0;   // 0 all, 1 selection
    BOOL m_bSelectionEnabled = FALSE;

    std::string GetDeviceName() const {
        return m_nPrinter >= 0 && m_nPrinter < int(m_printers.size()) ? m_printers[size_t(m_nPrinter)]
                                                                      : std::string();
    }
    int GetCopies() const { return m_nCopies; }
    BOOL PrintSelection() const { return m_nRange == 1; }

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

  private:
    BOOL m_bSetupOnly = FALSE;
    DialogTemplate m_frame;
};
