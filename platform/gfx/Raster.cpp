#include "platform/gfx/Raster.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

namespace gfx {

uint32_t brushPixel(const DeviceContext& dc, const Brush& brush, int x, int y) {
    if (brush.style != BS_PATTERN || brush.pattern.empty())
        return toPixel(brush.color);
    const POINT o = dc.origin();
    const POINT bo = dc.attrs().brushOrg;
    int px = (x - o.x - bo.x) % brush.patternWidth;
    int py = (y - o.y - bo.y) % brush.patternHeight;
    if (px < 0)
        px += brush.patternWidth;
    if (py < 0)
        py += brush.patternHeight;
    const uint32_t p = brush.pattern[size_t(py) * size_t(brush.patternWidth) + size_t(px)];
    if (brush.monochrome)
        return (p & 0xFFFFFFu) ? toPixel(dc.attrs().bkColor) : toPixel(dc.attrs().textColor);
    return p;
}

namespace {

void fillRows(DeviceContext& dc, const RECT& c, uint32_t value) {
    const size_t n = size_t(c.right - c.left);
    for (int y = c.top; y < c.bottom; ++y)
        std::fill_n(dc.row(y) + c.left, n, value);
}

} // namespace

void fillRop3(DeviceContext& dc, const RECT& rect, const Brush* brush, DWORD rop) {
    if (!dc.surface())
        return;
    const PixelRegion clip = dc.surfaceClip(rect);
    if (clip.empty())
        return;
    const bool solid = !brush || brush->style != BS_PATTERN;
    const uint32_t solidColor = brush ? toPixel(brush->color) : 0xFF000000u;
    if (solid && fastPathsEnabled() && (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS)) {
        // One value for every pixel: row fills.
        const uint32_t value = rop == PATCOPY ? solidColor : rop == BLACKNESS ? 0xFF000000u : 0xFFFFFFFFu;
        for (const RECT c : clip)
            fillRows(dc, c, value);
    } else {
        for (const RECT c : clip) {
            for (int y = c.top; y < c.bottom; ++y) {
                uint32_t* row = dc.row(y);
                for (int x = c.left; x < c.right; ++x) {
                    const uint32_t p = solid ? solidColor : brushPixel(dc, *brush, x, y);
                    row[x] = rop3(rop, p, 0, row[x]);
                }
            }
        }
    }
    dc.noteDamage(clip);
}

void fillRop2(DeviceContext& dc, const RECT& rect, const Brush& brush, int code) {
    if (!dc.surface() || brush.style == BS_NULL)
        return;
    const PixelRegion clip = dc.surfaceClip(rect);
    if (clip.empty())
        return;
    const bool solid = brush.style != BS_PATTERN;
    const uint32_t solidColor = toPixel(brush.color);
    if (solid && code == R2_COPYPEN && fastPathsEnabled()) {
        for (const RECT c : clip)
            fillRows(dc, c, solidColor);
    } else {
        for (const RECT c : clip) {
            for (int y = c.top; y < c.bottom; ++y) {
                uint32_t* row = dc.row(y);
                for (int x = c.left; x < c.right; ++x) {
                    const uint32_t p = solid ? solidColor : brushPixel(dc, brush, x, y);
                    row[x] = code == R2_COPYPEN ? p : rop2(code, p, row[x]);
                }
            }
        }
    }
    dc.noteDamage(clip);
}

void Mask::reset(const RECT& r) {
    box = rectEmpty(r) ? RECT{} : r;
    bits.assign(size_t(box.right - box.left) * size_t(box.bottom - box.top), 0);
}

void Mask::fillRect(const RECT& r, uint8_t v) {
    const RECT c = intersect(r, box);
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x)
            set(x, y, v);
}

void applyMask(DeviceContext& dc, const Mask& mask, COLORREF pen, COLORREF bk, int code,
               const PixelRegion* outline) {
    if (!dc.surface() || rectEmpty(mask.box))
        return;
    const uint32_t colors[3] = {0, toPixel(pen), toPixel(bk)};
    const PixelRegion clip = dc.surfaceClip(mask.box);
    if (outline) {
        PixelRegion touched = *outline;
        touched.intersect(clip);
        dc.noteDamage(touched);
    } else {
        dc.noteDamage(clip);
    }
    for (const RECT c : clip) {
        for (int y = c.top; y < c.bottom; ++y) {
            uint32_t* row = dc.row(y);
            for (int x = c.left; x < c.right; ++x) {
                const uint8_t m = mask.at(x, y);
                if (m)
                    row[x] = rop2(code, colors[m], row[x]);
            }
        }
    }
}

namespace {
std::atomic<bool> g_fastPaths{true};
} // namespace

bool fastPathsEnabled() {
    return g_fastPaths.load(std::memory_order_relaxed);
}

void setFastPathsEnabled(bool on) {
    g_fastPaths = on;
}

void makeOpaque(uint32_t* pixels, int count) {
    for (int i = 0; i < count; ++i)
        pixels[i] |= 0xFF000000u;
}

void copyPixelsOpaque(uint32_t* dest, const uint32_t* source, int count) {
    const size_t bytes = size_t(count) * 4;
    const auto d = reinterpret_cast<uintptr_t>(dest), s = reinterpret_cast<uintptr_t>(source);
    if (d < s + bytes && s < d + bytes) {
        std::memmove(dest, source, bytes);
        makeOpaque(dest, count);
        return;
    }
    for (int i = 0; i < count; ++i)
        dest[i] = source[i] | 0xFF000000u;
}

bool copySameSize(DeviceContext& dst, const DeviceContext& src, const StretchGeometry& g) {
    if (!dst.surface() || !src.surface())
        return true;
    if (g.destW <= 0 || g.destH <= 0 || g.destW != g.srcW || g.destH != g.srcH)
        return false;
    // Source position = destination position + (dx, dy); only pixels with a source change.
    const int dx = g.srcX - g.destX, dy = g.srcY - g.destY;
    const RECT dest = intersect(RECT{g.destX, g.destY, g.destX + g.destW, g.destY + g.destH},
                                RECT{-dx, -dy, g.srcTotalW - dx, g.srcTotalH - dy});
    const PixelRegion clip = dst.surfaceClip(dest);
    if (clip.empty())
        return true;
    dst.noteDamage(clip);
    const std::vector<RECT> rects = clip.rects();
    // Within one surface the rows are taken in the order that reads every source pixel
    // before it is overwritten: away from the side the pixels move to. The rectangles are
    // banded, so a band is a run of rectangles with the same top.
    const bool upwards = dy < 0;              // source above: start at the bottom
    const bool leftwards = dx < 0 && dy == 0; // source on the left in the same row: start at the right
    std::vector<std::pair<size_t, size_t>> bands;
    for (size_t i = 0; i < rects.size();) {
        size_t j = i + 1;
        while (j < rects.size() && rects[j].top == rects[i].top)
            ++j;
        bands.emplace_back(i, j);
        i = j;
    }
    const int bandCount = int(bands.size());
    for (int bi = 0; bi < bandCount; ++bi) {
        const auto [first, last] = bands[size_t(upwards ? bandCount - 1 - bi : bi)];
        const RECT& b = rects[first];
        for (int k = 0; k < b.bottom - b.top; ++k) {
            const int y = upwards ? b.bottom - 1 - k : b.top + k;
            uint32_t* out = dst.row(y);
            const uint32_t* in = src.row(y + dy);
            for (size_t n = 0; n < last - first; ++n) {
                const RECT& c = rects[leftwards ? last - 1 - n : first + n];
                copyPixelsOpaque(out + c.left, in + c.left + dx, c.right - c.left);
            }
        }
    }
    return true;
}

namespace {

// How many bands of rows to scale a picture of `sourcePixels` in: one for small pictures,
// where starting threads costs more than it saves; at most one a processor, at most eight,
// and never a band of fewer than 64 destination rows.
int scalingBands(int64_t sourcePixels, int destRows) {
    if (sourcePixels < (int64_t(1) << 20))
        return 1;
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min({processors, 8, destRows / 64}));
}

// Calls `work(first, last)` for `bands` consecutive parts of [0, rows), on threads of its own
// but the first, and returns when all are done.
void forEachBand(int rows, int bands, const std::function<void(int, int)>& work) {
    if (bands <= 1 || rows < bands) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(bands - 1));
    for (int b = 1; b < bands; ++b)
        helpers.emplace_back(work, int(int64_t(rows) * b / bands), int(int64_t(rows) * (b + 1) / bands));
    work(0, int(int64_t(rows) / bands));
    for (std::thread& t : helpers)
        t.join();
}

// Source column (or row) for each destination pixel of [d0, d1): nearest sample of the
// pixel's centre; -1 where it falls outside the source.
std::vector<int> sampleMap(int d0, int d1, int destPos, int destLen, int srcPos, int srcLen, int srcTotal) {
    std::vector<int> map(size_t(std::max(0, d1 - d0)));
    for (int d = d0; d < d1; ++d) {
        const double t = (d + 0.5 - destPos) / destLen;
        const int s = int(std::floor(srcPos + t * srcLen));
        map[size_t(d - d0)] = (s >= 0 && s < srcTotal) ? s : -1;
    }
    return map;
}

} // namespace

bool composeSource(DeviceContext& dc, const StretchGeometry& g, const SourceFetch& fetch, DWORD rop,
                   bool smooth, bool sourceIsTarget) {
    if (!dc.surface())
        return true;
    if (g.destW == 0 || g.destH == 0 || g.srcW == 0 || g.srcH == 0)
        return false;
    const RECT dest{std::min(g.destX, g.destX + g.destW), std::min(g.destY, g.destY + g.destH),
                    std::max(g.destX, g.destX + g.destW), std::max(g.destY, g.destY + g.destH)};
    const PixelRegion clip = dc.surfaceClip(dest);
    if (clip.empty())
        return true;
    dc.noteDamage(clip);
    if (rop == SRCCOPY && !sourceIsTarget && fastPathsEnabled() && g.destW > 0 && g.destH > 0 &&
        g.destW == g.srcW && g.destH == g.srcH) {
        // One source pixel for each destination pixel: the source rows are converted
        // straight into the destination rows.
        const int dx = g.srcX - g.destX, dy = g.srcY - g.destY;
        uint8_t* base = cairo_image_surface_get_data(dc.surface());
        const size_t stride = size_t(cairo_image_surface_get_stride(dc.surface()));
        for (const RECT c : clip) {
            const int x0 = std::max<int>(c.left, -dx), x1 = std::min<int>(c.right, g.srcTotalW - dx);
            const int y0 = std::max<int>(c.top, -dy), y1 = std::min<int>(c.bottom, g.srcTotalH - dy);
            for (int y = y0; y < y1 && x0 < x1; ++y)
                fetch(y + dy, x0 + dx, x1 - x0, reinterpret_cast<uint32_t*>(base + size_t(y) * stride) + x0);
        }
        return true;
    }
    const RECT box = clip.bounds();
    const int bw = box.right - box.left, bh = box.bottom - box.top;
    const Brush* brush = dc.attrs().brush;
    const bool pattern = ropUsesPattern(rop) && brush && brush->style != BS_NULL;

    // The source pixels for every destination pixel of the box, 0 alpha where none.
    std::vector<uint32_t> src(size_t(bw) * size_t(bh), 0);
    const int sx0 = std::min(g.srcX, g.srcX + g.srcW), sx1 = std::max(g.srcX, g.srcX + g.srcW);
    const int sy0 = std::min(g.srcY, g.srcY + g.srcH), sy1 = std::max(g.srcY, g.srcY + g.srcH);
    const bool inside = sx0 >= 0 && sy0 >= 0 && sx1 <= g.srcTotalW && sy1 <= g.srcTotalH;
    const bool sameSize = std::abs(g.destW) == std::abs(g.srcW) && std::abs(g.destH) == std::abs(g.srcH);
    if (smooth && inside && !sameSize) {
        const int sw = sx1 - sx0, sh = sy1 - sy0;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            cairo_surface_destroy(out);
            return false;
        }
        cairo_surface_flush(image);
        cairo_surface_flush(out);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        unsigned char* od = cairo_image_surface_get_data(out);
        const int ostride = cairo_image_surface_get_stride(out);
        // A big picture is converted and scaled in bands of rows, one a thread. Each band
        // scales through cairo objects of its own over the shared pixels, with the whole
        // picture's transformation and a clip to its rows; no band writes another's rows.
        // Cairo rounds the transformation it hands on about the middle of the clip's bounds,
        // so a band is a pair of strips placed evenly about the box's middle: every pixel
        // then comes out exactly as one pass makes it.
        const int bands = fastPathsEnabled() ? scalingBands(int64_t(sw) * sh, bh) : 1;
        forEachBand(sh, bands, [&](int first, int last) {
            for (int y = first; y < last; ++y)
                fetch(sy0 + y, sx0, sw, reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)));
        });
        // Bilinear sampling already reads every source pixel down to half size; beyond that
        // the slower filter averages whole areas so that fine detail does not alias.
        const bool strongShrink =
            std::abs(g.srcW) > 2 * std::abs(g.destW) || std::abs(g.srcH) > 2 * std::abs(g.destH);
        forEachBand((bh + 1) / 2, bands, [&](int first, int last) {
            // The rows [first, last) from the top and as many from the bottom: a clip whose
            // bounds have the middle of the whole box for their middle, as one pass has.
            const int lowFirst = std::max(bh - last, last), lowLast = bh - first;
            cairo_surface_t* from =
                cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, sw, sh, stride);
            cairo_surface_t* to =
                cairo_image_surface_create_for_data(od, CAIRO_FORMAT_ARGB32, bw, bh, ostride);
            cairo_t* cr = cairo_create(to);
            cairo_rectangle(cr, 0, first, bw, last - first);
            if (lowLast > lowFirst)
                cairo_rectangle(cr, 0, lowFirst, bw, lowLast - lowFirst);
            cairo_clip(cr);
            // Map source rectangle onto destination rectangle (mirrored when a size is negative).
            cairo_translate(cr, g.destX - box.left, g.destY - box.top);
            cairo_scale(cr, double(g.destW) / g.srcW, double(g.destH) / g.srcH);
            cairo_translate(cr, -g.srcX, -g.srcY);
            cairo_pattern_t* pat = cairo_pattern_create_for_surface(from);
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, -sx0, -sy0);
            cairo_pattern_set_matrix(pat, &m);
            cairo_pattern_set_filter(pat, strongShrink ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
            cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, pat);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_rectangle(cr, g.srcX, g.srcY, g.srcW, g.srcH);
            cairo_fill(cr);
            cairo_pattern_destroy(pat);
            cairo_destroy(cr);
            cairo_surface_finish(to);
            cairo_surface_destroy(to);
            cairo_surface_destroy(from);
            for (int y = first; y < lowLast; y = y + 1 == last ? std::max(lowFirst, last) : y + 1) {
                const uint32_t* r = reinterpret_cast<const uint32_t*>(od + size_t(y) * size_t(ostride));
                for (int x = 0; x < bw; ++x) {
                    // Edge pixels partly covered keep their own colour: undo the premultiplication.
                    const uint32_t p = r[x];
                    const unsigned a = p >> 24;
                    if (a == 0)
                        continue;
                    if (a == 255) {
                        src[size_t(y) * size_t(bw) + size_t(x)] = p;
                    } else {
                        auto un = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
                        src[size_t(y) * size_t(bw) + size_t(x)] = 0xFF000000u | (un((p >> 16) & 0xFF) << 16) |
                                                                  (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
                    }
                }
            }
        });
        cairo_surface_destroy(out);
        cairo_surface_destroy(image);
    } else {
        const std::vector<int> xs =
            sampleMap(box.left, box.right, g.destX, g.destW, g.srcX, g.srcW, g.srcTotalW);
        const std::vector<int> ys =
            sampleMap(box.top, box.bottom, g.destY, g.destH, g.srcY, g.srcH, g.srcTotalH);
        int lo = INT32_MAX, hi = -1;
        for (int s : xs)
            if (s >= 0) {
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
        if (hi < 0)
            return true;
        std::vector<uint32_t> line(size_t(hi - lo + 1));
        int lastRow = -1;
        for (int y = 0; y < bh; ++y) {
            const int sy = ys[size_t(y)];
            if (sy < 0)
                continue;
            if (sy != lastRow) {
                fetch(sy, lo, hi - lo + 1, line.data());
                lastRow = sy;
            }
            uint32_t* out = &src[size_t(y) * size_t(bw)];
            for (int x = 0; x < bw; ++x) {
                const int sx = xs[size_t(x)];
                if (sx >= 0)
                    out[x] = line[size_t(sx - lo)] | 0xFF000000u;
            }
        }
    }

    for (const RECT c : clip) {
        for (int y = c.top; y < c.bottom; ++y) {
            uint32_t* row = dc.row(y);
            const uint32_t* s = &src[size_t(y - box.top) * size_t(bw)];
            for (int x = c.left; x < c.right; ++x) {
                const uint32_t sp = s[x - box.left];
                if (!(sp >> 24))
                    continue;
                const uint32_t p = pattern ? brushPixel(dc, *brush, x, y) : 0;
                row[x] = rop3(rop, p, sp & 0xFFFFFFu, row[x]);
            }
        }
    }
    return true;
}

} // namespace gfx
