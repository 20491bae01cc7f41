// The dialogs of the file-operation engine on our windows: the questions before a deletion
// and before a deletion that cannot go to the trash (drawn message boxes, whatever sink the
// program has installed for its other boxes), the question before a file is replaced
// (COverwriteDlg), the progress window with Cancel (CFileOperationProgressDlg) and the
// message of an error. A program creates one at start-up (it needs no window to exist yet);
// it is installed with SetFileOperationUi for as long as it lives, and the previous
// interface comes back after.
// While the progress window is up its owner is disabled, so that nothing else is started
// in it, and the questions are asked over the progress window.
#pragma once

#include "platform/base/FileOperationUi.h"

#include <memory>
#include <string>
#include <vector>

class CFileOperationProgressDlg;

class CFileOperationDialogs : public IFileOperationUi {
  public:
    CFileOperationDialogs();
    ~CFileOperationDialogs() override;
    CFileOperationDialogs(const CFileOperationDialogs&) = delete;
    CFileOperationDialogs& operator=(const CFileOperationDialogs&) = delete;

    bool ConfirmDelete(HWND owner, const std::vector<std::string>& items, bool toTrash) override;
    bool ConfirmPermanentDelete(HWND owner, const std::string& item) override;
    OverwriteAnswer ConfirmOverwrite(HWND owner, const OverwriteQuestion& question) override;
    void BeginProgress(HWND owner, const FileOperationProgress& progress) override;
    bool UpdateProgress(const FileOperationProgress& progress) override;
    void EndProgress() override;
    void ShowError(HWND owner, const FileOperationFailure& failure) override;

    // The texts of the questions, as the boxes show them.
    static std::string DeleteQuestionText(const std::vector<std::string>& items, bool toTrash);
    static std::string PermanentDeleteQuestionText(const std::string& item);
    static constexpr const char* kDeleteCaption = "ファイルの削除の確認";
    static constexpr const char* kDeleteManyCaption = "複数ファイルの削除の確認";
    static constexpr const char* kErrorCaption = "エラー";

  private:
    // The window the questions are asked over: the progress window while one is up.
    HWND QuestionOwner(HWND owner) const;

    struct Shown {
        std::unique_ptr<CFileOperationProgressDlg> dialog;
        HWND owner = nullptr; // disabled while the window is up
        bool ownerWasEnabled = false;
    };
    // Operations can nest (one started from a step of another): one window each.
    std::vector<Shown> m_progress;
    IFileOperationUi* m_previous = nullptr;
};
