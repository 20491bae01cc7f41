// Scrolling a window's pixels on its top-level backing surface. The pixels that can be moved
// are moved; what has no visible source, and what the move leaves behind, is the update.
#include "platform/ui/system/WindowSystem.h"

#include "platform/gfx/DcState.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/SurfaceDC.h"
#include "platform/ui/system/WindowDC.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

// The rectangles of `dest` in an order in which copying each from its place before a move by
// (dx, dy) never overwrites a pixel that a later copy reads. The region's rectangles lie in
// bands (top to bottom, left to right within a band): the bands are taken against the
// direction of the move, and the rectangles of a band against it too. (Each copy must itself
// take its rows against the move.)
std::vector<RECT> InMoveOrder(const gfx::PixelRegion& dest, int dx, int dy) {
    std::vector<RECT> rects = dest.rects();
    if (dy > 0)
        std::reverse(rects.begin(), rects.end()); // bottom band first, each right to left
    for (auto band = rects.begin(); band != rects.end();) {
        auto bandEnd = std::find_if(band, rects.end(), [&](const RECT& r) { return r.top != band->top; });
        const bool rightToLeft = dy > 0;
        if (rightToLeft != (dx > 0))
            std::reverse(band, bandEnd);
        band = bandEnd;
    }
    return rects;
}

// Copies the pixels of `dest` (surface coordinates) from `dest` offset by (-dx, -dy), as one
// translation, in place.
void MovePixels(cairo_surface_t* surface, const gfx::PixelRegion& dest, int dx, int dy) {
    if (!surface || dest.empty() || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const ptrdiff_t stride = cairo_image_surface_get_stride(surface);
    const RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    // Only what has both its source and its destination on the surface is copied.
    gfx::PixelRegion area = dest;
    area.intersect(bounds);
    area.intersect(RectOffset(bounds, dx, dy));
    for (const RECT& d : InMoveOrder(area, dx, dy)) {
        const size_t bytes = size_t(d.right - d.left) * 4;
        const int rows = d.bottom - d.top;
        for (int i = 0; i < rows; ++i) {
            const int y = dy > 0 ? d.bottom - 1 - i : d.top + i;
            std::memmove(data + ptrdiff_t(y) * stride + ptrdiff_t(d.left) * 4,
                         data + ptrdiff_t(y - dy) * stride + ptrdiff_t(d.left - dx) * 4, bytes);
        }
        cairo_surface_mark_dirty_rectangle(surface, d.left, d.top, d.right - d.left, d.bottom - d.top);
    }
}

// The move of the pixels of `scroll` by (dx, dy) onto `clip`, where only the pixels of
// `available` may be read or written (all in one coordinate system). Returns what received a
// moved pixel; `incoming` gets the rest of the scrolled and the destination area.
gfx::PixelRegion PlanScroll(const gfx::PixelRegion& available, const RECT& scroll, const RECT& clip, int dx,
                            int dy, gfx::PixelRegion* incoming) {
    gfx::PixelRegion source = available;
    source.intersect(scroll);
    RECT destBox = RectIntersection(RectOffset(scroll, dx, dy), clip);
    gfx::PixelRegion moved = source;
    moved.offset(dx, dy);
    moved.intersect(destBox);
    moved.intersect(available);
    gfx::PixelRegion affected(RectIntersection(scroll, clip));
    affected.unite(destBox);
    affected.intersect(available);
    affected.subtract(moved);
    *incoming = affected;
    return moved;
}

int RegionKind(const gfx::PixelRegion& area) {
    if (area.empty())
        return NULLREGION;
    return area.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void HandOut(const gfx::PixelRegion& area, HRGN region, RECT* rect) {
    if (rect)
        *rect = area.bounds();
    if (!region)
        return;
    SetRectRgn(region, 0, 0, 0, 0);
    for (const RECT& r : area.rects()) {
        HRGN piece = CreateRectRgnIndirect(&r);
        CombineRgn(region, region, piece, RGN_OR);
        DeleteObject(piece);
    }
}

RECT ClientBox(const WindowRecord& w) {
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// A child's area in its parent's client coordinates, shaped by its window region.
gfx::PixelRegion ChildArea(const WindowRecord& c) {
    gfx::PixelRegion area(c.rect);
    if (c.hasRegion) {
        gfx::PixelRegion shape = c.region;
        shape.offset(c.rect.left, c.rect.top);
        area.intersect(shape);
    }
    return area;
}

bool Intersects(const RECT& a, const RECT& b) {
    return !RectEmpty(RectIntersection(a, b));
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* updateRect, UINT flags) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    auto held = s.Hold(hwnd);
    if (!held)
        return ERROR;
    WindowRecord& w = *held;
    const RECT box = ClientBox(w);
    const RECT scrollBox = scroll ? RectIntersection(*scroll, box) : box;
    const RECT clipBox = clip ? RectIntersection(*clip, box) : box;
    const bool withChildren = flags & SW_SCROLLCHILDREN;

    // What may be read and written: the visible client area less the children that stay.
    gfx::PixelRegion available;
    std::vector<HWND> moving;
    if (s.IsReallyVisible(w)) {
        available = s.VisibleRegion(w, true, false);
        available.offset(-w.client.left, -w.client.top);
    }
    for (HWND c : w.children) {
        const WindowRecord* cr = s.Find(c);
        if (!cr || !(cr->style & WS_VISIBLE))
            continue;
        if (withChildren && (!scroll || Intersects(cr->rect, scrollBox)))
            moving.push_back(c);
        else
            available.subtract(ChildArea(*cr));
    }

    gfx::PixelRegion incoming;
    gfx::PixelRegion moved = PlanScroll(available, scrollBox, clipBox, dx, dy, &incoming);
    if (WindowRecord* top = s.Find(s.TopLevelOf(hwnd)); top && top->surface && !moved.empty()) {
        POINT o = s.WindowOriginOnSurface(w);
        gfx::PixelRegion onSurface = moved;
        onSurface.offset(o.x + w.client.left, o.y + w.client.top);
        MovePixels(top->surface, onSurface, dx, dy);
        ReportSurfaceDamage(top->handle, onSurface);
    }

    // What was still to be painted moves with the pixels; what received valid pixels is valid.
    if (!w.update.empty() && !moved.empty()) {
        const bool erase = w.erase;
        gfx::PixelRegion stillInvalid = w.update;
        stillInvalid.intersect(scrollBox);
        stillInvalid.offset(dx, dy);
        stillInvalid.intersect(moved);
        gfx::PixelRegion nowValid = moved;
        nowValid.subtract(stillInvalid);
        s.Validate(w, &nowValid, false);
        if (!stillInvalid.empty())
            s.Invalidate(w, stillInvalid, RDW_INVALIDATE | RDW_NOCHILDREN | (erase ? RDW_ERASE : 0));
    }

    for (HWND c : moving) {
        const WindowRecord* cr = s.Find(c);
        if (!cr)
            continue;
        RECT before = cr->rect;
        SetWindowPos(c, nullptr, before.left + dx, before.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        // Only pixels inside the scrolled area moved with a child that reaches beyond it.
        if ((flags & SW_INVALIDATE) && s.Find(c) && !Inside(before, RectIntersection(scrollBox, clipBox)))
            RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    if ((flags & SW_INVALIDATE) && !incoming.empty() && s.Find(hwnd))
        s.Invalidate(w, incoming,
                     RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                         (withChildren ? RDW_ALLCHILDREN : 0));
    HandOut(incoming, update, updateRect);
    return RegionKind(incoming);
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    MQ_UI_THREAD_ONLY();
    UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect) {
    MQ_UI_THREAD_ONLY();
    RECT clipBox{};
    if (GetClipBox(dc, &clipBox) == ERROR)
        return FALSE;
    // In the context's coordinates: what it may touch (for a window's context, what the
    // window system lets it touch), less its own clip.
    gfx::PixelRegion available(clipBox);
    if (const WindowDCInfo* info = FindWindowDC(dc)) {
        gfx::PixelRegion allowed = info->clip;
        allowed.offset(-info->origin.x, -info->origin.y);
        available.intersect(allowed);
    }
    const RECT everything{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    gfx::PixelRegion incoming;
    gfx::PixelRegion moved =
        PlanScroll(available, scroll ? *scroll : clipBox, clip ? *clip : everything, dx, dy, &incoming);
    // Copies on the context itself, so that a DIB section's bits follow and a window's
    // context records what changed.
    for (const RECT& r : InMoveOrder(moved, dx, dy))
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, dc, r.left - dx, r.top - dy, SRCCOPY);
    HandOut(incoming, update, updateRect);
    return TRUE;
}
