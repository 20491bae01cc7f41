#include "platform/gfx/GdiObjects.h"

#include "platform/gfx/DcState.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Regions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

using namespace gfx;

HPEN CreatePen(int style, int width, COLORREF color) {
    const int s = style & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME)
        return nullptr;
    return toHandle<HPEN>(new Pen(s, std::max(0, width), color & 0xFFFFFF));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen)
        return nullptr;
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = new Brush;
    b->color = color & 0xFFFFFF;
    return toHandle<HBRUSH>(b);
}

static Brush* patternFrom(Bitmap* bm) {
    BitmapAccess access(bm, false);
    auto* b = new Brush;
    b->style = BS_PATTERN;
    b->patternWidth = bm->width();
    b->patternHeight = bm->height();
    b->monochrome = bm->monochrome();
    cairo_surface_flush(bm->surface());
    b->pattern.resize(size_t(bm->width()) * size_t(bm->height()));
    for (int y = 0; y < bm->height(); ++y)
        std::memcpy(&b->pattern[size_t(y) * size_t(bm->width())], bm->row(y), size_t(bm->width()) * 4);
    for (uint32_t& p : b->pattern)
        p |= 0xFF000000u;
    return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* bm = HandleTable::instance().get<Bitmap>(bitmap, ObjectKind::Bitmap);
    if (!bm || !bm->valid())
        return nullptr;
    return toHandle<HBRUSH>(patternFrom(bm));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL: {
        auto* b = new Brush;
        b->style = BS_NULL;
        return toHandle<HBRUSH>(b);
    }
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

HBRUSH GetHalftoneBrush() {
    static Brush* brush = [] {
        auto* b = new Brush;
        b->style = BS_PATTERN;
        b->patternWidth = 8;
        b->patternHeight = 8;
        b->monochrome = true;
        b->pattern.resize(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                b->pattern[size_t(y * 8 + x)] = ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
        b->markStock();
        HandleTable::instance().add(b);
        return b;
    }();
    return brush->handleAs<HBRUSH>();
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf)
        return nullptr;
    LOGFONT copy = *lf;
    copy.lfFaceName[sizeof copy.lfFaceName - 1] = 0;
    return toHandle<HFONT>(new Font(copy));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic != 0);
    lf.lfUnderline = BYTE(underline != 0);
    lf.lfStrikeOut = BYTE(strikeOut != 0);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

HFONT CreatePointFont(int pointSize, const char* faceName, HDC hdc) {
    LOGFONT lf;
    int dpi = 96;
    DeviceContext* dc = findDc(hdc);
    if (dc)
        dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    // Tenths of a point to device pixels, then to the context's logical units.
    double pixels = pointSize * dpi / 720.0;
    if (dc && dc->scaleY() != 0)
        pixels /= std::fabs(dc->scaleY());
    lf.lfHeight = -LONG(std::lround(pixels));
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

HGDIOBJ GetStockObject(int index) {
    if (GdiObject* o = stockBrush(index))
        return o->handleAs<HGDIOBJ>();
    if (GdiObject* o = stockPen(index))
        return o->handleAs<HGDIOBJ>();
    if (GdiObject* o = stockFont(index))
        return o->handleAs<HGDIOBJ>();
    if (index == DEFAULT_PALETTE)
        return stockPalette()->handleAs<HGDIOBJ>();
    return nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = findDc(hdc);
    GdiObject* o = HandleTable::instance().findAny(object);
    if (!dc || !o)
        return nullptr;
    DcAttributes& a = dc->attrs();
    GdiObject* previous = nullptr;
    auto lock = HandleTable::instance().selectionLock();
    switch (o->kind()) {
    case ObjectKind::Pen:
        previous = std::exchange(a.pen, static_cast<Pen*>(o));
        break;
    case ObjectKind::Brush:
        previous = std::exchange(a.brush, static_cast<Brush*>(o));
        break;
    case ObjectKind::Font:
        previous = std::exchange(a.font, static_cast<Font*>(o));
        break;
    case ObjectKind::Bitmap:
        if (dc->type() != DeviceContext::Type::Memory || !static_cast<Bitmap*>(o)->valid())
            return nullptr;
        previous = std::exchange(a.bitmap, static_cast<Bitmap*>(o));
        // A new surface: the clip region of the old one no longer applies.
        a.clip.reset();
        break;
    case ObjectKind::Region:
        lock.unlock();
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, reinterpret_cast<HRGN>(object))));
    default:
        return nullptr;
    }
    HandleTable::countSelection(o, +1);
    HandleTable::countSelection(previous, -1);
    // The previous object's handle is taken before it may be destroyed below.
    HGDIOBJ previousHandle = handleOf<HGDIOBJ>(previous);
    lock.unlock();
    HandleTable::instance().collectPending();
    return previousHandle;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object)
        return FALSE;
    GdiObject* o = HandleTable::instance().findAny(object);
    if (!o || o->kind() == ObjectKind::Dc || o->kind() == ObjectKind::Icon)
        return FALSE;
    return HandleTable::instance().destroy(object);
}

DWORD GetObjectType(HGDIOBJ object) {
    GdiObject* o = HandleTable::instance().findAny(object);
    if (!o)
        return 0;
    switch (o->kind()) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Palette:
        return OBJ_PAL;
    case ObjectKind::Dc:
        return static_cast<DeviceContext*>(o)->type() == DeviceContext::Type::Memory ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return handleOf<HGDIOBJ>(dc->attrs().pen);
    case OBJ_BRUSH:
        return handleOf<HGDIOBJ>(dc->attrs().brush);
    case OBJ_FONT:
        return handleOf<HGDIOBJ>(dc->attrs().font);
    case OBJ_BITMAP:
        return handleOf<HGDIOBJ>(dc->attrs().bitmap);
    default:
        return nullptr;
    }
}

template <typename T> static int copyOut(const T& value, int size, void* out) {
    if (!out)
        return int(sizeof(T));
    if (size < int(sizeof(T)))
        return 0;
    std::memcpy(out, &value, sizeof(T));
    return int(sizeof(T));
}

int GetObject(HGDIOBJ object, int size, void* out) {
    GdiObject* o = HandleTable::instance().findAny(object);
    if (!o || size < 0)
        return 0;
    switch (o->kind()) {
    case ObjectKind::Pen: {
        auto* p = static_cast<Pen*>(o);
        LOGPEN lp;
        lp.lopnStyle = UINT(p->style);
        lp.lopnWidth = POINT{p->width, 0};
        lp.lopnColor = p->color;
        return copyOut(lp, size, out);
    }
    case ObjectKind::Brush: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb;
        lb.lbStyle = b->style;
        lb.lbColor = b->color;
        return copyOut(lb, size, out);
    }
    case ObjectKind::Font:
        return copyOut(static_cast<Font*>(o)->logFont, size, out);
    case ObjectKind::Palette: {
        const WORD count = WORD(static_cast<Palette*>(o)->entries.size());
        return copyOut(count, size, out);
    }
    case ObjectKind::Bitmap: {
        auto* bm = static_cast<Bitmap*>(o);
        BITMAP info;
        info.bmWidth = bm->width();
        info.bmHeight = bm->height();
        info.bmPlanes = 1;
        info.bmBitsPixel = WORD(bm->bitsPerPixel());
        if (bm->isSection()) {
            info.bmWidthBytes = LONG(((bm->width() * bm->bitsPerPixel() + 31) / 32) * 4);
            info.bmBits = bm->sectionBits();
            if (out && size >= int(sizeof(DIBSECTION))) {
                DIBSECTION ds{};
                ds.dsBm = info;
                ds.dsBmih = bm->sectionHeader();
                std::memcpy(out, &ds, sizeof ds);
                return int(sizeof ds);
            }
        } else {
            info.bmWidthBytes = LONG(((bm->width() * bm->bitsPerPixel() + 15) / 16) * 2);
        }
        return copyOut(info, size, out);
    }
    default:
        return 0;
    }
}
