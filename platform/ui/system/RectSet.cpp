#include "platform/ui/system/RectSet.h"

#include <algorithm>

bool RectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT RectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        return RECT{};
    return r;
}

RECT RectOffset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool RectContains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

namespace {

// The parts of `r` outside `cut`, at most four rectangles.
void SubtractOne(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT i = RectIntersection(r, cut);
    if (RectEmpty(i)) {
        out.push_back(r);
        return;
    }
    if (r.top < i.top)
        out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom)
        out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left)
        out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right)
        out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

} // namespace

RECT RectSet::Bounds() const {
    if (rects_.empty())
        return RECT{};
    RECT b = rects_[0];
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool RectSet::Contains(POINT p) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return RectContains(r, p); });
}

long long RectSet::Area() const {
    long long a = 0;
    for (const RECT& r : rects_)
        a += (long long)(r.right - r.left) * (r.bottom - r.top);
    return a;
}

void RectSet::Add(const RECT& r) {
    if (RectEmpty(r))
        return;
    // Keep the rectangles disjoint: add only the parts not yet covered.
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects_) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            SubtractOne(p, have, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void RectSet::Add(const RectSet& other) {
    for (const RECT& r : other.rects_)
        Add(r);
}

void RectSet::Subtract(const RECT& cut) {
    if (RectEmpty(cut))
        return;
    std::vector<RECT> out;
    for (const RECT& r : rects_)
        SubtractOne(r, cut, out);
    rects_.swap(out);
}

void RectSet::Subtract(const RectSet& other) {
    for (const RECT& r : other.rects_)
        Subtract(r);
}

void RectSet::Intersect(const RECT& clip) {
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        RECT i = RectIntersection(r, clip);
        if (!RectEmpty(i))
            out.push_back(i);
    }
    rects_.swap(out);
}

void RectSet::Intersect(const RectSet& other) {
    std::vector<RECT> out;
    for (const RECT& r : rects_)
        for (const RECT& o : other.rects_) {
            RECT i = RectIntersection(r, o);
            if (!RectEmpty(i))
                out.push_back(i);
        }
    rects_.swap(out);
}

void RectSet::Offset(int dx, int dy) {
    for (RECT& r : rects_)
        r = RectOffset(r, dx, dy);
}
