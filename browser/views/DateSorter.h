#pragma once

#include "browser/views/ListSorter.h"

class CDateSorter : public CListSorter {
  public:
    void Sort(ItemMap& context, UINT count) override;
};
