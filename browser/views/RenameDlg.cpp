#include "browser/views/RenameDlg.h"

#include "browser/images/PathUtil.h"
#include "browser/views/ItemStore.h"
#include "browser/views/ViewFileServices.h"
#include "platform/base/ShellAssociations.h"
#include "platform/base/Strings.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/system/MessageBox.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

std::string extension_of(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace

CRenameDlg::CRenameDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

bool CRenameDlg::IsValidName(const std::string& name) {
    static constexpr char kRefused[] = "\\/:,;*?\"<>|";
    if (name.find('\0') != std::string::npos)
        return false;
    return name.find_first_of(kRefused, 0, sizeof kRefused - 1) == std::string::npos;
}

bool CRenameDlg::HasBaseName(const std::string& name) {
    return !name.empty() && name.rfind('.') != 0;
}

bool CRenameDlg::SameExtension(const std::string& a, const std::string& b) {
    return EqualsNoCase(extension_of(a), extension_of(b));
}

int CRenameDlg::NameLimitFor(const std::string& fullPath) {
    const size_t slash = fullPath.rfind('/');
    const int position =
        slash == std::string::npos ? -1 : int(Utf8Length(std::string_view(fullPath).substr(0, slash)));
    return std::max(kMaxPathChars - 1 - position, 0);
}

BOOL CRenameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND edit = ::GetDlgItem(m_hWnd, kNameId);
    ::SetWindowText(edit, m_strOldName.c_str());
    // A limit of 0 would lift the limit altogether; a folder that leaves no room keeps
    // the one character, and the name is then the file system's to refuse.
    ::SendMessage(edit, EM_LIMITTEXT, WPARAM(std::max(NameLimitFor(m_strFullPath), 1)), 0);
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    return FALSE;
}

void CRenameDlg::Refuse(const char* text) {
    ::MessageBox(m_hWnd, text, rename_text::kCaption, MB_ICONERROR);
    HWND edit = ::GetDlgItem(m_hWnd, kNameId);
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
}

bool CRenameDlg::TargetTaken(const std::string& name) const {
    if (name == m_strOldName)
        return false;
    std::string folder;
    GetFolderOfPath(m_strFullPath, folder);
    const std::string target = JoinPath(folder, name);
    struct stat t {};
    if (lstat(target.c_str(), &t) != 0)
        return false;
    // A volume that ignores case finds the file itself under a name that differs only in
    // case: that is a change of case, not another file.
    struct stat s {};
    return !(lstat(m_strFullPath.c_str(), &s) == 0 && s.st_dev == t.st_dev && s.st_ino == t.st_ino);
}

bool CRenameDlg::HasProgramFor(const std::string& extension) {
    return HasOpenCommand(extension);
}

void CRenameDlg::OnOK() {
    std::string name = GetDlgItemText(kNameId);
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    if (!IsValidName(name)) {
        Refuse(rename_text::kBadCharacters);
        return;
    }
    if (!HasBaseName(name)) {
        Refuse(rename_text::kEnterName);
        return;
    }
    if (TargetTaken(name)) {
        Refuse(rename_text::kNameTaken);
        return;
    }
    if (!SameExtension(name, m_strOldName) && HasProgramFor(extension_of(m_strOldName)) &&
        ::MessageBox(m_hWnd, rename_text::kExtensionChange, rename_text::kCaption,
                     MB_ICONWARNING | MB_YESNO) == IDNO) {
        HWND edit = ::GetDlgItem(m_hWnd, kNameId);
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        return;
    }
    m_strNewName = name;
    EndDialog(IDOK);
}

void CRenameDlg::OnCancel() {
    m_strNewName = m_strOldName;
    EndDialog(IDCANCEL);
}

BOOL CRenameDlg::RenameItem(CItemStore& store, const std::string& folder, int32_t id, CWnd* owner) {
    std::string oldName;
    {
        CCriticalSectionLock lock(store.GetLock());
        CItemInfo* item = store.GetItem(id);
        if (!item)
            return FALSE;
        oldName = item->name;
    }
    CRenameDlg dlg(owner);
    dlg.m_strOldName = oldName;
    dlg.m_strFullPath = JoinPath(folder, oldName);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    const std::string target = JoinPath(folder, dlg.m_strNewName);
    if (target == dlg.m_strFullPath)
        return FALSE;
    if (GetViewFileServices().Rename(dlg.m_strFullPath, target) != 0)
        return FALSE;
    // The record may have gone while the dialog ran (the folder was rescanned): the file
    // is renamed all the same and the next scan lists it.
    CCriticalSectionLock lock(store.GetLock());
    CItemInfo* item = store.GetItem(id);
    if (!item || item->name != oldName)
        return FALSE;
    item->name = dlg.m_strNewName;
    return TRUE;
}
