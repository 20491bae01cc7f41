// Window regions and the visible region of a window.
#include "platform/ui/system/WindowSystem.h"

#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Region.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

namespace ui {

gfx::PixelRegion WindowSystem::VisibleRegion(const WindowRecord& w, bool clientOnly,
                                             bool clipChildren) const {
    gfx::PixelRegion result;
    if (!IsReallyVisible(w))
        return result;
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    result.unite(clientOnly ? w.client : RECT{0, 0, width, height});
    if (w.hasRegion)
        result.intersect(w.region);
    // Walk up: clip to each parent's client area and to the siblings above that clip.
    const WindowRecord* cur = &w;
    int dx = 0, dy = 0; // from cur's window coordinates to w's window coordinates
    while (cur->parent) {
        const WindowRecord* parent = Find(cur->parent);
        if (!parent)
            break;
        // cur's origin in parent client coordinates is cur->rect.left/top.
        int ox = -cur->rect.left + dx, oy = -cur->rect.top + dy; // parent client -> w window
        if (cur->style & WS_CLIPSIBLINGS) {
            const RECT box = result.bounds(); // only shrinks below: still covers what is left
            for (HWND s : parent->children) {
                if (s == cur->handle)
                    break;
                const WindowRecord* sr = Find(s);
                if (!sr || !(sr->style & WS_VISIBLE))
                    continue;
                const RECT sibBox = RectOffset(sr->rect, ox, oy);
                if (RectEmpty(RectIntersection(sibBox, box)))
                    continue; // clips nothing (many siblings are looked at only by their rectangle)
                gfx::PixelRegion sib(sibBox);
                if (sr->hasRegion) {
                    gfx::PixelRegion reg = sr->region;
                    reg.offset(sr->rect.left + ox, sr->rect.top + oy);
                    sib.intersect(reg);
                }
                result.subtract(sib);
            }
        }
        RECT pc = parent->client;
        int pw = pc.right - pc.left, ph = pc.bottom - pc.top;
        result.intersect(RECT{ox, oy, ox + pw, oy + ph});
        if (parent->hasRegion) {
            gfx::PixelRegion reg = parent->region;
            reg.offset(ox - parent->client.left, oy - parent->client.top);
            result.intersect(reg);
        }
        dx = ox - parent->client.left;
        dy = oy - parent->client.top;
        cur = parent;
    }
    if (clipChildren && (w.style & WS_CLIPCHILDREN)) {
        const RECT box = result.bounds();
        for (HWND c : w.children) {
            const WindowRecord* cr = Find(c);
            if (!cr || !(cr->style & WS_VISIBLE))
                continue;
            const RECT childBox = RectOffset(cr->rect, w.client.left, w.client.top);
            if (RectEmpty(RectIntersection(childBox, box)))
                continue;
            gfx::PixelRegion child(childBox);
            if (cr->hasRegion) {
                gfx::PixelRegion reg = cr->region;
                reg.offset(cr->rect.left + w.client.left, cr->rect.top + w.client.top);
                child.intersect(reg);
            }
            result.subtract(child);
        }
    }
    return result;
}

} // namespace ui

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

BOOL SetWindowRegionRects(HWND hwnd, const RECT* rects, int count, BOOL redraw) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w || count < 0 || (count > 0 && !rects))
        return FALSE;
    RECT before = w->rect;
    w->hasRegion = true;
    w->region = gfx::PixelRegion(rects, size_t(count));
    if (w->parent)
        s.InvalidateParentArea(*w, before);
    else
        s.NotifyTopLevelChanged(hwnd);
    if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    MQ_UI_THREAD_ONLY();
    if (!Sys().Find(hwnd))
        return 0;
    if (!region)
        return ClearWindowRegion(hwnd, redraw);
    const gfx::PixelRegion* pixels = gfx::regionPixels(region);
    if (!pixels)
        return 0;
    std::vector<RECT> rects = pixels->rects();
    DeleteObject(region); // the window owns the region now
    return SetWindowRegionRects(hwnd, rects.data(), int(rects.size()), redraw);
}

BOOL ClearWindowRegion(HWND hwnd, BOOL redraw) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    w->hasRegion = false;
    w->region.clear();
    if (!w->parent)
        s.NotifyTopLevelChanged(hwnd);
    if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

bool GetWindowRegionRects(HWND hwnd, RECT* out, int capacity, int* count) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !w->hasRegion)
        return false;
    const std::vector<RECT> rects = w->region.rects();
    int n = std::min<int>(capacity, int(rects.size()));
    for (int i = 0; i < n; ++i)
        out[i] = rects[size_t(i)];
    if (count)
        *count = int(rects.size());
    return true;
}
