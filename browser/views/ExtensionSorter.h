#pragma once

#include "browser/views/ListSorter.h"

#include <string>
#include <vector>

// Groups the records by lower-cased extension (no extension first), sorts each group by
// name and deals the groups out in key order; every direction but ascending is descending.
class CExtensionSorter : public CListSorter {
  public:
    void Prepare(ItemMap& context, UINT count) override;
    void Release() override;
    void Sort(ItemMap& context, UINT count) override;

  private:
    std::map<std::string, std::vector<CItemInfo*>> m_groups;
};
