#include "platform/gfx/Region.h"

#include "platform/gfx/DcState.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Regions.h"

#include <algorithm>
#include <climits>

namespace gfx {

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

RectList intersect(const RectList& a, const RECT& b) {
    RectList out;
    for (const RECT& r : a) {
        RECT i = intersect(r, b);
        if (!rectEmpty(i))
            out.push_back(i);
    }
    return out;
}

RectList intersect(const RectList& a, const RectList& b) {
    RectList out;
    for (const RECT& r : b) {
        RectList part = intersect(a, r);
        out.insert(out.end(), part.begin(), part.end());
    }
    simplify(out);
    return out;
}

// a - b for single rectangles: up to four pieces (top and bottom bands full width).
static void subtractOne(const RECT& a, const RECT& b, RectList& out) {
    RECT i = intersect(a, b);
    if (rectEmpty(i)) {
        out.push_back(a);
        return;
    }
    if (a.top < i.top)
        out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom)
        out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left)
        out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right)
        out.push_back({i.right, i.top, a.right, i.bottom});
}

RectList subtract(const RectList& a, const RectList& b) {
    RectList cur = a;
    for (const RECT& r : b) {
        RectList next;
        for (const RECT& c : cur)
            subtractOne(c, r, next);
        cur.swap(next);
    }
    simplify(cur);
    return cur;
}

RectList unite(const RectList& a, const RectList& b) {
    RectList out = a;
    RectList rest = subtract(b, a);
    out.insert(out.end(), rest.begin(), rest.end());
    simplify(out);
    return out;
}

RectList exclusiveOr(const RectList& a, const RectList& b) {
    return unite(subtract(a, b), subtract(b, a));
}

RectList offset(const RectList& a, int dx, int dy) {
    RectList out = a;
    for (RECT& r : out) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return out;
}

RECT bounds(const RectList& a) {
    if (a.empty())
        return RECT{};
    RECT b = a.front();
    for (const RECT& r : a) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool contains(const RectList& a, int x, int y) {
    for (const RECT& r : a)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

int regionKind(const RectList& a) {
    if (a.empty())
        return NULLREGION;
    return a.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void simplify(RectList& a) {
    a.erase(std::remove_if(a.begin(), a.end(), [](const RECT& r) { return rectEmpty(r); }), a.end());
    // Join neighbours that share a whole edge until nothing changes.
    bool merged = true;
    while (merged && a.size() > 1) {
        merged = false;
        for (size_t i = 0; i < a.size() && !merged; ++i) {
            for (size_t j = i + 1; j < a.size() && !merged; ++j) {
                RECT& p = a[i];
                const RECT& q = a[j];
                if (p.top == q.top && p.bottom == q.bottom && (p.right == q.left || q.right == p.left)) {
                    p.left = std::min(p.left, q.left);
                    p.right = std::max(p.right, q.right);
                    merged = true;
                } else if (p.left == q.left && p.right == q.right &&
                           (p.bottom == q.top || q.bottom == p.top)) {
                    p.top = std::min(p.top, q.top);
                    p.bottom = std::max(p.bottom, q.bottom);
                    merged = true;
                }
                if (merged)
                    a.erase(a.begin() + long(j));
            }
        }
    }
}

static Region* findRegion(HRGN h) {
    return HandleTable::instance().get<Region>(h, ObjectKind::Region);
}

} // namespace gfx

using namespace gfx;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* r = new Region;
    RECT rc{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (!rectEmpty(rc))
        r->rects.push_back(rc);
    return toHandle<HRGN>(r);
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    Region* r = findRegion(region);
    if (!r)
        return FALSE;
    r->rects.clear();
    RECT rc{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (!rectEmpty(rc))
        r->rects.push_back(rc);
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    Region* d = findRegion(dest);
    Region* a = findRegion(source1);
    Region* b = mode == RGN_COPY ? nullptr : findRegion(source2);
    if (!d || !a || (mode != RGN_COPY && !b))
        return ERROR;
    RectList result;
    switch (mode) {
    case RGN_AND:
        result = intersect(a->rects, b->rects);
        break;
    case RGN_OR:
        result = unite(a->rects, b->rects);
        break;
    case RGN_XOR:
        result = exclusiveOr(a->rects, b->rects);
        break;
    case RGN_DIFF:
        result = subtract(a->rects, b->rects);
        break;
    case RGN_COPY:
        result = a->rects;
        break;
    default:
        return ERROR;
    }
    d->rects = std::move(result);
    return regionKind(d->rects);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = findRegion(region);
    if (!r)
        return ERROR;
    r->rects = offset(r->rects, dx, dy);
    return regionKind(r->rects);
}

int GetRgnBox(HRGN region, RECT* out) {
    Region* r = findRegion(region);
    if (!r || !out)
        return ERROR;
    *out = bounds(r->rects);
    return regionKind(r->rects);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* r = findRegion(region);
    return r && contains(r->rects, x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    Region* r = findRegion(region);
    if (!r || !rect)
        return FALSE;
    RECT rc{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
            std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    return !intersect(r->rects, rc).empty();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = findRegion(a);
    Region* rb = findRegion(b);
    if (!ra || !rb)
        return FALSE;
    return subtract(ra->rects, rb->rects).empty() && subtract(rb->rects, ra->rects).empty();
}

// The clip of a context. A context without a clip region may draw wherever its surface
// (and the window system's clip) allows.
static int clipResult(DeviceContext* dc) {
    return regionKind(dc->surfaceClip());
}

int SelectClipRgn(HDC hdc, HRGN region) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return ERROR;
    if (!region) {
        dc->attrs().clip.reset();
    } else {
        Region* r = findRegion(region);
        if (!r)
            return ERROR;
        dc->attrs().clip = r->rects;
    }
    return clipResult(dc);
}

static RectList currentClipOrBounds(DeviceContext* dc) {
    if (dc->attrs().clip)
        return *dc->attrs().clip;
    return RectList{dc->deviceBounds()};
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return ERROR;
    RECT r = dc->toDevice(RECT{left, top, right, bottom});
    dc->attrs().clip = subtract(currentClipOrBounds(dc), RectList{r});
    return clipResult(dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return ERROR;
    RECT r = dc->toDevice(RECT{left, top, right, bottom});
    dc->attrs().clip = intersect(currentClipOrBounds(dc), r);
    return clipResult(dc);
}

int GetClipBox(HDC hdc, RECT* out) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !out)
        return ERROR;
    if (dc->type() == DeviceContext::Type::Information) {
        // An information context stands for the whole screen or printable page.
        *out = RECT{0, 0, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES)};
        return SIMPLEREGION;
    }
    RectList clip = dc->surfaceClip();
    if (clip.empty()) {
        *out = RECT{};
        return NULLREGION;
    }
    RECT b = bounds(clip);
    const POINT o = dc->origin();
    POINT p1 = dc->toLogical(POINT{b.left - o.x, b.top - o.y});
    POINT p2 = dc->toLogical(POINT{b.right - o.x, b.bottom - o.y});
    *out = RECT{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
    return regionKind(clip);
}

int GetClipRgn(HDC hdc, HRGN region) {
    DeviceContext* dc = findDc(hdc);
    Region* r = findRegion(region);
    if (!dc || !r)
        return -1;
    if (!dc->attrs().clip)
        return 0;
    r->rects = *dc->attrs().clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    POINT d = dc->toDevice(POINT{x, y});
    return contains(dc->surfaceClip(), d.x + dc->origin().x, d.y + dc->origin().y);
}
