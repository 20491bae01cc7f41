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

int CThumbView::CountSelected() {
    return m_commands.CountSelected();
}

void CThumbView::ClearSearchMarks() {
    CItemStore& store = m_list.GetStore();
    store.ClearMarks();
    if (GetFilter() == kFilterFound)
        store.ApplyFilter(kFilterFound);
    ListChanged();
}

void CThumbView::StartRavendel(int type) {
    m_commands.StartRavendel(type, GetMainWindow());
}

void CThumbView::ReopenFolder() {
    OpenFolder(GetCurrentFolder());
}

HWND CThumbView::GetMainWindow() {
    CWnd* frame = GetParentFrame();
    return frame ? frame->GetSafeHwnd() : GetSafeHwnd();
}

void CThumbView::ListChanged() {
    if (!m_list.GetSafeHwnd())
        return;
    m_list.UpdateScrollBar();
    m_list.Redraw();
}

void CThumbView::PauseEngine() {
    if (!m_enginePaused && m_engine.IsRunning()) {
        m_engine.Pause(TRUE);
        m_enginePaused = TRUE;
    }
}

void CThumbView::ResumeEngine() {
    if (m_enginePaused) {
        m_engine.Pause(FALSE);
        m_enginePaused = FALSE;
    }
}

// The list's own operations: the thumbnail list builds them with the view's window.
void CThumbView::SearchByName() {}
void CThumbView::SearchByDate() {}
void CThumbView::ConvertFormat(int) {}
void CThumbView::RotateSelected(int) {}
void CThumbView::OpenWithProgram() {}
void CThumbView::SetAsWallpaper() {}
void CThumbView::ShowPrintOrder() {}
void CThumbView::ShowProperties() {}
void CThumbView::OnPrintCommand(UINT) {}

BOOL CThumbView::CanSetWallpaper() {
    return FALSE;
}

void CThumbView::RenameFirstSelected() {
    // The first selected item stays selected, the others are deselected.
    int first = -1;
    {
        CItemStore& store = m_list.GetStore();
        CSingleLock lock(&store.GetLock(), TRUE);
        int index = 0;
        for (int32_t id : store.GetShown()) {
            CItemInfo* item = store.GetItem(id);
            if (item && (item->flags & kItemSelected)) {
                if (first == -1)
                    first = index;
                else
                    item->flags &= ~kItemSelected;
            }
            ++index;
        }
    }
    m_list.Redraw();
    if (first == -1)
        return;
    if (m_rename)
        m_rename(first);
    else
        RenameAt(first);
    m_renameIndex = -1;
}
