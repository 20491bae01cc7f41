// The object behind an HRGN: one pixel region in device coordinates.
#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"
#include "platform/gfx/PixelRegion.h"

#include <utility>

namespace gfx {

class Region : public GdiObject {
  public:
    Region() : GdiObject(ObjectKind::Region) {}
    explicit Region(PixelRegion pixels) : GdiObject(ObjectKind::Region), rects(std::move(pixels)) {}
    // Named for what callers iterate: the region's rectangles.
    PixelRegion rects;
};

// The region behind a handle, null for anything else.
Region* findRegion(HRGN region);
// The pixels of a region handle (null for a stale or foreign handle); valid until the
// region changes or is deleted.
const PixelRegion* regionPixels(HRGN region);
// A new region handle holding a copy of pixels (DeleteObject frees it).
HRGN makeRegionHandle(const PixelRegion& pixels);
// Replaces what a region handle holds; false for a stale or foreign handle.
bool setRegionPixels(HRGN region, const PixelRegion& pixels);

} // namespace gfx
