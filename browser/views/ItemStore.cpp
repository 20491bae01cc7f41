#include "browser/views/ItemStore.h"

#include "browser/images/PathUtil.h"
#include "browser/views/ItemFields.h"
#include "platform/base/FileTime.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <new>
#include <set>

namespace {

// Extension lists of the filter kinds, indexed by kind (empty for the non-extension kinds).
const char* const kFilterExtensions[8] = {
    nullptr, ".bmp", ".dvf", ".jpg", ".bmp;.dvf;.dcf;.jpg;.asf;.ttl", nullptr, nullptr, ".ttl",
};

// The extension must begin with one of the list's entries (".jpgx" matches ".jpg").
bool ExtensionMatches(const std::string& name, std::string_view list) {
    std::string extension;
    if (GetExtensionOfPath(name, extension) <= 0 || extension.empty())
        return false;
    extension = ToLowerAscii(extension);
    while (!list.empty()) {
        size_t semi = list.find(';');
        std::string_view entry = list.substr(0, semi);
        if (!entry.empty() && std::string_view(extension).substr(0, entry.size()) == entry)
            return true;
        if (semi == std::string_view::npos)
            break;
        list.remove_prefix(semi + 1);
    }
    return false;
}

void DeleteRecord(CItemInfo* record, bool freeThumbnail) {
    if (freeThumbnail)
        FreeItemThumbnail(*record);
    delete record;
}

int DateKey(int year, int month, int day) {
    return year * 10000 + month * 100 + day;
}

// The file's last-write date in local time as a date key; FALSE when the file is gone.
bool FileDateKey(const std::string& folder, const std::string& name, int& key) {
    FindData found;
    // An exact lookup: a name with wildcard characters must not find some other file.
    if (!FindFirst(JoinPath(folder, name), found) || found.name != name)
        return false;
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&found.lastWriteTime, &local) || !FileTimeToSystemTime(&local, &st))
        return false;
    key = DateKey(st.wYear, st.wMonth, st.wDay);
    return true;
}

// The process-wide direction is set and used by one sort at a time, so two stores sorting
// on two threads cannot swap each other's direction halfway.
std::mutex g_sortRun;

} // namespace

CItemStore::~CItemStore() {
    RemoveAll(1);
}

void CItemStore::Init(IItemStoreOwner* owner) {
    CCriticalSectionLock lock(m_lock);
    m_owner = owner;
    m_nextId = 0;
    m_reload = TRUE;
}

int32_t CItemStore::AddItem(CItemInfo* record, int position) {
    if (!record)
        return -1;
    CCriticalSectionLock lock(m_lock);
    // Ids are never reused while their record lives: a taken id is passed over.
    int32_t id = m_nextId;
    while (id < INT32_MAX && m_items.count(id))
        ++id;
    if (id == INT32_MAX) {
        DeleteRecord(record, true);
        return -1;
    }
    try {
        m_items.emplace(id, record);
    } catch (const std::bad_alloc&) {
        DeleteRecord(record, true);
        return -1;
    }
    m_nextId = id + 1;

    try {
        if (position == -1) {
            // not shown
        } else if (position < 0) {
            m_shown.push_front(id);
        } else if (size_t(position) >= m_shown.size()) {
            m_shown.push_back(id);
        } else {
            m_shown.insert(std::next(m_shown.begin(), position), id);
        }
    } catch (const std::bad_alloc&) {
        // Stored but not shown: the next filter shows it.
    }
    return id;
}

int CItemStore::RemoveItem(int32_t id) {
    CCriticalSectionLock lock(m_lock);
    auto it = m_items.find(id);
    if (it == m_items.end())
        return 0;
    if (it->second)
        DeleteRecord(it->second, true);
    m_items.erase(it);
    auto shown = std::find(m_shown.begin(), m_shown.end(), id);
    if (shown != m_shown.end())
        m_shown.erase(shown);
    return 1;
}

void CItemStore::RemoveAll(int freeThumbnails) {
    CCriticalSectionLock lock(m_lock);
    m_shown.clear();
    for (auto& [id, record] : m_items) {
        if (record)
            DeleteRecord(record, freeThumbnails != 0);
    }
    m_items.clear();
    m_nextId = 0;
    m_reload = TRUE;
}

void CItemStore::ClearFiltered() {
    CCriticalSectionLock lock(m_lock);
    ModifyAllFlags(0, ~kItemFound);
    m_shown.clear();
    // The records stay, so their ids stay taken: counting from 0 again would hand out a
    // live id. Only an empty store starts again at 0.
    if (m_items.empty())
        m_nextId = 0;
    m_reload = FALSE;
}

void CItemStore::ClearFilteredList() {
    CCriticalSectionLock lock(m_lock);
    m_shown.clear();
}

void CItemStore::ModifyAllFlags(uint32_t set, uint32_t clear) {
    CCriticalSectionLock lock(m_lock);
    for (auto& [id, record] : m_items) {
        if (record)
            ItemFlags(*record) = (ItemFlags(*record) | set) & ~clear;
    }
}

void CItemStore::ClearMarks() {
    ModifyAllFlags(0, kItemFound);
}

int CItemStore::ApplyFilter(int kind) {
    if (kind < kFilterAll || kind > kFilterTtl)
        return -1;
    CCriticalSectionLock lock(m_lock);
    m_shown.clear();
    for (auto& [id, record] : m_items) {
        if (!record)
            continue;
        bool take = false;
        switch (kind) {
        case kFilterAll:
            take = true;
            break;
        case kFilterSelected:
            take = (ItemFlags(*record) & kItemSelected) != 0;
            break;
        case kFilterFound:
            take = (ItemFlags(*record) & kItemFound) != 0;
            break;
        default:
            take = ExtensionMatches(ItemName(*record), kFilterExtensions[kind]);
            break;
        }
        if (take)
            m_shown.push_back(id);
    }
    return 0;
}

CItemInfo* CItemStore::GetItem(int32_t id) {
    CCriticalSectionLock lock(m_lock);
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

CItemStore::IdList::iterator CItemStore::GetPosition(int n, IdList& list) {
    CCriticalSectionLock lock(m_lock);
    if (n < 0 || size_t(n) >= list.size())
        return list.end();
    return std::next(list.begin(), n);
}

int CItemStore::GetTotalCount() {
    CCriticalSectionLock lock(m_lock);
    return int(m_items.size());
}

int CItemStore::Sort(const SortRequest& request) {
    CCriticalSectionLock lock(m_lock);
    SorterFactory factory = CreateSorter(request.key);
    if (!factory)
        return 0;
    std::lock_guard<std::mutex> run(g_sortRun);
    SetSortDirection(request.direction);
    std::unique_ptr<CListSorter> sorter(factory());
    if (!sorter)
        return 0;
    const UINT count = UINT(m_items.size());
    sorter->Prepare(m_items, count);
    sorter->Sort(m_items, count);
    sorter->Release();
    return 1;
}

CItemStore::IdList* CItemStore::SearchSource(int scope, IdList& marked) {
    if (scope == kScopeMarked) {
        for (auto& [id, record] : m_items) {
            if (record && (ItemFlags(*record) & kItemFound))
                marked.push_back(id);
        }
        return &marked;
    }
    return &m_shown;
}

void CItemStore::MarkHits(const std::vector<int32_t>& hits, int scope) {
    if (scope == kScopeAdd) {
        if (hits.empty())
            return;
    } else {
        ClearMarks();
    }
    for (int32_t id : hits) {
        auto it = m_items.find(id);
        if (it != m_items.end() && it->second)
            ItemFlags(*it->second) |= kItemFound;
    }
}

int CItemStore::SelectByName(const std::string& text, int mode, int scope) {
    if (scope < kScopeShown || scope > kScopeAdd)
        return -1;
    CCriticalSectionLock lock(m_lock);
    IdList marked;
    IdList* source = SearchSource(scope, marked);
    const std::string lowered = ToLowerAscii(text);
    std::set<int32_t> hits;
    for (auto node = source->begin(); node != source->end();) {
        auto it = m_items.find(*node);
        if (it == m_items.end()) {
            node = source->erase(node);
            continue;
        }
        const int32_t id = *node++;
        if (!it->second)
            continue;
        const std::string& name = ItemName(*it->second);
        bool match = false;
        switch (mode) {
        case kSearchContains:
            match = ToLowerAscii(name).find(lowered) != std::string::npos;
            break;
        case kSearchLacks:
            match = ToLowerAscii(name).find(lowered) == std::string::npos;
            break;
        case kSearchEquals:
            match = CompareNoCase(name, text) == 0;
            break;
        default:
            break;
        }
        if (match)
            hits.insert(id);
    }
    MarkHits(std::vector<int32_t>(hits.begin(), hits.end()), scope);
    return 0;
}

int CItemStore::SelectByDate(const SYSTEMTIME& from, const SYSTEMTIME& to, int mode, int scope) {
    if (scope < kScopeShown || scope > kScopeAdd)
        return -1;
    CCriticalSectionLock lock(m_lock);
    IdList marked;
    IdList* source = SearchSource(scope, marked);
    const int first = DateKey(from.wYear, from.wMonth, from.wDay);
    const int last = DateKey(to.wYear, to.wMonth, to.wDay);
    std::set<int32_t> hits;
    std::string folder;
    const bool placed = m_owner && m_owner->GetCurrentFolder(folder);
    if (placed) {
        for (int32_t id : *source) {
            auto it = m_items.find(id);
            if (it == m_items.end() || !it->second)
                continue;
            int key = 0;
            // A file that is gone has no date: it is neither inside nor outside the range.
            if (!FileDateKey(folder, ItemName(*it->second), key))
                continue;
            const bool inside = key >= first && key <= last;
            if ((mode == kSearchContains && inside) || (mode == kSearchLacks && !inside))
                hits.insert(id);
        }
    }
    MarkHits(std::vector<int32_t>(hits.begin(), hits.end()), scope);
    return 0;
}

BOOL CItemStore::GetReload() {
    CCriticalSectionLock lock(m_lock);
    return m_reload;
}
