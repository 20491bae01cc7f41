// Records for the store's tests.
#pragma once

#include "browser/images/ItemInfo.h"
#include "browser/views/ItemFields.h"
#include "browser/views/ItemStore.h"

#include <string>
#include <vector>

inline CItemInfo* MakeRecord(const std::string& name, uint64_t size = 0, uint64_t lastWrite = 0,
                             uint32_t flags = 0) {
    auto* r = new CItemInfo;
    r->name = name;
    r->sizeLow = DWORD(size & 0xFFFFFFFFu);
    r->sizeHigh = DWORD(size >> 32);
    r->lastWrite = FILETIME{DWORD(lastWrite & 0xFFFFFFFFu), DWORD(lastWrite >> 32)};
    r->flags = flags;
    r->thumbnail = new CDibHolder;
    return r;
}

// The names in ascending id order (the sorted order after a sort).
inline std::vector<std::string> NamesById(CItemStore& store) {
    std::vector<std::string> out;
    for (auto& [id, r] : store.GetItems())
        out.push_back(r->name);
    return out;
}

// The names of the shown list, in display order.
inline std::vector<std::string> ShownNames(CItemStore& store) {
    std::vector<std::string> out;
    for (int32_t id : store.GetShown()) {
        CItemInfo* r = store.GetItem(id);
        out.push_back(r ? r->name : "?");
    }
    return out;
}

inline std::vector<std::string> MarkedNames(CItemStore& store) {
    std::vector<std::string> out;
    for (auto& [id, r] : store.GetItems())
        if (r->flags & kItemFound)
            out.push_back(r->name);
    return out;
}
