// The progress of the card backup's copy in the browser's own progress window (template
// 102, green bar): the copy's steps move its bar and its cancel button stops the copy. The
// questions and error messages of the copy go to the file operations' usual interface.
#pragma once

#include "platform/base/FileOperationUi.h"

#include <memory>
#include <string>

class CProgressDlg;
class CWnd;

class CBackupProgress : public IFileOperationUi {
  public:
    // `questions`: where the questions and errors go (the installed interface when null).
    CBackupProgress(CWnd* owner, std::string message, IFileOperationUi* questions = nullptr);
    ~CBackupProgress() override;

    bool ConfirmDelete(HWND owner, const std::vector<std::string>& items, bool toTrash) override;
    bool ConfirmPermanentDelete(HWND owner, const std::string& item) override;
    OverwriteAnswer ConfirmOverwrite(HWND owner, const OverwriteQuestion& question) override;
    void BeginProgress(HWND owner, const FileOperationProgress& progress) override;
    bool UpdateProgress(const FileOperationProgress& progress) override;
    void EndProgress() override;
    void ShowError(HWND owner, const FileOperationFailure& failure) override;

    // The window while the copy runs; null before and after.
    CProgressDlg* Window() const { return m_dlg.get(); }
    // Called at each step with the window up (tests look at it and may press its cancel).
    void SetStepHook(void (*hook)(CBackupProgress&, void*), void* context) {
        m_hook = hook;
        m_hookContext = context;
    }

  private:
    IFileOperationUi& Questions();

    CWnd* m_owner;
    std::string m_message;
    IFileOperationUi* m_questions;
    std::unique_ptr<CProgressDlg> m_dlg;
    void (*m_hook)(CBackupProgress&, void*) = nullptr;
    void* m_hookContext = nullptr;
};
