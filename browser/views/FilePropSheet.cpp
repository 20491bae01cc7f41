#include "browser/views/FilePropSheet.h"

#include "browser/views/ItemStore.h"

CFilePropSheet::CFilePropSheet(CWnd* parent) : CPropertySheet(file_prop_text::kCaption, parent) {
    AddPage(&m_general);
    AddPage(&m_picture);
}

BOOL CFilePropSheet::Load(CItemStore& store, const std::string& folder, int32_t id) {
    {
        CCriticalSectionLock lock(store.GetLock());
        CItemInfo* item = store.GetItem(id);
        if (!item)
            return FALSE;
        FreeItemThumbnail(m_record.item);
        item->CopyTo(&m_record.item);
        // A record whose thumbnail has no block still tells the picture's size and depth.
        if (item->thumbnail && m_record.item.thumbnail && !m_record.item.thumbnail->dib) {
            m_record.item.thumbnail->width = item->thumbnail->width;
            m_record.item.thumbnail->height = item->thumbnail->height;
            m_record.item.thumbnail->bitCount = item->thumbnail->bitCount;
        }
    }
    m_record.folder = folder;
    m_general.Fill(m_record);
    m_picture.Fill(m_record);
    return TRUE;
}

INT_PTR CFilePropSheet::ShowFileProperties(CItemStore& store, const std::string& folder, int32_t id,
                                           CWnd* owner) {
    CFilePropSheet sheet(owner);
    if (!sheet.Load(store, folder, id))
        return -1;
    return sheet.DoModal();
}
