#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"

namespace gfx {

class Pen : public GdiObject {
  public:
    Pen(int style, int width, COLORREF color)
        : GdiObject(ObjectKind::Pen), style(style), width(width), color(color) {}

    int style;
    int width; // logical units; 0 draws one pixel wide
    COLORREF color;
};

} // namespace gfx
