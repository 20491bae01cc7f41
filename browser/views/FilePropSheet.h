// The file properties of one item of the thumbnail view: a modal sheet with the general
// page and the picture page.
#pragma once

#include "browser/views/FileGeneralPage.h"
#include "browser/views/FilePicturePage.h"
#include "browser/views/FilePropRecord.h"
#include "platform/ui/classlib/PropertySheet.h"

#include <cstdint>
#include <string>

class CItemStore;

class CFilePropSheet : public CPropertySheet {
  public:
    explicit CFilePropSheet(CWnd* parent = nullptr);

    // What the view's properties commands run for the record `id` of `store` (the item in
    // the list's focus cell), whose file lies in `folder`: the sheet over `owner`. -1 and
    // nothing shown when the record is missing.
    static INT_PTR ShowFileProperties(CItemStore& store, const std::string& folder, int32_t id, CWnd* owner);

    // Copies the record (with a thumbnail of its own) and fills both pages from it.
    BOOL Load(CItemStore& store, const std::string& folder, int32_t id);

    FilePropRecord m_record;
    CFileGeneralPage m_general;
    CFilePicturePage m_picture;
};
