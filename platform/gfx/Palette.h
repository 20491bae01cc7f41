#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"

#include <vector>

namespace gfx {

class Palette : public GdiObject {
  public:
    Palette() : GdiObject(ObjectKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

} // namespace gfx
