// Rectangle arithmetic of the window system (right and bottom edges exclusive). Sets of
// pixels (update, visible and window regions) are gfx::PixelRegion. Inline: the tree walks
// test every child's rectangle with these.
#pragma once

#include "platform/base/WinTypes.h"

#include <algorithm>

inline bool RectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// All zero when the two do not overlap.
inline RECT RectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return RectEmpty(r) ? RECT{} : r;
}

inline RECT RectOffset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline bool RectContains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
