#include "browser/shell/ShellViewTransfer.h"

#include "browser/shell/ShellFileOp.h"
#include "browser/shell/ShellNames.h"
#include "platform/base/Files.h"

int CShellViewTransfer::Transfer(ViewTransferKind kind, const std::vector<std::string>& files,
                                 const std::string& folder, bool copyNames) {
    CFileNameList from, to;
    for (const std::string& file : files) {
        const std::string name = LastComponent(file);
        if (name.empty())
            continue;
        std::string target = folder == "/" ? "/" + name : folder + "/" + name;
        // A file moved onto itself stays where it is.
        if (kind == ViewTransferKind::Move && target == file)
            continue;
        if (kind == ViewTransferKind::Copy && (copyNames || target == file)) {
            CFileNameList one(target.c_str());
            MakeCopyName(CFileNameList(file.c_str()), one);
            target = one.GetAt(0);
        } else if (kind == ViewTransferKind::Link) {
            CFileNameList one(target.c_str());
            MakeShortcutName(CFileNameList(file.c_str()), one);
            target = one.GetAt(0);
        }
        from.Add(file.c_str());
        to.Add(target.c_str());
    }
    if (from.GetCount() == 0)
        return 0;
    CShellFileOp op;
    switch (kind) {
    case ViewTransferKind::Copy:
        return op.Copy(from, to, 0);
    case ViewTransferKind::Move:
        return op.Move(from, to);
    case ViewTransferKind::Link:
        return CreateShortcuts(from, to);
    }
    return 0;
}

int CShellViewTransfer::DeleteFiles(const std::vector<std::string>& files) {
    CFileNameList list;
    for (const std::string& f : files)
        list.Add(f.c_str());
    CShellFileOp op;
    return op.Delete(list, TRUE, FALSE);
}

void CShellViewTransfer::RefreshTree(bool drives) {
    if (!m_pane)
        return;
    if (drives)
        m_pane->RefreshDrives();
    else
        m_pane->Refresh();
}
