#include "browser/views/ListSorter.h"

#include "browser/views/DateSorter.h"
#include "browser/views/ExtensionSorter.h"
#include "browser/views/NameSorter.h"
#include "browser/views/SizeSorter.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_sortDirection{kSortAscending};

template <class T> CListSorter* Make() {
    return new T;
}

} // namespace

std::map<int32_t, SorterFactory>& GetSorterRegistry() {
    static std::map<int32_t, SorterFactory> registry = {
        {kSortByName, &Make<CNameSorter>},
        {kSortByExtension, &Make<CExtensionSorter>},
        {kSortBySize, &Make<CSizeSorter>},
        {kSortByDate, &Make<CDateSorter>},
    };
    return registry;
}

SorterFactory CreateSorter(int32_t key) {
    auto& registry = GetSorterRegistry();
    auto it = registry.find(key);
    return it == registry.end() ? nullptr : it->second;
}

int32_t GetSortDirection() {
    return g_sortDirection.load();
}
void SetSortDirection(int32_t direction) {
    g_sortDirection.store(direction);
}
