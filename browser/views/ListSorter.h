// Sort strategies over the item store's map. A sorter never changes the ids: it hands the
// records out to the ids again so that ascending id order becomes the sorted order.
#pragma once

#include "browser/images/ItemInfo.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <map>

using ItemMap = std::map<int32_t, CItemInfo*>;

// Sort keys and directions.
constexpr int32_t kSortByName = 0;
constexpr int32_t kSortByExtension = 1;
constexpr int32_t kSortBySize = 2;
constexpr int32_t kSortByDate = 3;
constexpr int32_t kSortAscending = 1;
constexpr int32_t kSortDescending = 0;

class CListSorter {
  public:
    virtual ~CListSorter() = default;
    virtual void Prepare(ItemMap& context, UINT count) {}
    virtual void Release() {}
    virtual void Sort(ItemMap& context, UINT count) = 0;
};

using SorterFactory = CListSorter* (*)();

// The registry of sorter factories by key. The four sorters of the browser are registered
// when the registry is first used, so they are there before anything can ask for them.
std::map<int32_t, SorterFactory>& GetSorterRegistry();
// The factory for a key, or none.
SorterFactory CreateSorter(int32_t key);

// The one process-wide direction: 1 ascending (the initial value), 0 descending; any other
// value leaves the name, size and date orders as they are and sorts extensions descending.
int32_t GetSortDirection();
void SetSortDirection(int32_t direction);
