#include "platform/ui/dialogs/FileDialog.h"

#include "platform/base/Files.h"
#include "platform/base/Strings.h"
#include "platform/ui/system/MessageBox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kFolderText = 1101;
constexpr int kList = 1102;
constexpr int kName = 1103;
constexpr int kFilter = 1104;

bool MatchesAny(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        std::string p = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!p.empty() && WildcardMatch(p, name))
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

std::string Parent(const std::string& folder) {
    std::filesystem::path p(folder);
    std::string parent = p.parent_path().string();
    return parent.empty() ? "/" : parent;
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : CDialog(&m_frame, parent), m_flags(flags), m_open(openFileDialog),
      m_defaultExt(defaultExt ? defaultExt : ""), m_path(fileName ? fileName : ""),
      m_filters(ParseFilter(filter)) {}

std::vector<std::pair<std::string, std::string>> CFileDialog::ParseFilter(const char* filter) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!filter)
        return out;
    std::string f = filter;
    size_t pos = 0;
    while (pos < f.size()) {
        size_t bar = f.find('|', pos);
        if (bar == std::string::npos || bar == pos)
            break;
        size_t bar2 = f.find('|', bar + 1);
        std::string text = f.substr(pos, bar - pos);
        std::string pat = f.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
        out.emplace_back(text, pat);
        if (bar2 == std::string::npos)
            break;
        pos = bar2 + 1;
    }
    return out;
}

std::string CFileDialog::GetFileName() const {
    return std::filesystem::path(m_path).filename().string();
}

INT_PTR CFileDialog::DoModal() {
    m_frame = DialogTemplate{};
    m_frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    m_frame.cx = 260;
    m_frame.cy = 190;
    m_frame.caption = !m_title.empty() ? m_title
                      : m_foldersOnly  ? "フォルダの選択"
                      : m_open         ? "ファイルを開く"
                                       : "名前を付けて保存";
    m_frame.controls = {
        MakeDialogControl("Static", kFolderText, SS_LEFT | SS_NOPREFIX, 7, 7, 246, 10),
        MakeDialogControl("ListBox", kList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 246, 110),
        MakeDialogControl("Static", -1, SS_LEFT, 7, 137, 50, 10, "ファイル名:"),
        MakeDialogControl("Edit", kName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 135, 193, 13),
        MakeDialogControl("Static", -1, SS_LEFT, 7, 154, 50, 10, "種類:"),
        MakeDialogControl("ComboBox", kFilter, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 60, 152, 193, 60),
        MakeDialogControl("Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 146, 171, 50, 14,
             m_open ? "開く(&O)" : "保存(&S)"),
        MakeDialogControl("Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 203, 171, 50, 14, "キャンセル"),
    };
    return CDialog::DoModal();
}

BOOL CFileDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const auto& [text, pattern] : m_filters)
        SendDlgItemMessage(kFilter, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(text.c_str())));
    SendDlgItemMessage(kFilter, CB_SETCURSEL, 0, 0);
    std::error_code ec;
    std::string start = m_initialDir;
    if (start.empty() && !m_path.empty() && std::filesystem::path(m_path).has_parent_path())
        start = std::filesystem::path(m_path).parent_path().string();
    if (start.empty())
        start = std::filesystem::current_path(ec).string();
    if (!m_path.empty())
        SetDlgItemText(kName, std::filesystem::path(m_path).filename().string().c_str());
    Enter(start.empty() ? "/" : start);
    return TRUE;
}

void CFileDialog::Enter(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return;
    m_folder = std::filesystem::weakly_canonical(folder, ec).string();
    if (m_folder.empty())
        m_folder = folder;
    SetDlgItemText(kFolderText, m_folder.c_str());
    Fill();
}

void CFileDialog::Fill() {
    m_entries.clear();
    std::string patterns = "*";
    int f = int(SendDlgItemMessage(kFilter, CB_GETCURSEL));
    if (f >= 0 && f < int(m_filters.size()))
        patterns = m_filters[size_t(f)].second;
    std::vector<std::string> folders, files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(m_folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code sec;
        if (it->is_directory(sec))
            folders.push_back(name);
        else if (!m_foldersOnly && it->is_regular_file(sec) && MatchesAny(patterns, name))
            files.push_back(name);
    }
    auto byName = [](const std::string& a, const std::string& b) {
        int c = CompareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    SendDlgItemMessage(kList, LB_RESETCONTENT);
    if (m_folder != "/") {
        m_entries.emplace_back(true, "..");
        SendDlgItemMessage(kList, LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>("[..]")));
    }
    for (const std::string& d : folders) {
        m_entries.emplace_back(true, d);
        std::string shown = "[" + d + "]";
        SendDlgItemMessage(kList, LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(shown.c_str())));
    }
    for (const std::string& n : files) {
        m_entries.emplace_back(false, n);
        SendDlgItemMessage(kList, LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(n.c_str())));
    }
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kFilter && code == CBN_SELCHANGE) {
        Fill();
        return TRUE;
    }
    if (id == kList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        int i = int(SendDlgItemMessage(kList, LB_GETCURSEL));
        if (i < 0 || i >= int(m_entries.size()))
            return TRUE;
        auto [isFolder, name] = m_entries[size_t(i)];
        if (!isFolder && code == LBN_SELCHANGE)
            SetDlgItemText(kName, name.c_str());
        if (code == LBN_DBLCLK) {
            if (isFolder)
                Enter(name == ".." ? Parent(m_folder) : (std::filesystem::path(m_folder) / name).string());
            else
                OnOK();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CFileDialog::OnOK() {
    if (m_foldersOnly) {
        int i = int(SendDlgItemMessage(kList, LB_GETCURSEL));
        std::string chosen = m_folder;
        if (i >= 0 && i < int(m_entries.size()) && m_entries[size_t(i)].first &&
            m_entries[size_t(i)].second != "..")
            chosen = (std::filesystem::path(m_folder) / m_entries[size_t(i)].second).string();
        m_path = chosen;
        EndDialog(IDOK);
        return;
    }
    std::string name = GetDlgItemText(kName);
    if (name.empty())
        return;
    std::filesystem::path p =
        name[0] == '/' ? std::filesystem::path(name) : std::filesystem::path(m_folder) / name;
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
        // A folder typed in the name field is opened, not chosen.
        Enter(p.string());
        SetDlgItemText(kName, "");
        return;
    }
    if (!p.has_extension() && !m_defaultExt.empty() && !std::filesystem::exists(p, ec))
        p += "." + m_defaultExt;
    if ((m_flags & OFN_FILEMUSTEXIST) && !std::filesystem::is_regular_file(p, ec)) {
        std::string text =
            p.filename().string() + "\nファイルが見つかりません。ファイル名を確認してください。";
        ::MessageBox(m_hWnd, text.c_str(), m_frame.caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_path = p.string();
    EndDialog(IDOK);
}

bool ChooseFolder(CWnd* owner, const char* title, const std::string& startFolder, std::string& chosen) {
    CFileDialog d(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, owner);
    d.m_foldersOnly = true;
    d.m_title = title ? title : "";
    d.m_initialDir = startFolder;
    if (d.DoModal() != IDOK)
        return false;
    chosen = d.GetPathName();
    return true;
}
