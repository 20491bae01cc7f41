// The class library's printing-status dialog: modeless while a print loop runs, it names
// the document, the printer, where it prints and the page being printed; Cancel asks the
// loop to stop. Its template (30722) and the texts of the loop are the class library's own
// resources (resources/shared/classlib.rsrc), found in the default resource module.
#pragma once

#include "platform/print/PrintDocument.h"
#include "platform/ui/classlib/Dialog.h"

#include <string>

constexpr UINT AFX_IDD_PRINTDLG = 30722;
constexpr UINT AFX_IDD_PREVIEW_TOOLBAR = 30721;
constexpr int AFX_IDC_PRINT_DOCNAME = 201;
constexpr int AFX_IDC_PRINT_PRINTERNAME = 202;
constexpr int AFX_IDC_PRINT_PORTNAME = 203;
constexpr int AFX_IDC_PRINT_PAGENUM = 204;

constexpr UINT AFX_IDS_PRINTONPORT = 61504;     // "%1 へ出力中"
constexpr UINT AFX_IDS_ONEPAGE = 61505;         // the preview's one-page button
constexpr UINT AFX_IDS_TWOPAGE = 61506;         // the preview's two-page button
constexpr UINT AFX_IDS_PRINTPAGENUM = 61507;    // "ﾍﾟｰｼﾞ %u"
constexpr UINT AFX_IDS_PREVIEWPAGEDESC = 61508; // "ﾍﾟｰｼﾞ %u\nﾍﾟｰｼﾞ %u-%u\n"
constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 61702;

class CPrintingDialog : public CDialog {
  public:
    // Creates the modeless dialog (hidden until shown) and clears the user-abort flag.
    explicit CPrintingDialog(CWnd* parent);
    ~CPrintingDialog() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Set by Cancel; read by AfxPrintAbortProc.
    static bool s_bUserAbort;
};

// The abort procedure of the class library's print loop: while the user has not cancelled
// and messages wait, they are pumped (so the status dialog and the program answer). FALSE
// once the user cancelled or the quit message came; the quit message is kept for
// AfxRepostPrintQuit.
BOOL AfxPrintAbortProc(HDC dc, int code);
// Posts the quit message again if the abort procedure took one, so the program's own loop
// still ends; called when a print loop is over.
void AfxRepostPrintQuit();

// A string of the class library: the default resource module's, or its built-in text.
std::string AfxLoadClassLibraryString(UINT id);
// `format` with "%1" replaced by `arg`.
std::string AfxFormatString1(const std::string& format, const std::string& arg);
