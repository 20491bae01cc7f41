#include "browser/shell/ThumbListCounts.h"

#include "browser/views/ItemStore.h"

ThumbListCounts CountThumbList(CItemStore& store) {
    CSingleLock lock(&store.GetLock(), TRUE);
    ThumbListCounts c;
    for (auto& [id, record] : store.GetItems()) {
        ++c.total;
        if (record && (record->flags & kItemSelected))
            ++c.selectedAll;
    }
    for (int32_t id : store.GetShown()) {
        ++c.shown;
        CItemInfo* record = store.GetItem(id);
        if (record && (record->flags & kItemSelected))
            ++c.selectedShown;
    }
    return c;
}

bool GetShownStoreEntry(CItemStore& store, int position, std::string& name, bool& selected) {
    if (position < 0)
        return false;
    CSingleLock lock(&store.GetLock(), TRUE);
    auto& shown = store.GetShown();
    auto it = store.GetPosition(position, shown);
    if (it == shown.end())
        return false;
    CItemInfo* record = store.GetItem(*it);
    name = record ? record->name : std::string();
    selected = record && (record->flags & kItemSelected);
    return true;
}
