// The records of the folder the view shows, under numeric ids, and the list of ids the
// list control displays. Shared by the thumbnail worker, the painting code and the view's
// commands; every operation takes the store's recursive lock.
#pragma once

#include "browser/images/ItemInfo.h"
#include "browser/views/ListSorter.h"
#include "platform/base/Sync.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// What the store needs from its owner: the folder the records' names are relative to.
class IItemStoreOwner {
  public:
    virtual ~IItemStoreOwner() = default;
    // FALSE when the owner is not placed in a view (no folder to look files up in).
    virtual BOOL GetCurrentFolder(std::string& folder) = 0;
};

struct SortRequest {
    int32_t key = kSortByName;
    int32_t direction = kSortAscending;
    std::string folder; // carried along for sorters that might want it
};

// Filter kinds of ApplyFilter.
constexpr int kFilterAll = 0;
constexpr int kFilterBmp = 1;
constexpr int kFilterDvf = 2;
constexpr int kFilterJpg = 3;
constexpr int kFilterSupported = 4;
constexpr int kFilterSelected = 5;
constexpr int kFilterFound = 6;
constexpr int kFilterTtl = 7;

// Search modes and scopes.
constexpr int kSearchContains = 0; // date search: inside the range
constexpr int kSearchLacks = 1;    // date search: outside the range
constexpr int kSearchEquals = 2;
constexpr int kScopeShown = 0;  // search the shown list, replace the marks
constexpr int kScopeMarked = 1; // search the marked records, replace the marks
constexpr int kScopeAdd = 2;    // search the shown list, add to the marks

class CItemStore {
  public:
    using IdList = std::list<int32_t>;

    CItemStore() = default;
    ~CItemStore();
    CItemStore(const CItemStore&) = delete;
    CItemStore& operator=(const CItemStore&) = delete;

    void Init(IItemStoreOwner* owner);

    // Takes ownership of the record. Position: -1 not shown, other negative values first,
    // at or past the end last, else before the id now at that index. -1 when the record is
    // none or cannot be stored (it is then freed).
    int32_t AddItem(CItemInfo* record, int position);
    int RemoveItem(int32_t id);
    void RemoveAll(int freeThumbnails);
    void ClearFiltered();
    void ClearFilteredList();
    void ModifyAllFlags(uint32_t set, uint32_t clear);
    void ClearMarks();
    int ApplyFilter(int kind);
    CItemInfo* GetItem(int32_t id);
    // The node of the n-th id of the list; the end when n is out of range.
    IdList::iterator GetPosition(int n, IdList& list);
    int GetTotalCount();
    int Sort(const SortRequest& request);
    int SelectByName(const std::string& text, int mode, int scope);
    // from and to are calendar dates (year, month, day; the rest is ignored).
    int SelectByDate(const SYSTEMTIME& from, const SYSTEMTIME& to, int mode, int scope);

    // The lock, for the worker's whole folder scan and the list control's paint. Callers that
    // walk GetShown() or GetItems() hold it for the walk.
    CCriticalSection& GetLock() { return m_lock; }
    void Lock() { m_lock.Lock(); }
    void Unlock() { m_lock.Unlock(); }
    IdList& GetShown() { return m_shown; }
    ItemMap& GetItems() { return m_items; }
    BOOL GetReload();
    IItemStoreOwner* GetOwner() { return m_owner; }

  private:
    friend struct ItemStoreTestAccess;

    // Marks the hits: scope 2 adds to the marks (and changes nothing without a hit), the
    // other scopes replace them.
    void MarkHits(const std::vector<int32_t>& hits, int scope);
    // The ids a search walks: the shown list, or a list of the marked records.
    IdList* SearchSource(int scope, IdList& marked);

    IItemStoreOwner* m_owner = nullptr;
    CCriticalSection m_lock;
    ItemMap m_items;
    IdList m_shown;
    int32_t m_nextId = 0;
    BOOL m_reload = TRUE;
};
