// The few fields of an item record that the store and the sorters read, in one place.
#pragma once

#include "browser/images/ItemInfo.h"
#include "platform/base/FileTime.h"

#include <cstdint>
#include <string>

inline const std::string& ItemName(const CItemInfo& item) {
    return item.name;
}
inline uint32_t& ItemFlags(CItemInfo& item) {
    return item.flags;
}

// The size as the sorter compares it: a signed 64-bit number made of the two words.
inline int64_t ItemSignedSize(const CItemInfo& item) {
    return int64_t((uint64_t(item.sizeHigh) << 32) | item.sizeLow);
}

inline uint64_t ItemLastWrite(const CItemInfo& item) {
    return FileTimeToU64(item.lastWrite);
}

// Frees the record's thumbnail (the bitmap only when the holder owns it) and its holder.
inline void FreeItemThumbnail(CItemInfo& item) {
    if (item.thumbnail) {
        item.thumbnail->Free();
        delete item.thumbnail;
        item.thumbnail = nullptr;
    }
}
