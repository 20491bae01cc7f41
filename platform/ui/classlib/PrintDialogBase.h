// What a print dialog hands back, apart from its look: the record of the chosen printer,
// copies and range (PRINTDLG), the settings block (DEVMODE) and the printer context it may
// make. The class library's print loop and preview read it; the common print dialog
// (platform/ui/dialogs/PrintDialog.h) derives from it and asks the user.
#pragma once

#include "platform/print/PrintSettings.h"
#include "platform/ui/classlib/Dialog.h"

#include <string>

// Flags of PRINTDLG
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

struct PRINTDLG {
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;  // the settings (DevMode.h); owned by the caller
    HGLOBAL hDevNames = nullptr; // not used by this system: always null
    HDC hDC = nullptr;           // with PD_RETURNDC (or PD_RETURNIC) after OK
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
};

class CPrintDialogBase : public CDialog {
  public:
    CPrintDialogBase(BOOL printSetupOnly, DWORD flags, CWnd* parent);

    // Without the common dialogs linked there is nobody to ask: IDCANCEL.
    INT_PTR DoModal() override { return IDCANCEL; }

    // Fills the record from the kept settings (or the defaults) without asking: the
    // printer the settings name (or the default one) and, with PD_RETURNDC, its context.
    // FALSE when there is no such printer.
    BOOL GetDefaults();
    // The printer context of the chosen settings; null (and the reason in `why`) when the
    // printer cannot be reached. The record's hDC takes it (the caller deletes it).
    HDC CreatePrinterDC(PrintResult* why = nullptr);
    // An information context of the chosen printer's page, or of the default page when
    // there is no printer (what preview lays its pages out on). The record's hDC takes it.
    HDC CreatePreviewDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    // The settings the record stands for: those of hDevMode, else the defaults.
    PrintSettings GetSettings() const;
    // Puts `settings` into hDevMode: into the same block when it is large enough (so a
    // caller that compares handles keeps its own), else into a new one; the old block is
    // then the caller's to free.
    BOOL SetSettings(const PrintSettings& settings);

    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    // The queue the settings print on (the default destination's when they name none).
    std::string GetDeviceName() const;
    std::string GetDriverName() const { return "CUPS"; }
    // Where the queue prints: its location when it has one, else its name.
    std::string GetPortName() const;
    HGLOBAL GetDevMode() const { return m_pd.hDevMode; }

    PRINTDLG m_pd;

  protected:
    BOOL m_bPrintSetupOnly = FALSE;
};

// Runs `dialog` with the settings block `kept` (when the dialog has none of its own) and
// keeps the block the dialog leaves: the dialog goes on naming it, `kept`'s owner owns it.
INT_PTR AfxRunPrintDialog(HGLOBAL& kept, CPrintDialogBase* dialog);
// The block the class library keeps for a program without an application object.
HGLOBAL& AfxDefaultPrintSettings();

// The common dialogs install the print dialog that CPrintInfo and the application's
// print set-up make; without it they make a CPrintDialogBase.
using PrintDialogFactory = CPrintDialogBase* (*)(BOOL printSetupOnly, DWORD flags, CWnd* parent);
void AfxSetPrintDialogFactory(PrintDialogFactory factory);
CPrintDialogBase* AfxNewPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent = nullptr);
