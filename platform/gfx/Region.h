// A region as a list of rectangles that do not overlap.
#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"

#include <vector>

namespace gfx {

using RectList = std::vector<RECT>;

bool rectEmpty(const RECT& r);
RECT intersect(const RECT& a, const RECT& b);
RectList intersect(const RectList& a, const RectList& b);
RectList intersect(const RectList& a, const RECT& b);
RectList subtract(const RectList& a, const RectList& b);
RectList unite(const RectList& a, const RectList& b);
RectList exclusiveOr(const RectList& a, const RectList& b);
RectList offset(const RectList& a, int dx, int dy);
RECT bounds(const RectList& a);
bool contains(const RectList& a, int x, int y);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int regionKind(const RectList& a);
// Merges rectangles where that is easy, so that a list covering one rectangle is one.
void simplify(RectList& a);

class Region : public GdiObject {
  public:
    Region() : GdiObject(ObjectKind::Region) {}
    RectList rects;
};

} // namespace gfx
