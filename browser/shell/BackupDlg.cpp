#include "browser/shell/BackupDlg.h"

#include "browser/images/PathUtil.h"
#include "browser/shell/BackupProgress.h"
#include "browser/shell/DpofCard.h"
#include "browser/shell/FolderSelectDlg.h"

#include "platform/base/FileOperation.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Strings.h"
#include "platform/base/Volumes.h"
#include "platform/ui/classlib/DataExchange.h"
#include "platform/ui/classlib/Edit.h"
#include "platform/ui/system/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr const char* kErrorCaption = "エラー";
constexpr const char* kNoFolderText = "バックアップ先フォルダが指定されていません";
constexpr const char* kBadFolderText = "バックアップ先フォルダの指定が正しくありません";
constexpr const char* kNotReadyText = "デバイスの準備ができていません";
constexpr const char* kSearchingText = "ファイル検索中...";
constexpr const char* kNothingText = "バックアップするファイルが見つかりませんでした";
constexpr const char* kReportCaption = "報告";
constexpr const char* kDoneText = "バックアップが完了しました";
constexpr const char* kDoneCaption = "完了";

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A camera's picture: four letters, digits or '_', a number 0001-9999 and the extension
// JPG or jpg exactly. The number, or 0 for any other name.
int PictureNumber(const std::string& name) {
    if (name.size() != 12 || name[8] != '.')
        return 0;
    for (int i = 0; i < 4; ++i)
        if (!IsNameChar(name[i]))
            return 0;
    int number = 0;
    for (int i = 4; i < 8; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    const std::string ext = name.substr(9);
    return ext == "JPG" || ext == "jpg" ? number : 0;
}

std::string Number6(int n) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "IM%06d", n);
    return buffer;
}

} // namespace

CBackupDlg::CBackupDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

void CBackupDlg::SetCardRoot(const std::string& folder) {
    // The drive monitor names the card's picture folder; the walk starts at the card's root.
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    m_cardRoot = root.empty() ? root : FindCardRoot(root);
}

void CBackupDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kFolderEdit, m_folder);
}

BOOL CBackupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_buffer.clear();
    if (CWnd* edit = GetDlgItem(kFolderEdit))
        edit->SendMessage(EM_LIMITTEXT, kFolderMaxChars);
    ReadBuffer();
    return TRUE;
}

void CBackupDlg::ReadBuffer() {
    m_buffer = GetDlgItemText(kFolderEdit);
    if (m_buffer.size() > kFolderMaxChars)
        m_buffer.resize(kFolderMaxChars);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!m_buffer.empty());
}

BOOL CBackupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kFolderEdit && code == EN_CHANGE) {
        ReadBuffer();
        return TRUE;
    }
    if (id == kBrowseButton && code == BN_CLICKED) {
        BrowseFolder();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CBackupDlg::BrowseFolder() {
    CFolderSelectDlg dlg(this);
    dlg.m_path = m_buffer.empty() ? GetHomeFolder() : m_buffer;
    if (dlg.DoModal() != IDOK)
        return;
    m_buffer = dlg.m_path;
    SetDlgItemText(kFolderEdit, m_buffer.c_str());
}

void CBackupDlg::EnableControls(BOOL enable) {
    for (int id : {kFolderEdit, kBrowseButton, int(IDOK), int(IDCANCEL)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(enable);
}

void CBackupDlg::SetStatus(const char* text) {
    SetDlgItemText(kStatusText, text);
    if (CWnd* w = GetDlgItem(kStatusText)) {
        w->Invalidate();
        w->UpdateWindow();
    }
}

void CBackupDlg::OnOK() {
    RunBackup();
}

void CBackupDlg::RunBackup() {
    m_lastResult = BackupCopyResult::Done;
    if (!UpdateData(TRUE))
        return;
    std::string folder = m_folder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    if (folder.empty()) {
        ::MessageBox(m_hWnd, kNoFolderText, kErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // A folder of this machine's file system: an absolute path (a relative one would
    // depend on the program's current folder).
    if (folder[0] != '/') {
        ::MessageBox(m_hWnd, kBadFolderText, kErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    VolumeInfo volume;
    if (!GetVolumeOfPath(folder, volume, false) || !IsFolder(volume.root)) {
        ::MessageBox(m_hWnd, kNotReadyText, kErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    m_folder = folder;
    EnableControls(FALSE);
    SetStatus(kSearchingText);
    CollectFiles(folder);
    if (m_sources.empty()) {
        ::MessageBox(m_hWnd, kNothingText, kReportCaption, MB_OK | MB_ICONINFORMATION);
        EnableControls(TRUE);
        SetStatus("");
        return;
    }
    SetStatus(kCopyingText);
    // The folder of last time may not be there yet (the first backup into the default).
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    m_lastResult = CopyFiles();
    EnableControls(TRUE);
    if (m_lastResult == BackupCopyResult::Done) {
        ::MessageBox(m_hWnd, kDoneText, kDoneCaption, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDOK);
        return;
    }
    SetStatus("");
}

bool CBackupDlg::CollectFiles(const std::string& target) {
    m_nextNumber = 1;
    m_sources.clear();
    m_targets.clear();
    if (m_cardRoot.empty())
        return false;
    bool found = false;
    if (auto dcim = ResolveNoCase(m_cardRoot, "DCIM"); dcim && IsFolder(*dcim)) {
        found = true;
        CollectDcfFiles(target);
    }
    std::vector<FindData> entries;
    ListFolder(m_cardRoot, entries);
    if (std::any_of(entries.begin(), entries.end(),
                    [](const FindData& e) { return e.isFolder && IsOldStyleFolderName(e.name); })) {
        found = true;
        CollectOldStyleFiles(target);
    }
    return found;
}

void CBackupDlg::CollectDcfFiles(const std::string& target) {
    const auto dcim = ResolveNoCase(m_cardRoot, "DCIM");
    if (!dcim)
        return;
    std::vector<FindData> entries;
    ListFolder(*dcim, entries);
    // In the order of their numbers 100-999 (the listing is in name order already).
    for (const FindData& e : entries)
        if (e.isFolder && !(e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsDcfFolderName(e.name))
            CollectFolder(JoinPath(*dcim, e.name), target);
}

void CBackupDlg::CollectOldStyleFiles(const std::string& target) {
    std::vector<FindData> entries;
    ListFolder(m_cardRoot, entries);
    for (const FindData& e : entries)
        if (e.isFolder && !(e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsOldStyleFolderName(e.name))
            CollectFolder(JoinPath(m_cardRoot, e.name), target);
}

bool CBackupDlg::TargetTaken(const std::string& target, const std::string& name) const {
    // A file of the folder of any extension ("IM000001.???"), or a name this list gives out.
    std::vector<FindData> found;
    FindAll(target, name + ".???", found);
    if (!found.empty())
        return true;
    const std::string planned = JoinPath(target, name + ".jpg");
    return std::any_of(m_targets.begin(), m_targets.end(),
                       [&](const std::string& t) { return CompareNoCase(t, planned) == 0; });
}

void CBackupDlg::CollectFolder(const std::string& folder, const std::string& target) {
    std::vector<FindData> entries;
    ListFolder(folder, entries);
    std::vector<std::pair<int, std::string>> pictures;
    for (const FindData& e : entries)
        if (!e.isFolder)
            if (const int n = PictureNumber(e.name))
                pictures.emplace_back(n, e.name);
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, name] : pictures) {
        (void)number;
        while (TargetTaken(target, Number6(m_nextNumber)))
            ++m_nextNumber;
        m_sources.push_back(JoinPath(folder, name));
        m_targets.push_back(JoinPath(target, Number6(m_nextNumber) + ".jpg"));
        ++m_nextNumber;
    }
}

BackupCopyResult CBackupDlg::CopyFiles() {
    if (m_sources.empty() || m_sources.size() != m_targets.size())
        return BackupCopyResult::Failed;
    std::string from, to;
    for (const auto& s : m_sources)
        from += s + '\0';
    for (const auto& t : m_targets)
        to += t + '\0';
    from += '\0';
    to += '\0';
    SHFILEOPSTRUCTA op{};
    op.hwnd = m_hWnd;
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_MULTIDESTFILES;
    op.lpszProgressTitle = kCopyingText;
    CBackupProgress progress(this, kCopyingText, m_questions);
    progress.SetStepHook(m_hook, m_hookContext);
    const int result = RunFileOperation(op, progress, nullptr);
    progress.EndProgress();
    if (op.fAnyOperationsAborted)
        return BackupCopyResult::Cancelled;
    return result == 0 ? BackupCopyResult::Done : BackupCopyResult::Failed;
}
