// CPrintManager: the browser's printing, owned by the thumbnail view. It keeps the printer
// settings (DEVMODE) chosen in the last print or set-up dialog until the program ends, and
// runs the print loop for the selected pictures and the index sheet.
#pragma once

#include "browser/shell/PrintJobParams.h"
#include "platform/base/WinTypes.h"

class CPrintDialogBase;
class CPrintJob;
class IPrintJobView;

class CPrintManager {
  public:
    explicit CPrintManager(IPrintJobView* view);
    virtual ~CPrintManager();
    CPrintManager(const CPrintManager&) = delete;
    CPrintManager& operator=(const CPrintManager&) = delete;

    // The set-up form of the print dialog.
    virtual void PrintSetup();
    // One page for each selected picture. 1 when there was nothing to do (no dialog).
    virtual int PrintSelected(const PrintJobParams* params);
    // The index sheet of every item the view shows.
    virtual int PrintIndex(const PrintJobParams* params);
    virtual int PrintPreview(const PrintJobParams* params);
    // The kept settings, or none; the manager keeps owning them.
    virtual HGLOBAL GetDevMode() { return m_hDevMode; }

    // Runs `dialog` with the kept settings and keeps what it leaves. 1 on OK, else 0.
    int RunPrintDialog(CPrintDialogBase* dialog);

    // The text shown when the server refused or lost a job that had gone out.
    static constexpr const char* kJobFailedText = "印刷できませんでした。";

  protected:
    // Prints `job`: 1 when nothing was printed because the user or the job declined, else 0.
    int PrintLoop(CPrintJob& job);
    int StartPreview(const PrintJobParams* params);

    HGLOBAL m_hDevMode = nullptr;
    IPrintJobView* m_pView = nullptr;
};
