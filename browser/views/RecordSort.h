// The shared body of the name, size and date sorters: copy the records out in id order,
// sort them stably, hand them back to the ids in ascending order.
#pragma once

#include "browser/views/ListSorter.h"

#include <algorithm>
#include <vector>

// `less` tells whether a comes before b for the current direction; a direction other than
// ascending or descending leaves the order as it is.
template <class Before> void SortRecordsStably(ItemMap& context, Before before) {
    std::vector<CItemInfo*> records;
    records.reserve(context.size());
    for (auto& [id, record] : context)
        records.push_back(record);
    std::stable_sort(records.begin(), records.end(), before);
    size_t k = 0;
    for (auto& [id, record] : context)
        record = records[k++];
}
