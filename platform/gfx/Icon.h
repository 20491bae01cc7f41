#pragma once

#include "platform/gfx/HandleTable.h"

#include <cairo.h>

namespace gfx {

// Premultiplied ARGB32 surface of the icon's own size.
class Icon : public GdiObject {
  public:
    explicit Icon(cairo_surface_t* surface) : GdiObject(ObjectKind::Icon), surface(surface) {}
    ~Icon() override { cairo_surface_destroy(surface); }
    cairo_surface_t* surface;
};

} // namespace gfx
