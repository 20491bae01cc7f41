#pragma once

#include "browser/views/ListSorter.h"

class CNameSorter : public CListSorter {
  public:
    void Sort(ItemMap& context, UINT count) override;
};
