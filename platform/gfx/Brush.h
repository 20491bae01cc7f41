#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"

#include <cstdint>
#include <vector>

namespace gfx {

class Brush : public GdiObject {
  public:
    Brush() : GdiObject(ObjectKind::Brush) {}

    UINT style = BS_SOLID;
    COLORREF color = 0;
    // Pattern brushes: a copy of the bitmap's pixels (0xAARRGGBB, top row first).
    int patternWidth = 0;
    int patternHeight = 0;
    bool monochrome = false;
    std::vector<uint32_t> pattern;
};

} // namespace gfx
