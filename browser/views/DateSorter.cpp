#include "browser/views/DateSorter.h"

#include "browser/views/ItemFields.h"
#include "browser/views/RecordSort.h"

void CDateSorter::Sort(ItemMap& context, UINT) {
    const int32_t direction = GetSortDirection();
    if (direction == kSortAscending)
        SortRecordsStably(context, [](const CItemInfo* a, const CItemInfo* b) {
            return ItemLastWrite(*a) < ItemLastWrite(*b);
        });
    else if (direction == kSortDescending)
        SortRecordsStably(context, [](const CItemInfo* a, const CItemInfo* b) {
            return ItemLastWrite(*a) > ItemLastWrite(*b);
        });
}
