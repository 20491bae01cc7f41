// The window a file operation shows while it runs: what it does, the file it is at and
// where it goes (no names for a simple progress), a bar over the bytes and files done, and
// Cancel. Modeless; between steps the operation lets the queue run through Update, which
// serves the button and the painting and says whether the user cancelled.
#pragma once

#include "platform/base/FileOperationUi.h"
#include "platform/ui/classlib/Dialog.h"
#include "platform/ui/classlib/ProgressCtrl.h"

#include <string>

class CFileOperationProgressDlg : public CDialog {
  public:
    static constexpr int kActionId = 1300; // what the operation does
    static constexpr int kSourceId = 1301; // the item being handled
    static constexpr int kTargetId = 1302; // where it goes
    static constexpr int kBarId = 1303;

    CFileOperationProgressDlg();
    ~CFileOperationProgressDlg() override;

    // Shows the window over `owner` (centred on it; on the work area without one).
    BOOL Open(HWND owner, const FileOperationProgress& progress);
    // Shows the step and serves the queue; false once the user cancelled.
    bool Update(const FileOperationProgress& progress);
    void Close();

    bool IsCancelled() const { return m_cancelled; }

    // The caption and the line of what is done for an operation.
    static std::string CaptionOf(const FileOperationProgress& progress);
    static std::string ActionOf(UINT function);

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

  private:
    void Show(const FileOperationProgress& progress);
    void SetText(int id, const std::string& text);
    void PumpWaiting();

    DialogTemplate m_frame;
    CProgressCtrl m_bar;
    int m_barTop = 0; // dialog units
    bool m_simple = false;
    bool m_cancelled = false;
};
