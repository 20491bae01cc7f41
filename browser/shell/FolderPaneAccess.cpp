#include "browser/shell/FolderPaneAccess.h"

#include "browser/shell/FolderBar.h"

bool CFolderPaneAccess::Ready() const {
    return m_pane.GetSafeHwnd() != nullptr && m_pane.Tree().GetSafeHwnd() != nullptr;
}

uint32_t CFolderPaneAccess::GetPaneWord() {
    return Ready() ? m_pane.GetFocusWord() : 0;
}

void CFolderPaneAccess::NewFolder() {
    if (Ready())
        m_pane.Tree().CreateNewFolder();
}

void CFolderPaneAccess::RenameSelected() {
    if (!Ready())
        return;
    if (HTREEITEM item = m_pane.Tree().GetSelectedItem())
        m_pane.Tree().EditLabel(item);
}

void CFolderPaneAccess::DeleteSelected() {
    if (Ready())
        m_pane.Tree().DeleteFolder();
}

void CFolderPaneAccess::CopySelected() {
    if (Ready())
        m_pane.CopyFolderToClipboard(FALSE);
}

void CFolderPaneAccess::CutSelected() {
    if (Ready())
        m_pane.CopyFolderToClipboard(TRUE);
}

void CFolderPaneAccess::Paste() {
    if (Ready())
        m_pane.PasteFiles();
}

void CFolderPaneAccess::ClearPasteTarget() {
    if (Ready())
        m_pane.Tree().ClearCutMark();
}

void CFolderPaneAccess::Refresh() {
    if (!Ready())
        return;
    if (HTREEITEM item = m_pane.Tree().GetSelectedItem())
        m_pane.Tree().RefreshItem(item);
}

void CFolderPaneAccess::RefreshDrives() {
    if (Ready())
        m_pane.Tree().RefreshDrives();
}

void CFolderPaneAccess::RecheckCurrentFolder() {
    if (Ready())
        m_pane.CheckCurrentFolder();
}

std::string CFolderPaneAccess::GetCardFolder() {
    return m_pane.GetCardRoot();
}
