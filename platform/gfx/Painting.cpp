#include "platform/gfx/Painting.h"

#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/Rects.h"
#include "platform/gfx/SysColors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace gfx;

namespace {

// On and off runs of the styled one-pixel pens.
const std::vector<int>& dashPattern(int style) {
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return none;
    }
}

int penDeviceWidth(const DeviceContext& dc, const Pen& pen) {
    if (pen.width <= 1)
        return 1;
    return std::max(1, int(std::lround(pen.width * std::fabs(dc.scaleX()))));
}

// Walks a styled pattern along the pixels of a figure.
struct Styler {
    const std::vector<int>& runs;
    bool opaque;
    size_t run = 0;
    int left = 0;
    explicit Styler(const std::vector<int>& r, bool opaque) : runs(r), opaque(opaque) {
        if (!runs.empty())
            left = runs[0];
    }
    // 1 pen, 2 background, 0 nothing.
    uint8_t next() {
        if (runs.empty())
            return 1;
        const uint8_t v = (run % 2 == 0) ? 1 : (opaque ? 2 : 0);
        if (--left == 0) {
            run = (run + 1) % runs.size();
            left = runs[run];
        }
        return v;
    }
    // The value at step k of a walk that starts at the pattern's beginning.
    uint8_t at(long long k) const {
        if (runs.empty())
            return 1;
        long long period = 0;
        for (int r : runs)
            period += r;
        long long pos = k % period;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (pos < runs[i])
                return (i % 2 == 0) ? 1 : (opaque ? 2 : 0);
            pos -= runs[i];
        }
        return 1;
    }
};

// One segment from a to b, b itself left out (surface coordinates).
// Cuts a very long segment down to the part near box, so that the walk below stays short
// whatever coordinates it is given (the cut ends are rounded, which only such lines see).
void shortenToBox(POINT& a, POINT& b, const RECT& box) {
    const double x0 = a.x, y0 = a.y, ddx = double(b.x) - a.x, ddy = double(b.y) - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-ddx, ddx, -ddy, ddy};
    const double q[4] = {x0 - (box.left - 1), (box.right + 1) - x0, y0 - (box.top - 1),
                         (box.bottom + 1) - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                t1 = -1; // parallel and outside
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) {
        b = a = POINT{box.left - 1, box.top - 1};
        return;
    }
    const POINT na{LONG(std::lround(x0 + t0 * ddx)), LONG(std::lround(y0 + t0 * ddy))};
    const POINT nb{LONG(std::lround(x0 + t1 * ddx)), LONG(std::lround(y0 + t1 * ddy))};
    a = na;
    b = nb;
}

void stampDisc(Mask& mask, int x, int y, int width) {
    const int half = width / 2;
    for (int oy = -half; oy < width - half; ++oy)
        for (int ox = -half; ox < width - half; ++ox) {
            const double cx = ox + 0.5 - (width % 2 ? 0.5 : 0.0), cy = oy + 0.5 - (width % 2 ? 0.5 : 0.0);
            if (cx * cx + cy * cy <= (width / 2.0) * (width / 2.0))
                mask.set(x + ox, y + oy, 1);
        }
}

void rasterLine(Mask& mask, POINT a, POINT b, int width, Styler& styler) {
    const bool wide = width > 1;
    if (std::abs(double(b.x) - a.x) > 65536 || std::abs(double(b.y) - a.y) > 65536) {
        RECT grown = mask.box;
        InflateRect(&grown, width, width);
        shortenToBox(a, b, grown);
    }
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx - dy;
    int x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        if (!wide) {
            const uint8_t v = styler.next();
            if (v)
                mask.set(x, y, v);
        } else {
            // Round pen: a disc of the pen's width at every step.
            stampDisc(mask, x, y, width);
        }
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    // A wide pen has round ends at both points.
    if (wide)
        stampDisc(mask, b.x, b.y, width);
}

bool drawPolyline(DeviceContext& dc, const POINT* pts, int count) {
    const Pen* pen = dc.attrs().pen;
    if (!pen || pen->style == PS_NULL || count < 2)
        return true;
    const int width = penDeviceWidth(dc, *pen);
    const POINT o = dc.origin();
    std::vector<POINT> dev(static_cast<size_t>(count));
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < count; ++i) {
        POINT d = dc.toDevice(pts[i]);
        d.x += o.x;
        d.y += o.y;
        dev[size_t(i)] = d;
        box.left = std::min(box.left, d.x);
        box.top = std::min(box.top, d.y);
        box.right = std::max(box.right, d.x + 1);
        box.bottom = std::max(box.bottom, d.y + 1);
    }
    box.left -= width;
    box.top -= width;
    box.right += width;
    box.bottom += width;
    box = intersect(box, RECT{0, 0, dc.surfaceWidth(), dc.surfaceHeight()});
    if (rectEmpty(box))
        return true;
    Mask mask;
    mask.reset(box);
    Styler styler(width <= 1 ? dashPattern(pen->style) : dashPattern(PS_SOLID), dc.attrs().bkMode == OPAQUE);
    for (int i = 0; i + 1 < count; ++i)
        rasterLine(mask, dev[size_t(i)], dev[size_t(i + 1)], width, styler);
    applyMask(dc, mask, pen->color, dc.attrs().bkColor, dc.attrs().rop2);
    return true;
}

Brush* brushFromHandle(HBRUSH h) {
    // A system colour index plus one stands for that colour's brush.
    const auto value = reinterpret_cast<uintptr_t>(h);
    if (value > 0 && value <= 31)
        h = GetSysColorBrush(int(value) - 1);
    return HandleTable::instance().get<Brush>(h, ObjectKind::Brush);
}

RECT surfaceRect(const DeviceContext& dc, const RECT& logical) {
    return dc.toSurface(dc.toDevice(logical));
}

} // namespace

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    DrawScope scope(dc);
    const POINT pts[2] = {dc->attrs().position, POINT{x, y}};
    drawPolyline(*dc, pts, 2);
    dc->attrs().position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    DrawScope scope(dc);
    drawPolyline(*dc, points, count);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    DrawScope scope(dc);
    const RECT r = surfaceRect(*dc, RECT{left, top, right, bottom});
    if (rectEmpty(r))
        return TRUE;
    const Pen* pen = dc->attrs().pen;
    const Brush* brush = dc->attrs().brush;
    const int code = dc->attrs().rop2;
    if (!pen || pen->style == PS_NULL) {
        // Without a pen the figure is one pixel smaller on the right and at the bottom.
        if (brush)
            fillRop2(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, *brush, code);
        return TRUE;
    }
    const int w = penDeviceWidth(*dc, *pen);
    RECT outer = r;
    if (pen->style != PS_INSIDEFRAME && w > 1) {
        // A wide pen is centred on the outline.
        outer = RECT{r.left - w / 2, r.top - w / 2, r.right - 1 + w - w / 2, r.bottom - 1 + w - w / 2};
    }
    const RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    if (brush && !rectEmpty(inner))
        fillRop2(*dc, inner, *brush, code);
    Mask mask;
    mask.reset(intersect(outer, RECT{0, 0, dc->surfaceWidth(), dc->surfaceHeight()}));
    if (rectEmpty(mask.box))
        return TRUE;
    if (w == 1 && !dashPattern(pen->style).empty()) {
        // Styled outline: one walk round the rectangle so that the pattern runs on; only the
        // steps inside the mask are visited, however large the rectangle.
        Styler styler(dashPattern(pen->style), dc->attrs().bkMode == OPAQUE);
        const long long l = outer.left, t = outer.top, rr = outer.right - 1, b = outer.bottom - 1;
        const RECT& m = mask.box;
        auto put = [&](long long x, long long y, long long k) {
            const uint8_t v = styler.at(k);
            if (v)
                mask.set(int(x), int(y), v);
        };
        const long long w = rr - l, h = b - t;
        if (w == 0 && h == 0)
            put(l, t, 0);
        for (long long x = std::max<long long>(l, m.left); x < std::min<long long>(rr, m.right); ++x)
            put(x, t, x - l); // top, left to right
        for (long long y = std::max<long long>(t, m.top); y < std::min<long long>(b, m.bottom); ++y)
            put(rr, y, w + (y - t)); // right, downwards
        for (long long x = std::min<long long>(rr, m.right - 1); x > std::max<long long>(l, m.left - 1); --x)
            put(x, b, w + h + (rr - x)); // bottom, right to left
        for (long long y = std::min<long long>(b, m.bottom - 1); y > std::max<long long>(t, m.top - 1); --y)
            put(l, y, 2 * w + h + (b - y)); // left, upwards
    } else {
        mask.fillRect(outer, 1);
        mask.fillRect(inner, 0);
    }
    PixelRegion outline(outer);
    outline.subtract(inner);
    applyMask(*dc, mask, pen->color, dc->attrs().bkColor, code, &outline);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
    DeviceContext* dc = findDc(hdc);
    Brush* brush = brushFromHandle(hbrush);
    if (!dc || !rect || !brush)
        return 0;
    DrawScope scope(dc);
    if (brush->style != BS_NULL)
        fillRop3(*dc, surfaceRect(*dc, *rect), brush, PATCOPY);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
    DeviceContext* dc = findDc(hdc);
    Brush* brush = brushFromHandle(hbrush);
    if (!dc || !rect || !brush)
        return 0;
    DrawScope scope(dc);
    const RECT r = surfaceRect(*dc, *rect);
    if (rectEmpty(r) || brush->style == BS_NULL)
        return 1;
    const RECT bands[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                           {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    for (const RECT& b : bands) {
        if (rectEmpty(b))
            continue;
        if (b.top == r.bottom - 1 && r.bottom - 1 == r.top)
            continue; // one row tall: already drawn
        fillRop3(*dc, b, brush, PATCOPY);
    }
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !rect)
        return FALSE;
    DrawScope scope(dc);
    fillRop3(*dc, surfaceRect(*dc, *rect), nullptr, DSTINVERT);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !rect)
        return FALSE;
    DrawScope scope(dc);
    const RECT r = surfaceRect(*dc, *rect);
    if (rectEmpty(r))
        return TRUE;
    Mask mask;
    mask.reset(intersect(r, RECT{0, 0, dc->surfaceWidth(), dc->surfaceHeight()}));
    if (rectEmpty(mask.box))
        return TRUE;
    // Every other pixel of the outline, each pixel once (corners are not inverted twice).
    const RECT& m = mask.box;
    for (int y = m.top; y < m.bottom; ++y)
        for (int x = m.left; x < m.right; ++x) {
            const bool edge = y == r.top || y == r.bottom - 1 || x == r.left || x == r.right - 1;
            if (edge && ((x + y) & 1) == 0)
                mask.set(x, y, 1);
        }
    PixelRegion outline(r);
    outline.subtract(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    applyMask(*dc, mask, 0xFFFFFF, 0, R2_XORPEN, &outline);
    return TRUE;
}

namespace {
// The section selected into a memory context, whose pixels single-pixel calls use directly.
Bitmap* selectedSection(DeviceContext& dc) {
    Bitmap* bm = dc.type() == DeviceContext::Type::Memory ? dc.attrs().bitmap : nullptr;
    return bm && bm->isSection() ? bm : nullptr;
}

// Surface position of a logical point when it lies inside the clip.
bool visiblePoint(const DeviceContext& dc, int x, int y, POINT* out) {
    POINT d = dc.toDevice(POINT{x, y});
    d.x += dc.origin().x;
    d.y += dc.origin().y;
    *out = d;
    return dc.surfaceClip().contains(d.x, d.y);
}
} // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !dc->surface())
        return CLR_INVALID;
    POINT p;
    if (!visiblePoint(*dc, x, y, &p))
        return CLR_INVALID;
    if (Bitmap* section = selectedSection(*dc)) {
        section->setSectionPixel(p.x, p.y, toPixel(color));
        return toColorRef(section->sectionPixel(p.x, p.y));
    }
    DrawScope scope(dc);
    dc->row(p.y)[p.x] = toPixel(color);
    dc->noteDamage(RECT{p.x, p.y, p.x + 1, p.y + 1});
    if (dc->type() == DeviceContext::Type::Memory && dc->attrs().bitmap && dc->attrs().bitmap->monochrome())
        return (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100 >= 128 ? 0xFFFFFF
                                                                                                    : 0;
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !dc->surface())
        return CLR_INVALID;
    POINT p;
    if (!visiblePoint(*dc, x, y, &p))
        return CLR_INVALID;
    if (Bitmap* section = selectedSection(*dc))
        return toColorRef(section->sectionPixel(p.x, p.y));
    cairo_surface_flush(dc->surface());
    return toColorRef(dc->row(p.y)[p.x]);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || ropUsesSource(rop))
        return FALSE;
    DrawScope scope(dc);
    const Brush* brush = dc->attrs().brush;
    if (ropUsesPattern(rop) && (!brush || brush->style == BS_NULL))
        return TRUE;
    fillRop3(*dc, surfaceRect(*dc, RECT{x, y, x + width, y + height}), brush, rop);
    return TRUE;
}

static BOOL stretch(DeviceContext* dst, int x, int y, int w, int h, DeviceContext* src, int sx, int sy,
                    int sw, int sh, DWORD rop) {
    if (!ropUsesSource(rop)) {
        const Brush* brush = dst->attrs().brush;
        // A null brush paints nothing where the operation needs a pattern.
        if (ropUsesPattern(rop) && (!brush || brush->style == BS_NULL))
            return TRUE;
        DrawScope scope(dst);
        fillRop3(*dst, surfaceRect(*dst, RECT{x, y, x + w, y + h}), brush, rop);
        return TRUE;
    }
    if (!src || !src->surface())
        return FALSE;
    DrawScope scope(dst, src);
    const POINT d0 = dst->toDevice(POINT{x, y}), d1 = dst->toDevice(POINT{x + w, y + h});
    const POINT s0 = src->toDevice(POINT{sx, sy}), s1 = src->toDevice(POINT{sx + sw, sy + sh});
    const POINT dO = dst->origin(), sO = src->origin();
    StretchGeometry g{d0.x + dO.x, d0.y + dO.y, d1.x - d0.x, d1.y - d0.y,         s0.x + sO.x,
                      s0.y + sO.y, s1.x - s0.x, s1.y - s0.y, src->surfaceWidth(), src->surfaceHeight()};
    const bool srcMono = src->type() == DeviceContext::Type::Memory && src->attrs().bitmap &&
                         src->attrs().bitmap->monochrome();
    const bool dstMono = dst->type() == DeviceContext::Type::Memory && dst->attrs().bitmap &&
                         dst->attrs().bitmap->monochrome();
    if (rop == SRCCOPY && srcMono == dstMono && fastPathsEnabled() && copySameSize(*dst, *src, g))
        return TRUE;
    // The source may be the destination itself: the general path reads every source pixel
    // it needs before it writes any, so it needs no copy.
    const bool same = src->surface() == dst->surface();
    const uint32_t fore = toPixel(dst->attrs().textColor), back = toPixel(dst->attrs().bkColor);
    const uint32_t srcBk = toPixel(src->attrs().bkColor) & 0xFFFFFFu;
    SourceFetch fetch = [&](int row, int x0, int count, uint32_t* out) {
        const uint32_t* line = src->row(row) + x0;
        for (int i = 0; i < count; ++i) {
            uint32_t p = line[i] | 0xFF000000u;
            if (srcMono && !dstMono) {
                // Monochrome to colour: black takes the text colour, white the background.
                p = (p & 0xFFFFFFu) ? back : fore;
            } else if (dstMono && !srcMono) {
                // Colour to monochrome: the source's background colour becomes white.
                p = ((p & 0xFFFFFFu) == srcBk) ? 0xFFFFFFFFu : 0xFF000000u;
            }
            out[i] = p;
        }
    };
    return composeSource(*dst, g, fetch, rop, dst->attrs().stretchMode == HALFTONE, same) ? TRUE : FALSE;
}

BOOL BitBlt(HDC hdest, int x, int y, int width, int height, HDC hsource, int srcX, int srcY, DWORD rop) {
    DeviceContext* dst = findDc(hdest);
    if (!dst)
        return FALSE;
    DeviceContext* src = findDc(hsource);
    if (!src && ropUsesSource(rop))
        return FALSE;
    if (!src)
        return stretch(dst, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
    // Same size on both sides: the source extent is the destination's in device pixels.
    const POINT d0 = dst->toDevice(POINT{x, y}), d1 = dst->toDevice(POINT{x + width, y + height});
    const POINT s0 = src->toDevice(POINT{srcX, srcY});
    const POINT sEnd = src->toLogical(POINT{s0.x + (d1.x - d0.x), s0.y + (d1.y - d0.y)});
    return stretch(dst, x, y, width, height, src, srcX, srcY, sEnd.x - srcX, sEnd.y - srcY, rop);
}

BOOL StretchBlt(HDC hdest, int x, int y, int width, int height, HDC hsource, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    DeviceContext* dst = findDc(hdest);
    if (!dst)
        return FALSE;
    DeviceContext* src = findDc(hsource);
    if (!src && ropUsesSource(rop))
        return FALSE;
    return stretch(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}
