#include "platform/gfx/Regions.h"

#include "platform/gfx/DcState.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Region.h"

#include <algorithm>

namespace gfx {

Region* findRegion(HRGN h) {
    return HandleTable::instance().get<Region>(h, ObjectKind::Region);
}

const PixelRegion* regionPixels(HRGN region) {
    const Region* r = findRegion(region);
    return r ? &r->rects : nullptr;
}

HRGN makeRegionHandle(const PixelRegion& pixels) {
    return toHandle<HRGN>(new Region(pixels));
}

bool setRegionPixels(HRGN region, const PixelRegion& pixels) {
    Region* r = findRegion(region);
    if (!r)
        return false;
    r->rects = pixels;
    return true;
}

} // namespace gfx

using namespace gfx;

namespace {
RECT ordered(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return toHandle<HRGN>(new Region(PixelRegion(ordered(left, top, right, bottom))));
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
    r->rects.setRect(ordered(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    Region* d = findRegion(dest);
    Region* a = findRegion(source1);
    Region* b = mode == RGN_COPY ? nullptr : findRegion(source2);
    if (!d || !a || (mode != RGN_COPY && !b))
        return ERROR;
    // Worked on a copy: dest may be one of the sources.
    PixelRegion result = a->rects;
    switch (mode) {
    case RGN_AND:
        result.intersect(b->rects);
        break;
    case RGN_OR:
        result.unite(b->rects);
        break;
    case RGN_XOR:
        result.exclusiveOr(b->rects);
        break;
    case RGN_DIFF:
        result.subtract(b->rects);
        break;
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    d->rects = std::move(result);
    return d->rects.kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = findRegion(region);
    if (!r)
        return ERROR;
    r->rects.offset(dx, dy);
    return r->rects.kind();
}

int GetRgnBox(HRGN region, RECT* out) {
    Region* r = findRegion(region);
    if (!r || !out)
        return ERROR;
    *out = r->rects.bounds();
    return r->rects.kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* r = findRegion(region);
    return r && r->rects.contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    Region* r = findRegion(region);
    if (!r || !rect)
        return FALSE;
    return r->rects.overlaps(ordered(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = findRegion(a);
    Region* rb = findRegion(b);
    if (!ra || !rb)
        return FALSE;
    return ra->rects == rb->rects;
}

// The clip of a context. A context without a clip region may draw wherever its surface
// (and the window system's clip) allows.
static int clipResult(DeviceContext* dc) {
    return dc->surfaceClip().kind();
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

static PixelRegion currentClipOrBounds(DeviceContext* dc) {
    if (dc->attrs().clip)
        return *dc->attrs().clip;
    return PixelRegion(dc->deviceBounds());
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return ERROR;
    PixelRegion clip = currentClipOrBounds(dc);
    clip.subtract(dc->toDevice(RECT{left, top, right, bottom}));
    dc->attrs().clip = std::move(clip);
    return clipResult(dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return ERROR;
    PixelRegion clip = currentClipOrBounds(dc);
    clip.intersect(dc->toDevice(RECT{left, top, right, bottom}));
    dc->attrs().clip = std::move(clip);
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
    const PixelRegion clip = dc->surfaceClip();
    if (clip.empty()) {
        *out = RECT{};
        return NULLREGION;
    }
    const RECT b = clip.bounds();
    const POINT o = dc->origin();
    POINT p1 = dc->toLogical(POINT{b.left - o.x, b.top - o.y});
    POINT p2 = dc->toLogical(POINT{b.right - o.x, b.bottom - o.y});
    *out = RECT{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
    return clip.kind();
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
    return dc->surfaceClip().contains(d.x + dc->origin().x, d.y + dc->origin().y);
}
