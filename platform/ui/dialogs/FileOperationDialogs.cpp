#include "platform/ui/dialogs/FileOperationDialogs.h"

#include "platform/base/Files.h"
#include "platform/ui/classlib/DrawnMessageBox.h"
#include "platform/ui/dialogs/FileOperationProgressDlg.h"
#include "platform/ui/dialogs/OverwriteDlg.h"

#include <sys/stat.h>

namespace {

// The questions are always put to the user on the screen: a sink that answers every box
// with its first button would say yes to deleting files for good.
int Ask(HWND owner, const std::string& text, const char* caption, UINT type) {
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    return ShowDrawnMessageBox(request);
}

bool IsFolderPath(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CFileOperationDialogs::CFileOperationDialogs() : m_previous(SetFileOperationUi(this)) {}

CFileOperationDialogs::~CFileOperationDialogs() {
    while (!m_progress.empty())
        EndProgress();
    SetFileOperationUi(m_previous);
}

std::string CFileOperationDialogs::DeleteQuestionText(const std::vector<std::string>& items, bool toTrash) {
    if (items.size() == 1) {
        const char* what = IsFolderPath(items.front()) ? "このフォルダ" : "このファイル";
        return "[ " + items.front() + " ]\n" + what +
               (toTrash ? "をごみ箱に移しますか？" : "を削除しますか？\n削除すると元に戻せません。");
    }
    const std::string count = std::to_string(items.size());
    return toTrash ? "これらの " + count + " 個の項目をごみ箱に移しますか？"
                   : "これらの " + count + " 個の項目を削除しますか？\n削除すると元に戻せません。";
}

std::string CFileOperationDialogs::PermanentDeleteQuestionText(const std::string& item) {
    return "[ " + item + " ]\nこの項目はごみ箱に移せません。\n完全に削除しますか？";
}

HWND CFileOperationDialogs::QuestionOwner(HWND owner) const {
    if (!m_progress.empty() && ::IsWindow(m_progress.back().dialog->GetSafeHwnd()))
        return m_progress.back().dialog->GetSafeHwnd();
    return owner && ::IsWindow(owner) ? owner : nullptr;
}

bool CFileOperationDialogs::ConfirmDelete(HWND owner, const std::vector<std::string>& items, bool toTrash) {
    if (items.empty())
        return true;
    const std::string text = DeleteQuestionText(items, toTrash);
    // What cannot be undone is asked with No as the default.
    const UINT type = MB_YESNO | (toTrash ? MB_ICONQUESTION : MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    return Ask(QuestionOwner(owner), text, items.size() == 1 ? kDeleteCaption : kDeleteManyCaption, type) ==
           IDYES;
}

bool CFileOperationDialogs::ConfirmPermanentDelete(HWND owner, const std::string& item) {
    const std::string text = PermanentDeleteQuestionText(item);
    return Ask(QuestionOwner(owner), text, kDeleteCaption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) ==
           IDYES;
}

OverwriteAnswer CFileOperationDialogs::ConfirmOverwrite(HWND owner, const OverwriteQuestion& question) {
    HWND over = QuestionOwner(owner);
    COverwriteDlg dlg(question, over ? CWnd::FromHandle(over) : nullptr);
    return dlg.Ask();
}

void CFileOperationDialogs::BeginProgress(HWND owner, const FileOperationProgress& progress) {
    Shown s;
    s.dialog = std::make_unique<CFileOperationProgressDlg>();
    s.owner = owner && ::IsWindow(owner) ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    if (s.owner) {
        s.ownerWasEnabled = ::IsWindowEnabled(s.owner) != FALSE;
        ::EnableWindow(s.owner, FALSE);
    }
    s.dialog->Open(s.owner, progress);
    m_progress.push_back(std::move(s));
}

bool CFileOperationDialogs::UpdateProgress(const FileOperationProgress& progress) {
    if (m_progress.empty())
        return true;
    return m_progress.back().dialog->Update(progress);
}

void CFileOperationDialogs::EndProgress() {
    if (m_progress.empty())
        return;
    Shown s = std::move(m_progress.back());
    m_progress.pop_back();
    HWND self = s.dialog->GetSafeHwnd();
    const bool wasActive = self && ::GetActiveWindow() == self;
    s.dialog->Close();
    if (s.owner && ::IsWindow(s.owner) && s.ownerWasEnabled) {
        ::EnableWindow(s.owner, TRUE);
        if (wasActive)
            ::SetActiveWindow(s.owner);
    }
}

void CFileOperationDialogs::ShowError(HWND owner, const FileOperationFailure& failure) {
    Ask(QuestionOwner(owner), failure.text, kErrorCaption, MB_OK | MB_ICONHAND);
}
