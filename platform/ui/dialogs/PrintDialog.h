// The print dialog over the print server's destinations: the printer (with its state and
// where it is), copies and collation, the page range, paper and orientation; in its
// print-setup form only the printer, paper and orientation. The settings come from and go
// back to the caller's settings block (m_pd.hDevMode); with PD_RETURNDC the printer's
// context is made on OK. With no print server or no printer the user is told so and the
// dialog does not open (DoModal gives IDCANCEL).
#pragma once

#include "platform/print/PrintDestination.h"
#include "platform/ui/classlib/PrintDialogBase.h"

#include <string>
#include <vector>

class CPrintDialog : public CPrintDialogBase {
  public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                        PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* parent = nullptr);

    INT_PTR DoModal() override;

    // The destinations the dialog listed (filled by DoModal).
    const std::vector<PrintDestination>& GetDestinations() const { return m_destinations; }

    // Control ids, for the tests and for programs that look into the dialog.
    static constexpr int kPrinter = 1139;
    static constexpr int kPrinterInfo = 1093;
    static constexpr int kPaper = 1137;
    static constexpr int kPortrait = 1059;
    static constexpr int kLandscape = 1060;
    static constexpr int kAll = 1056;
    static constexpr int kSelection = 1057;
    static constexpr int kPages = 1058;
    static constexpr int kFrom = 1152;
    static constexpr int kTo = 1153;
    static constexpr int kCopies = 1154;
    static constexpr int kCopiesSpin = 1155;
    static constexpr int kCollate = 1041;
    static constexpr int kPrintToFile = 1040;

    // The texts shown instead of the dialog.
    static const char* const kNoServerText;
    static const char* const kNoPrinterText;

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    void BuildTemplate();
    void FillPapers(const std::string& keep);
    void ShowPrinterInfo();
    int ChosenPrinter() const;
    void Refuse(const char* text, int focusId);

    std::vector<PrintDestination> m_destinations;
    PrintSettings m_settings;
    int m_nPrinter = 0;
    DialogTemplate m_frame;
};
