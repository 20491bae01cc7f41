#pragma once

#include "browser/views/ListSorter.h"

class CSizeSorter : public CListSorter {
  public:
    void Sort(ItemMap& context, UINT count) override;
};
