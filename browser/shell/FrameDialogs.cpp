#include "browser/shell/FrameDialogs.h"

#include "browser/shell/BackupDlg.h"
#include "browser/shell/FolderSelectDlg.h"
#include "browser/shell/MainFrame.h"
#include "browser/shell/ThumbListAccess.h"
#include "platform/base/Process.h"

int CFrameDialogs::ChooseSlideShowType() {
    IThumbListAccess* list = m_frame.GetThumbList();
    if (list && list->GetListCounts().selectedShown > 0)
        return 0;
    return 2;
}

bool CFrameDialogs::ChooseFolder(std::string& folder) {
    CFolderSelectDlg dlg(&m_frame);
    dlg.m_path = folder;
    if (dlg.DoModal() != IDOK)
        return false;
    folder = dlg.m_path;
    return true;
}

bool CFrameDialogs::RunCardBackup(const std::string& cardFolder, std::string& backupFolder) {
    CBackupDlg dlg(&m_frame);
    dlg.SetCardRoot(cardFolder);
    dlg.m_folder = backupFolder;
    if (dlg.DoModal() != IDOK)
        return false;
    backupFolder = dlg.m_folder;
    return true;
}

void CFrameDialogs::OpenDocument(const std::string& path) {
    OpenWithDefaultApplication(path);
}
