#include "browser/views/SizeSorter.h"

#include "browser/views/ItemFields.h"
#include "browser/views/RecordSort.h"

void CSizeSorter::Sort(ItemMap& context, UINT) {
    const int32_t direction = GetSortDirection();
    if (direction == kSortAscending)
        SortRecordsStably(context, [](const CItemInfo* a, const CItemInfo* b) {
            return ItemSignedSize(*a) < ItemSignedSize(*b);
        });
    else if (direction == kSortDescending)
        SortRecordsStably(context, [](const CItemInfo* a, const CItemInfo* b) {
            return ItemSignedSize(*a) > ItemSignedSize(*b);
        });
}
