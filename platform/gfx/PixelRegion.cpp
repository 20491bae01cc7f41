#include "platform/gfx/PixelRegion.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <utility>

namespace gfx {

namespace {
constexpr LONG kLimit = 1 << 29;

LONG clampCoord(LONG v) {
    return std::clamp<LONG>(v, -kLimit, kLimit);
}

// False for an empty rectangle.
bool toCairo(const RECT& r, cairo_rectangle_int_t* out) {
    const LONG l = clampCoord(r.left), t = clampCoord(r.top), rr = clampCoord(r.right),
               b = clampCoord(r.bottom);
    if (rr <= l || b <= t)
        return false;
    *out = cairo_rectangle_int_t{int(l), int(t), int(rr - l), int(b - t)};
    return true;
}

RECT fromCairo(const cairo_rectangle_int_t& r) {
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}
} // namespace

bool rectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rectEmpty(r))
        return RECT{};
    return r;
}

PixelRegion::PixelRegion() : region_(cairo_region_create()) {}

PixelRegion::PixelRegion(const RECT& rect) : PixelRegion() {
    setRect(rect);
}

PixelRegion::PixelRegion(const RECT* rects, size_t count) {
    std::vector<cairo_rectangle_int_t> list;
    list.reserve(count);
    for (size_t i = 0; rects && i < count; ++i) {
        cairo_rectangle_int_t c;
        if (toCairo(rects[i], &c))
            list.push_back(c);
    }
    region_ = cairo_region_create_rectangles(list.data(), int(list.size()));
}

PixelRegion::PixelRegion(const PixelRegion& other) : region_(cairo_region_copy(other.region_)) {}

// The region moved from is left empty (never without a region), so every call stays valid.
PixelRegion::PixelRegion(PixelRegion&& other) noexcept
    : region_(std::exchange(other.region_, cairo_region_create())) {}

PixelRegion& PixelRegion::operator=(const PixelRegion& other) {
    if (this != &other) {
        cairo_region_t* copy = cairo_region_copy(other.region_);
        cairo_region_destroy(region_);
        region_ = copy;
    }
    return *this;
}

PixelRegion& PixelRegion::operator=(PixelRegion&& other) noexcept {
    std::swap(region_, other.region_);
    return *this;
}

PixelRegion::~PixelRegion() {
    if (region_)
        cairo_region_destroy(region_);
}

bool PixelRegion::empty() const {
    return !region_ || cairo_region_is_empty(region_);
}

int PixelRegion::rectCount() const {
    return region_ ? cairo_region_num_rectangles(region_) : 0;
}

RECT PixelRegion::rect(int index) const {
    if (index < 0 || index >= rectCount())
        return RECT{};
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region_, index, &r);
    return fromCairo(r);
}

std::vector<RECT> PixelRegion::rects() const {
    const int n = rectCount();
    std::vector<RECT> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(rect(i));
    return out;
}

RECT PixelRegion::bounds() const {
    if (empty())
        return RECT{};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(region_, &r);
    return fromCairo(r);
}

bool PixelRegion::contains(int x, int y) const {
    return region_ && cairo_region_contains_point(region_, x, y);
}

bool PixelRegion::overlaps(const RECT& rect) const {
    cairo_rectangle_int_t c;
    if (!region_ || !toCairo(rect, &c))
        return false;
    return cairo_region_contains_rectangle(region_, &c) != CAIRO_REGION_OVERLAP_OUT;
}

int PixelRegion::kind() const {
    const int n = rectCount();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void PixelRegion::clear() {
    if (region_)
        cairo_region_destroy(region_);
    region_ = cairo_region_create();
}

void PixelRegion::setRect(const RECT& rect) {
    cairo_rectangle_int_t c;
    cairo_region_t* next = toCairo(rect, &c) ? cairo_region_create_rectangle(&c) : cairo_region_create();
    if (region_)
        cairo_region_destroy(region_);
    region_ = next;
}

void PixelRegion::unite(const RECT& rect) {
    cairo_rectangle_int_t c;
    if (toCairo(rect, &c))
        cairo_region_union_rectangle(region_, &c);
}

void PixelRegion::unite(const PixelRegion& other) {
    if (!other.empty())
        cairo_region_union(region_, other.region_);
}

void PixelRegion::subtract(const RECT& rect) {
    cairo_rectangle_int_t c;
    if (toCairo(rect, &c))
        cairo_region_subtract_rectangle(region_, &c);
}

void PixelRegion::subtract(const PixelRegion& other) {
    if (!other.empty())
        cairo_region_subtract(region_, other.region_);
}

void PixelRegion::intersect(const RECT& rect) {
    cairo_rectangle_int_t c;
    if (toCairo(rect, &c))
        cairo_region_intersect_rectangle(region_, &c);
    else
        clear();
}

void PixelRegion::intersect(const PixelRegion& other) {
    if (other.empty())
        clear();
    else
        cairo_region_intersect(region_, other.region_);
}

void PixelRegion::exclusiveOr(const PixelRegion& other) {
    if (!other.empty())
        cairo_region_xor(region_, other.region_);
}

void PixelRegion::offset(int dx, int dy) {
    if (empty() || (dx == 0 && dy == 0))
        return;
    // Rebuilt through the clamp when a move would carry a rectangle past the limit.
    const RECT box = bounds();
    auto moved = [](LONG v, int d) { return LONG(std::clamp<int64_t>(int64_t(v) + d, -kLimit, kLimit)); };
    if (moved(box.left, dx) != box.left + int64_t(dx) || moved(box.right, dx) != box.right + int64_t(dx) ||
        moved(box.top, dy) != box.top + int64_t(dy) || moved(box.bottom, dy) != box.bottom + int64_t(dy)) {
        std::vector<RECT> list = rects();
        for (RECT& r : list)
            r = RECT{moved(r.left, dx), moved(r.top, dy), moved(r.right, dx), moved(r.bottom, dy)};
        *this = PixelRegion(list);
        return;
    }
    cairo_region_translate(region_, dx, dy);
}

bool PixelRegion::operator==(const PixelRegion& other) const {
    if (empty() || other.empty())
        return empty() == other.empty();
    return cairo_region_equal(region_, other.region_);
}

} // namespace gfx
