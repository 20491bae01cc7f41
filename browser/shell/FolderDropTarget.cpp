#include "browser/shell/FolderDropTarget.h"

#include "browser/shell/FolderTree.h"
#include "platform/base/Clock.h"
#include "platform/base/Memory.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/Window.h"

BOOL CFolderDropTarget::Register(CWnd* pane, CFolderTree* tree) {
    m_pane = pane;
    m_tree = tree;
    // The files are dropped on the tree: its window is the one registered.
    return COleDropTarget::Register(tree);
}

CPoint CFolderDropTarget::ToTree(CWnd* wnd, CPoint point) const {
    POINT p = point;
    ::ClientToScreen(wnd->GetSafeHwnd(), &p);
    ::ScreenToClient(m_tree->GetSafeHwnd(), &p);
    return CPoint(p.x, p.y);
}

bool CFolderDropTarget::AcceptsItem(HTREEITEM item) const {
    if (!item || m_tree->GetItemPath(item).empty())
        return false;
    const uint32_t a = m_tree->GetCurrentAttributes(item);
    return (a & SFGAO_FILESYSTEM) && !(a & SFGAO_READONLY);
}

DROPEFFECT CFolderDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragOver(wnd, data, keyState, point);
}

DROPEFFECT CFolderDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    if (!m_tree || !::IsWindow(m_tree->GetSafeHwnd()))
        return DROPEFFECT_NONE;
    const CPoint p = ToTree(wnd, point);
    m_tree->SetFocus();
    if (!data->IsDataAvailable(CF_HDROP))
        return DROPEFFECT_NONE;
    RECT client;
    m_tree->GetClientRect(&client);
    // A still pointer is asked again and again: the tree moves one line per interval.
    const DWORD now = ::GetTickCount();
    if ((p.y < client.top + kDropScrollMargin || p.y >= client.bottom - kDropScrollMargin) &&
        now - m_lastScroll >= kDropScrollEveryMs) {
        HTREEITEM first = m_tree->GetFirstVisibleItem();
        HTREEITEM to = nullptr;
        if (p.y < client.top + kDropScrollMargin) {
            to = first ? m_tree->GetNextItem(first, TVGN_PREVIOUSVISIBLE) : nullptr;
        } else {
            HTREEITEM last = first;
            for (UINT i = 1; last && i < m_tree->GetVisibleCount(); ++i)
                last = m_tree->GetNextVisibleItem(last);
            to = last ? m_tree->GetNextVisibleItem(last) : nullptr;
        }
        if (to)
            m_tree->EnsureVisible(to);
        m_lastScroll = now;
    }
    HTREEITEM item = m_tree->HitTest(p);
    if (!item)
        return DROPEFFECT_NONE;
    if (m_pane)
        m_pane->SendMessage(WM_PARENTNOTIFY, kDropOverItem, LPARAM(reinterpret_cast<uintptr_t>(item)));
    m_tree->SelectDropTarget(item);
    if (!AcceptsItem(item))
        return DROPEFFECT_NONE;
    return ((keyState & MK_CONTROL) && !(keyState & MK_SHIFT)) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CFolderDropTarget::OnDragLeave(CWnd* wnd) {
    if (!m_tree || !::IsWindow(m_tree->GetSafeHwnd()))
        return;
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(m_tree->GetSafeHwnd(), &p);
    if (!m_tree->HitTest(CPoint(p.x, p.y)))
        m_tree->SelectDropTarget(nullptr);
    m_tree->SetDragging(FALSE);
    (void)wnd;
}

BOOL CFolderDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    if (!m_tree || !::IsWindow(m_tree->GetSafeHwnd()))
        return TRUE;
    m_tree->SelectDropTarget(nullptr);
    HTREEITEM item = m_tree->HitTest(ToTree(wnd, point));
    const bool copy = (effect & DROPEFFECT_COPY) != 0, move = (effect & DROPEFFECT_MOVE) != 0;
    if (!AcceptsItem(item) || !data->IsDataAvailable(CF_HDROP) || (!copy && !move)) {
        m_tree->SetDragging(FALSE);
        return TRUE;
    }
    m_tree->SelectItem(item);
    if (m_pane) {
        m_pane->SendMessage(WM_PARENTNOTIFY, kDropOnItem, LPARAM(reinterpret_cast<uintptr_t>(item)));
        m_pane->SendMessage(WM_PARENTNOTIFY, kDropPending, copy ? 1 : 2);
        m_pane->SendMessage(WM_PARENTNOTIFY, copy ? kDropAsCopy : kDropAsCut, 0);
        if (HGLOBAL block = data->GetGlobalData(CF_HDROP)) {
            m_pane->SendMessage(WM_PARENTNOTIFY, kDropAsPaste, LPARAM(reinterpret_cast<uintptr_t>(block)));
            ::GlobalFree(block); // the pane has read it during the send
        }
    }
    m_tree->SetDragging(FALSE);
    return TRUE;
}
