// A set of pixels as banded, merged rectangles (a cairo region): the one region type of the
// drawing layer and the window system. Rectangles are RECTs with right and bottom edges
// exclusive; coordinates are clamped to +-2^29 so that widths always fit.
#pragma once

#include "platform/gfx/GdiDefs.h"

#include <cstddef>
#include <vector>

typedef struct _cairo_region cairo_region_t;

namespace gfx {

class PixelRegion {
  public:
    PixelRegion();
    // Empty when rect is empty (left >= right or top >= bottom).
    explicit PixelRegion(const RECT& rect);
    // The union of the rectangles (empty ones are skipped).
    PixelRegion(const RECT* rects, size_t count);
    explicit PixelRegion(const std::vector<RECT>& rects) : PixelRegion(rects.data(), rects.size()) {}
    PixelRegion(const PixelRegion& other);
    PixelRegion(PixelRegion&& other) noexcept;
    PixelRegion& operator=(const PixelRegion& other);
    PixelRegion& operator=(PixelRegion&& other) noexcept;
    ~PixelRegion();

    bool empty() const;
    int rectCount() const;
    // The i-th rectangle, bands from top to bottom and left to right within a band.
    RECT rect(int index) const;
    std::vector<RECT> rects() const;
    operator std::vector<RECT>() const { return rects(); }
    // All zero when empty.
    RECT bounds() const;
    bool contains(int x, int y) const;
    // Whether any pixel of rect is in the region.
    bool overlaps(const RECT& rect) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int kind() const;

    void clear();
    void setRect(const RECT& rect);
    void unite(const RECT& rect);
    void unite(const PixelRegion& other);
    void subtract(const RECT& rect);
    void subtract(const PixelRegion& other);
    void intersect(const RECT& rect);
    void intersect(const PixelRegion& other);
    void exclusiveOr(const PixelRegion& other);
    void offset(int dx, int dy);

    bool operator==(const PixelRegion& other) const;
    bool operator!=(const PixelRegion& other) const { return !(*this == other); }

    // For drawing with cairo; the region keeps ownership.
    cairo_region_t* cairoRegion() const { return region_; }

    // Walks the rectangles as RECTs (the values are made on the way).
    class Iterator {
      public:
        Iterator(const PixelRegion* region, int index) : region_(region), index_(index) {}
        RECT operator*() const { return region_->rect(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const PixelRegion* region_;
        int index_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, rectCount()); }

  private:
    cairo_region_t* region_;
};

// RECT helpers that the region code and the drawing code share.
bool rectEmpty(const RECT& r);
// All zero when the two do not overlap.
RECT intersect(const RECT& a, const RECT& b);

} // namespace gfx
