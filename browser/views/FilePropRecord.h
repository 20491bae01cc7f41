// What the file properties show: the view's folder and a copy of the item's record. The
// copy's thumbnail is a block of its own, owned by the record and freed with it.
#pragma once

#include "browser/images/ItemInfo.h"
#include "browser/views/ItemFields.h"

#include <string>

struct FilePropRecord {
    FilePropRecord() = default;
    ~FilePropRecord() { FreeItemThumbnail(item); }
    FilePropRecord(const FilePropRecord&) = delete;
    FilePropRecord& operator=(const FilePropRecord&) = delete;

    std::string folder;
    CItemInfo item;
};
