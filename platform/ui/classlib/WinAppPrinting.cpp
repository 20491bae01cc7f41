// The application's kept print settings and its print set-up command.
#include "platform/base/Memory.h"
#include "platform/ui/classlib/PrintDialogBase.h"
#include "platform/ui/classlib/WinApp.h"

#include <memory>

INT_PTR CWinApp::DoPrintDialog(CPrintDialogBase* dialog) {
    return AfxRunPrintDialog(m_hDevMode, dialog);
}

void CWinApp::OnFilePrintSetup() {
    std::unique_ptr<CPrintDialogBase> dialog(AfxNewPrintDialog(
        TRUE, PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE, m_pMainWnd));
    DoPrintDialog(dialog.get());
}
