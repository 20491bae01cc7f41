#include "browser/views/NameSorter.h"

#include "browser/views/ItemFields.h"
#include "browser/views/RecordSort.h"
#include "platform/base/Strings.h"

void CNameSorter::Sort(ItemMap& context, UINT) {
    const int32_t direction = GetSortDirection();
    if (direction == kSortAscending)
        SortRecordsStably(context, [](const CItemInfo* a, const CItemInfo* b) {
            return CompareNoCase(ItemName(*a), ItemName(*b)) < 0;
        });
    else if (direction == kSortDescending)
        SortRecordsStably(context, [](const CItemInfo* a, const CItemInfo* b) {
            return CompareNoCase(ItemName(*a), ItemName(*b)) > 0;
        });
}
