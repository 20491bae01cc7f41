// What the search dialogs work on: the view's item store and folder, the view's sort key
// and direction (the store is sorted again after a search) and the main frame, which shows
// the marked records when it gets kCmdShowFound.
#pragma once

#include "browser/views/ListSorter.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

class CItemStore;

// The main frame's command that shows the records a search marked (filter kind 6).
constexpr UINT kCmdShowFound = 32807;

struct SearchTarget {
    CItemStore* store = nullptr;
    std::string folder;
    int32_t sortKey = kSortByName;
    int32_t ascending = kSortAscending;
    HWND frame = nullptr; // null: nothing is told
};
