#include "platform/gfx/Icons.h"

#include "platform/gfx/DibFunctions.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Raster.h"

#include <cstring>

using namespace gfx;

namespace {

Icon* findIcon(HICON h) {
    return HandleTable::instance().get<Icon>(h, ObjectKind::Icon);
}

cairo_surface_t* newArgb(int w, int h) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

uint32_t* argbRow(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       size_t(y) * cairo_image_surface_get_stride(s));
}

uint32_t premultiply(uint32_t p) {
    const unsigned a = p >> 24;
    if (a == 255)
        return p;
    auto m = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (m((p >> 16) & 0xFF) << 16) | (m((p >> 8) & 0xFF) << 8) | m(p & 0xFF);
}

uint32_t unpremultiply(uint32_t p) {
    const unsigned a = p >> 24;
    if (a == 0)
        return 0;
    if (a == 255)
        return p;
    auto u = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return (a << 24) | (u((p >> 16) & 0xFF) << 16) | (u((p >> 8) & 0xFF) << 8) | u(p & 0xFF);
}

HICON keepIcon(cairo_surface_t* s) {
    if (!s)
        return nullptr;
    cairo_surface_mark_dirty(s);
    return toHandle<HICON>(new Icon(s));
}

} // namespace

HICON CreateIconFromArgb(int width, int height, const uint32_t* pixels) {
    if (!pixels)
        return nullptr;
    cairo_surface_t* s = newArgb(width, height);
    if (!s)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        uint32_t* r = argbRow(s, y);
        for (int x = 0; x < width; ++x)
            r[x] = premultiply(pixels[size_t(y) * size_t(width) + size_t(x)]);
    }
    return keepIcon(s);
}

HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info || !info->hbmMask)
        return nullptr;
    Bitmap* mask = HandleTable::instance().get<Bitmap>(info->hbmMask, ObjectKind::Bitmap);
    Bitmap* color =
        info->hbmColor ? HandleTable::instance().get<Bitmap>(info->hbmColor, ObjectKind::Bitmap) : nullptr;
    if (!mask || !mask->valid() || (info->hbmColor && (!color || !color->valid())))
        return nullptr;
    const int w = mask->width();
    const int h = color ? color->height() : mask->height() / 2;
    if (color && (color->width() != w || mask->height() < h))
        return nullptr;
    cairo_surface_t* s = newArgb(w, h);
    if (!s)
        return nullptr;
    BitmapAccess ma(mask, false);
    BitmapAccess ca(color, false);
    // A 32-bit section with any alpha byte set carries its own transparency.
    bool alpha = false;
    if (color && color->isSection() && color->bitsPerPixel() == 32) {
        const auto* bits = static_cast<const uint8_t*>(color->sectionBits());
        const size_t n = size_t(w) * size_t(h);
        for (size_t i = 0; i < n && !alpha; ++i)
            alpha = bits[i * 4 + 3] != 0;
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* out = argbRow(s, y);
        const uint32_t* m = mask->row(y);
        const uint32_t* c = color ? color->row(y) : mask->row(y + h);
        for (int x = 0; x < w; ++x) {
            uint32_t a = (m[x] & 0xFFFFFFu) ? 0 : 255;
            if (alpha) {
                const auto* bits = static_cast<const uint8_t*>(color->sectionBits());
                const auto& hdr = color->sectionHeader();
                const int row = hdr.biHeight < 0 ? y : h - 1 - y;
                a = bits[(size_t(row) * size_t(w) + size_t(x)) * 4 + 3];
            }
            out[x] = premultiply((a << 24) | (c[x] & 0xFFFFFFu));
        }
    }
    return keepIcon(s);
}

HICON CopyIcon(HICON icon) {
    Icon* i = findIcon(icon);
    if (!i)
        return nullptr;
    const int w = cairo_image_surface_get_width(i->surface), h = cairo_image_surface_get_height(i->surface);
    cairo_surface_t* s = newArgb(w, h);
    if (!s)
        return nullptr;
    cairo_surface_flush(i->surface);
    for (int y = 0; y < h; ++y)
        std::memcpy(argbRow(s, y), argbRow(i->surface, y), size_t(w) * 4);
    return keepIcon(s);
}

BOOL DestroyIcon(HICON icon) {
    if (!findIcon(icon))
        return FALSE;
    return HandleTable::instance().destroy(icon);
}

SIZE GetIconSize(HICON icon) {
    Icon* i = findIcon(icon);
    if (!i)
        return SIZE{};
    return SIZE{cairo_image_surface_get_width(i->surface), cairo_image_surface_get_height(i->surface)};
}

BOOL GetIconInfo(HICON icon, ICONINFO* out) {
    Icon* i = findIcon(icon);
    if (!i || !out)
        return FALSE;
    const SIZE size = GetIconSize(icon);
    HBITMAP color = CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    Bitmap* c = HandleTable::instance().get<Bitmap>(color, ObjectKind::Bitmap);
    Bitmap* m = HandleTable::instance().get<Bitmap>(mask, ObjectKind::Bitmap);
    if (!c || !m) {
        DeleteObject(color);
        DeleteObject(mask);
        return FALSE;
    }
    cairo_surface_flush(i->surface);
    for (int y = 0; y < size.cy; ++y) {
        const uint32_t* src = argbRow(i->surface, y);
        uint32_t* cr = c->row(y);
        uint32_t* mr = m->row(y);
        for (int x = 0; x < size.cx; ++x) {
            const uint32_t p = unpremultiply(src[x]);
            const bool opaque = (p >> 24) >= 128;
            cr[x] = opaque ? (p | 0xFF000000u) : 0xFF000000u;
            mr[x] = opaque ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    cairo_surface_mark_dirty(c->surface());
    cairo_surface_mark_dirty(m->surface());
    out->fIcon = TRUE;
    out->xHotspot = DWORD(size.cx / 2);
    out->yHotspot = DWORD(size.cy / 2);
    out->hbmColor = color;
    out->hbmMask = mask;
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
    DeviceContext* dc = findDc(hdc);
    Icon* i = findIcon(icon);
    if (!dc || !i)
        return FALSE;
    if (!dc->surface())
        return TRUE;
    const SIZE own = GetIconSize(icon);
    const POINT d0 = dc->toDevice(POINT{x, y});
    int w = own.cx, h = own.cy;
    if (width > 0 && height > 0) {
        const POINT d1 = dc->toDevice(POINT{x + width, y + height});
        w = d1.x - d0.x;
        h = d1.y - d0.y;
    }
    if (w <= 0 || h <= 0)
        return TRUE;
    DrawScope scope(dc);
    cairo_surface_flush(dc->surface());
    cairo_t* cr = cairo_create(dc->surface());
    const int px = d0.x + dc->origin().x, py = d0.y + dc->origin().y;
    const PixelRegion clip = dc->surfaceClip(RECT{px, py, px + w, py + h});
    if (clip.empty())
        cairo_rectangle(cr, 0, 0, 0, 0);
    for (const RECT r : clip)
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    dc->noteDamage(clip);
    const UINT what = flags & DI_NORMAL;
    if (what == DI_IMAGE || what == DI_MASK) {
        // Image alone: the colours over black; mask alone: black where the icon is, white elsewhere.
        cairo_set_source_rgb(cr, what == DI_MASK ? 1 : 0, what == DI_MASK ? 1 : 0, what == DI_MASK ? 1 : 0);
        cairo_rectangle(cr, px, py, w, h);
        cairo_fill(cr);
    }
    // Only the icon's own rectangle is touched; its edge pixels are repeated outwards so that
    // filtering does not fade the border when the icon is scaled.
    cairo_rectangle(cr, px, py, w, h);
    cairo_clip(cr);
    cairo_translate(cr, px, py);
    cairo_scale(cr, double(w) / own.cx, double(h) / own.cy);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(i->surface);
    cairo_pattern_set_filter(pat, (w == own.cx && h == own.cy) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    if (what == DI_MASK) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_mask(cr, pat);
    } else if (what != 0) {
        cairo_set_source(cr, pat);
        cairo_paint(cr);
    }
    cairo_pattern_destroy(pat);
    cairo_destroy(cr);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
