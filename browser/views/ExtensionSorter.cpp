#include "browser/views/ExtensionSorter.h"

#include "browser/images/PathUtil.h"
#include "browser/views/ItemFields.h"
#include "platform/base/Strings.h"

#include <algorithm>

void CExtensionSorter::Prepare(ItemMap& context, UINT) {
    m_groups.clear();
    for (auto& [id, record] : context) {
        std::string extension;
        GetExtensionOfPath(ItemName(*record), extension);
        m_groups[ToLowerAscii(extension)].push_back(record);
    }
}

void CExtensionSorter::Release() {
    m_groups.clear();
}

void CExtensionSorter::Sort(ItemMap& context, UINT) {
    const bool ascending = GetSortDirection() == kSortAscending;
    // Records of equal name keep their id order in both directions.
    auto before = [ascending](const CItemInfo* a, const CItemInfo* b) {
        int c = CompareNoCase(ItemName(*a), ItemName(*b));
        return ascending ? c < 0 : c > 0;
    };
    std::vector<CItemInfo*> order;
    order.reserve(context.size());
    auto take = [&](std::vector<CItemInfo*>& group) {
        std::stable_sort(group.begin(), group.end(), before);
        order.insert(order.end(), group.begin(), group.end());
    };
    if (ascending)
        for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
            take(it->second);
    else
        for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
            take(it->second);
    // Prepare saw every record of this map; anything else would hand out foreign records.
    if (order.size() != context.size())
        return;
    size_t k = 0;
    for (auto& [id, record] : context)
        record = order[k++];
}
