#include "browser/shell/ThumbViewAccess.h"

#include "browser/shell/ThumbListCounts.h"
#include "browser/views/ThumbView.h"

ThumbListCounts CThumbViewAccess::GetListCounts() {
    return m_view ? CountThumbList(m_view->GetList().GetStore()) : ThumbListCounts{};
}

bool CThumbViewAccess::GetShownEntry(int position, std::string& name, bool& selected) {
    return m_view && GetShownStoreEntry(m_view->GetList().GetStore(), position, name, selected);
}

std::string CThumbViewAccess::GetCurrentFolder() {
    return m_view ? m_view->GetCurrentFolder() : std::string();
}

void CThumbViewAccess::SetDisplayType(int type) {
    if (m_view && type >= 1 && type <= 3)
        m_view->SetViewMode(type - 1);
}

void CThumbViewAccess::SetThumbSize(int size) {
    if (m_view && size >= 1 && size <= COwnerDrawListCtrl::kSizeCount)
        m_view->SetThumbSize(COwnerDrawListCtrl::kThumbSides[size - 1]);
}

void CThumbViewAccess::SetFilter(int filter) {
    // The frame's filters 1-8 are the view's kinds 0-7, as the frame hands them over at start.
    if (m_view && filter >= 1 && filter <= 8)
        m_view->SetFilter(filter - 1);
}

CItemStore* CThumbViewAccess::GetItemStore() {
    return m_view ? &m_view->GetList().GetStore() : nullptr;
}
