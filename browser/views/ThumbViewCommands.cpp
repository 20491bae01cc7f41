// The thumbnail view's commands, as the main frame calls them.
#include "browser/views/ThumbView.h"

#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/Window.h"

int CThumbView::OnEditCopy() {
    return m_commands.Copy();
}

int CThumbView::OnEditCut() {
    return m_commands.Cut();
}

void CThumbView::OnEditPaste() {
    m_commands.Paste();
}

void CThumbView::DeleteSelected() {
    m_commands.DeleteSelected();
}

void CThumbView::SelectAll() {
    m_commands.SelectAll();
}

void CThumbView::DeselectAll() {
    m_commands.DeselectAll();
}

void CThumbView::InvertSelection() {
    m_commands.InvertSelection();
}

int CThumbView::CountSelected() {
    return m_commands.CountSelected();
}

void CThumbView::SortBy(int key) {
    m_sortKey = key;
    SortRequest request;
    request.key = key;
    request.direction = m_sortAscending;
    request.folder = m_currentFolder;
    m_store.Sort(request);
    ReopenFolder();
}

void CThumbView::ToggleSortOrder() {
    m_sortAscending = m_sortAscending == 1 ? 0 : 1;
    SortBy(m_sortKey);
}

void CThumbView::SetFilter(int kind) {
    m_filterKind = kind;
    m_store.ApplyFilter(kind);
    ListChanged();
}

void CThumbView::ClearSearchMarks() {
    m_store.ClearMarks();
    if (m_filterKind == kFilterFound)
        m_store.ApplyFilter(m_filterKind);
    ListChanged();
}

void CThumbView::StartRavendel(int type) {
    m_commands.StartRavendel(type, GetMainWindow());
}

void CThumbView::OpenFolder(const char* path) {
    m_currentFolder = path ? path : "";
    m_folderReopened = TRUE;
    ListChanged();
}

void CThumbView::ReopenFolder() {
    OpenFolder(m_currentFolder.c_str());
}

HWND CThumbView::GetMainWindow() {
    CWnd* frame = GetParentFrame();
    return frame ? frame->GetSafeHwnd() : GetSafeHwnd();
}

void CThumbView::ListChanged() {
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// The list's own operations: the thumbnail list builds them with the view's window.
void CThumbView::SetThumbSize(int) {}
void CThumbView::SetViewMode(int) {}
void CThumbView::SearchByName() {}
void CThumbView::SearchByDate() {}
void CThumbView::ConvertFormat(int) {}
void CThumbView::RotateSelected(int) {}
void CThumbView::RenameFirstSelected() {}
void CThumbView::OpenWithProgram() {}
void CThumbView::SetAsWallpaper() {}
void CThumbView::ShowPrintOrder() {}
void CThumbView::ShowProperties() {}
void CThumbView::OnPrintCommand(UINT) {}

BOOL CThumbView::CanSetWallpaper() {
    return FALSE;
}
