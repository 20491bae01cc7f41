#include "browser/shell/FolderSelectDlg.h"

#include "browser/images/PathUtil.h"
#include "platform/base/Files.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/DataExchange.h"
#include "platform/ui/system/MessageBox.h"

#include <unistd.h>

BEGIN_MESSAGE_MAP(CFolderSelectDlg, CDialog)
ON_COMMAND(kNewFolderButton, OnNewFolder)
ON_WM_TIMER()
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

CFolderSelectDlg::CFolderSelectDlg(CWnd* parent)
    : CDialog(kFolderSelectTemplate, parent), m_tree(std::make_unique<CFolderTree>()) {}

CFolderSelectDlg::~CFolderSelectDlg() {
    DeleteTree();
}

void CFolderSelectDlg::DeleteTree() {
    if (m_tree && ::IsWindow(m_tree->GetSafeHwnd()))
        m_tree->DestroyWindow();
    m_tree.reset();
}

BOOL CFolderSelectDlg::DestroyWindow() {
    DeleteTree();
    return CDialog::DestroyWindow();
}

void CFolderSelectDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kFolderPathEdit, m_path);
    DDV_MaxChars(dx, m_path, kFolderPathMaxChars);
}

BOOL CFolderSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    m_initialPath = m_path;
    std::string desktop;
    GetDesktopPath(desktop);
    if (m_path == desktop)
        SetDlgItemText(kFolderPathEdit, LastComponent(desktop).c_str());
    RECT r{};
    if (CWnd* place = GetDlgItem(kFolderTreePlace)) {
        place->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    if (!m_tree)
        m_tree = std::make_unique<CFolderTree>();
    if (m_tree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_EDITLABELS, r, this, kFolderTreeId)) {
        m_tree->ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES);
        m_tree->InitShellRoot();
    }
    SetTimer(kFolderSelectTimer, kFolderSelectDelayMs);
    ::SetCursor(previous ? previous : ::LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
}

void CFolderSelectDlg::OnTimer(UINT_PTR id) {
    if (id != kFolderSelectTimer) {
        Default();
        return;
    }
    KillTimer(kFolderSelectTimer);
    std::string desktop;
    GetDesktopPath(desktop);
    if (m_path != desktop && m_tree && ::IsWindow(m_tree->GetSafeHwnd())) {
        m_tree->SelectPath(m_path);
        m_tree->SetFocus();
        SetDlgItemText(kFolderPathEdit, m_path.c_str());
    }
    m_ready = 1;
    Default();
}

void CFolderSelectDlg::OnParentNotify(UINT message, LPARAM lParam) {
    Default();
    if (message != kTreeSelChanged || !m_ready || !m_tree)
        return;
    m_path = m_tree->GetSelectedPath();
    SetDlgItemText(kFolderPathEdit, m_path.c_str());
    const uint32_t a = uint32_t(lParam);
    if (CWnd* button = GetDlgItem(kNewFolderButton))
        button->EnableWindow((a & SFGAO_FILESYSTEM) && !(a & SFGAO_READONLY));
}

void CFolderSelectDlg::OnNewFolder() {
    if (m_tree)
        m_tree->CreateNewFolder();
}

bool CFolderSelectDlg::IsWritableFolder(const std::string& path) {
    return !path.empty() && path[0] == '/' && IsFolder(path) && access(path.c_str(), W_OK) == 0;
}

void CFolderSelectDlg::OnOK() {
    HTREEITEM selected = m_tree ? m_tree->GetSelectedItem() : nullptr;
    const uint32_t a = selected ? m_tree->GetCurrentAttributes(selected) : 0;
    const std::string selectedPath = selected ? m_tree->GetItemPath(selected) : std::string();
    const bool selectionOk = (a & SFGAO_FOLDER) && (a & SFGAO_FILESYSTEM) && !(a & SFGAO_READONLY) &&
                             IsWritableFolder(selectedPath);
    std::string typed = GetDlgItemText(kFolderPathEdit);
    std::string desktop;
    GetDesktopPath(desktop);
    // The edit shows the desktop by its folder name alone.
    if (typed == LastComponent(desktop) && selectedPath == desktop)
        typed = desktop;
    if (selectionOk && (typed == selectedPath || typed == m_tree->GetSelectedPath())) {
        m_path = selectedPath;
        EndDialog(IDOK);
        return;
    }
    // A path the user typed: it must be a writable folder as it stands.
    if (typed != m_tree->GetSelectedPath() && IsWritableFolder(typed) &&
        static_cast<int>(typed.size()) <= kFolderPathMaxChars) {
        m_path = typed;
        EndDialog(IDOK);
        return;
    }
    std::string text, caption;
    LoadString(kFolderRefusedText, text);
    LoadString(kFolderRefusedCaption, caption);
    ::MessageBox(GetSafeHwnd(), text.c_str(), caption.c_str(), MB_ICONERROR);
    if (!selectionOk && selected && typed == m_tree->GetSelectedPath())
        if (HTREEITEM above = m_tree->GetNextItem(selected, TVGN_PREVIOUSVISIBLE))
            m_tree->SelectItem(above);
}

void CFolderSelectDlg::OnCancel() {
    m_path = m_initialPath;
    while (!m_path.empty() && !PathExists(m_path)) {
        VolumeInfo volume;
        std::vector<std::string> below;
        // The volume's own root is as far as it goes, present or not (a card taken out).
        if (ShellVolumeOfPath(m_path, volume, below) && below.empty())
            break;
        while (m_path.size() > 1 && m_path.back() == '/')
            m_path.pop_back();
        const size_t cut = m_path.rfind('/');
        if (cut == std::string::npos || cut == 0) {
            if (cut == 0)
                m_path = "/";
            break;
        }
        m_path.erase(cut);
    }
    EndDialog(IDCANCEL);
}
