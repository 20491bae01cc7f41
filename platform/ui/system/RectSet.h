// A set of pixels held as disjoint rectangles: the window system's update regions,
// visible regions and clip lists. Small and exact; regions here hold a few dozen
// rectangles at most.
#pragma once

#include "platform/base/WinTypes.h"

#include <vector>

bool RectEmpty(const RECT& r);
RECT RectIntersection(const RECT& a, const RECT& b);
RECT RectOffset(const RECT& r, int dx, int dy);
bool RectContains(const RECT& r, POINT p);

class RectSet {
  public:
    RectSet() = default;
    explicit RectSet(const RECT& r) { Add(r); }

    bool Empty() const { return rects_.empty(); }
    const std::vector<RECT>& Rects() const { return rects_; }
    RECT Bounds() const;
    bool Contains(POINT p) const;
    long long Area() const;

    void Clear() { rects_.clear(); }
    void Add(const RECT& r);
    void Add(const RectSet& other);
    void Subtract(const RECT& r);
    void Subtract(const RectSet& other);
    void Intersect(const RECT& r);
    void Intersect(const RectSet& other);
    void Offset(int dx, int dy);

  private:
    std::vector<RECT> rects_;
};
