#include "browser/shell/BackupProgress.h"

#include "browser/shell/ProgressDlg.h"
#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/system/Window.h"

CBackupProgress::CBackupProgress(CWnd* owner, std::string message, IFileOperationUi* questions)
    : m_owner(owner), m_message(std::move(message)), m_questions(questions) {}

CBackupProgress::~CBackupProgress() {
    EndProgress();
}

IFileOperationUi& CBackupProgress::Questions() {
    IFileOperationUi& installed = m_questions ? *m_questions : GetFileOperationUi();
    // Never ask ourselves: the installed interface may be this object while it runs.
    static NoFileOperationUi none;
    return &installed == this ? none : installed;
}

bool CBackupProgress::ConfirmDelete(HWND owner, const std::vector<std::string>& items, bool toTrash) {
    return Questions().ConfirmDelete(owner, items, toTrash);
}

bool CBackupProgress::ConfirmPermanentDelete(HWND owner, const std::string& item) {
    return Questions().ConfirmPermanentDelete(owner, item);
}

OverwriteAnswer CBackupProgress::ConfirmOverwrite(HWND owner, const OverwriteQuestion& question) {
    return Questions().ConfirmOverwrite(m_dlg && m_dlg->GetSafeHwnd() ? m_dlg->GetSafeHwnd() : owner,
                                        question);
}

void CBackupProgress::ShowError(HWND owner, const FileOperationFailure& failure) {
    Questions().ShowError(m_dlg && m_dlg->GetSafeHwnd() ? m_dlg->GetSafeHwnd() : owner, failure);
}

void CBackupProgress::BeginProgress(HWND, const FileOperationProgress& progress) {
    EndProgress();
    m_dlg = std::make_unique<CProgressDlg>();
    if (!m_dlg->Create(m_owner)) {
        m_dlg.reset();
        return;
    }
    m_dlg->SetMessage(m_message.c_str());
    m_dlg->SetBarColour(CProgressDlg::kGreen);
    m_dlg->SetProgress(progress.Percent(), 100);
    m_dlg->ShowWindow(SW_SHOW);
    m_dlg->UpdateWindow();
}

bool CBackupProgress::UpdateProgress(const FileOperationProgress& progress) {
    if (!m_dlg || !m_dlg->GetSafeHwnd())
        return true;
    m_dlg->SetProgress(progress.Percent(), 100);
    if (m_hook)
        m_hook(*this, m_hookContext);
    // Serve what waits (the cancel button, painting) without waiting for more.
    const HWND dlg = m_dlg->GetSafeHwnd();
    MSG msg;
    while (::IsWindow(dlg) && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            return false;
        }
        if ((msg.hwnd == dlg || ::IsChild(dlg, msg.hwnd)) && CWnd::WalkPreTranslateTree(dlg, &msg))
            continue;
        ::PumpRetrievedMessage(msg);
    }
    return !(m_dlg && m_dlg->IsCancelled());
}

void CBackupProgress::EndProgress() {
    if (m_dlg && m_dlg->GetSafeHwnd())
        m_dlg->DestroyWindow();
    m_dlg.reset();
}
