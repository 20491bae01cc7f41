// Update regions, WM_PAINT and the device contexts of windows. Every top-level window owns
// one backing surface; a window paints into its top-level's surface through a context whose
// origin is the window's client origin and whose clip is the part it may touch.
#include "platform/ui/system/WindowSystem.h"

#include "platform/ui/system/WindowDC.h"

#include "platform/gfx/DcState.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/SurfaceDC.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

RECT ClientBox(const WindowRecord& w) {
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

bool HasFrame(const WindowRecord& w) {
    return w.client.left != 0 || w.client.top != 0 || w.client.right != w.rect.right - w.rect.left ||
           w.client.bottom != w.rect.bottom - w.rect.top;
}

std::vector<std::pair<HDC, WindowDCInfo>> g_openDCs;

HDC MakeDC(WindowRecord& w, bool clientOrigin, const gfx::PixelRegion& clipInWindow) {
    auto& s = Sys();
    WindowRecord* top = s.Find(s.TopLevelOf(w.handle));
    if (!top || !top->surface)
        return nullptr;
    POINT wo = s.WindowOriginOnSurface(w);
    POINT origin = clientOrigin ? POINT{wo.x + w.client.left, wo.y + w.client.top} : wo;
    gfx::PixelRegion clip = clipInWindow;
    clip.offset(wo.x, wo.y);
    HDC dc = CreateSurfaceDC(top->surface, origin, &clip);
    if (dc)
        g_openDCs.push_back({dc, WindowDCInfo{top->handle, origin, std::move(clip)}});
    return dc;
}

void CloseDC(HDC dc) {
    auto it = std::find_if(g_openDCs.begin(), g_openDCs.end(), [&](auto& p) { return p.first == dc; });
    if (it == g_openDCs.end())
        return;
    const HWND topLevel = it->second.topLevel;
    g_openDCs.erase(it);
    // Only what the drawing calls touched is shown again: a context with nothing drawn
    // reports nothing.
    const gfx::PixelRegion damage = TakeSurfaceDamage(dc);
    DeleteDC(dc);
    ReportSurfaceDamage(topLevel, damage);
}

gfx::PixelRegion AreaFrom(const WindowRecord& w, const RECT* rect, HRGN region) {
    gfx::PixelRegion area;
    if (rect)
        area.unite(*rect);
    else if (region) {
        if (const gfx::PixelRegion* pixels = gfx::regionPixels(region))
            area = *pixels;
    } else
        area.unite(ClientBox(w));
    return area;
}

void PaintNow(HWND hwnd, bool children) {
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w || !s.IsReallyVisible(*w))
        return;
    if (!w->update.empty() || w->internalPaint || w->ncPaint)
        s.Send(hwnd, WM_PAINT, 0, 0);
    if (!children)
        return;
    w = s.Find(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        PaintNow(c, true);
}

} // namespace

namespace ui {

const WindowDCInfo* FindWindowDC(HDC dc) {
    auto it = std::find_if(g_openDCs.begin(), g_openDCs.end(), [&](auto& p) { return p.first == dc; });
    return it == g_openDCs.end() || !it->second.topLevel ? nullptr : &it->second;
}

void ReportSurfaceDamage(HWND topLevel, const gfx::PixelRegion& area) {
    auto& s = Sys();
    if (!s.backend || !topLevel || !s.Find(topLevel))
        return;
    for (const RECT& r : area)
        s.backend->SurfaceDamaged(topLevel, r);
}

void WindowSystem::Invalidate(WindowRecord& w, const gfx::PixelRegion& clientArea, UINT flags) {
    if (!IsReallyVisible(w))
        return;
    gfx::PixelRegion area = clientArea;
    area.intersect(ClientBox(w));
    if (!area.empty()) {
        w.update.unite(area);
        if (flags & RDW_ERASE)
            w.erase = true;
    }
    if ((flags & RDW_FRAME) && HasFrame(w))
        w.ncPaint = true;
    if (flags & RDW_INTERNALPAINT)
        w.internalPaint = true;
    paintQueue.Update(w);
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN));
    if (!children)
        return;
    const RECT areaBox = clientArea.bounds();
    for (HWND c : w.children) {
        WindowRecord* cr = Find(c);
        if (!cr || !(cr->style & WS_VISIBLE) || RectEmpty(RectIntersection(cr->rect, areaBox)))
            continue; // (a parent with many children looks at each only by its rectangle)
        gfx::PixelRegion part = clientArea;
        part.intersect(RECT{cr->rect.left, cr->rect.top, cr->rect.right, cr->rect.bottom});
        if (part.empty())
            continue;
        // Into the child's client coordinates.
        part.offset(-(cr->rect.left + cr->client.left), -(cr->rect.top + cr->client.top));
        gfx::PixelRegion clientPart = part;
        clientPart.intersect(ClientBox(*cr));
        if (clientPart != part && (flags & RDW_FRAME) == 0 && HasFrame(*cr))
            cr->ncPaint = true; // the frame of a child lies in its parent's invalid area
        paintQueue.Update(*cr);
        Invalidate(*cr, part, flags | RDW_FRAME);
    }
}

void WindowSystem::Validate(WindowRecord& w, const gfx::PixelRegion* clientArea, bool children) {
    if (clientArea)
        w.update.subtract(*clientArea);
    else {
        w.update.clear();
        w.internalPaint = false;
    }
    if (w.update.empty())
        w.erase = false;
    paintQueue.Update(w);
    if (!children)
        return;
    for (HWND c : w.children) {
        WindowRecord* cr = Find(c);
        if (!cr)
            continue;
        if (!clientArea) {
            Validate(*cr, nullptr, true);
            continue;
        }
        if (cr->update.empty() && cr->children.empty())
            continue; // nothing to take away
        gfx::PixelRegion part = *clientArea;
        part.offset(-(cr->rect.left + cr->client.left), -(cr->rect.top + cr->client.top));
        Validate(*cr, &part, true);
    }
}

HWND WindowSystem::FindWindowToPaint(HWND filter) const {
    return paintQueue.Next(*this, filter);
}

} // namespace ui

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    auto held = s.Hold(hwnd);
    if (!held || !ps)
        return nullptr;
    WindowRecord& w = *held;
    if (w.ncPaint) {
        w.ncPaint = false;
        s.paintQueue.Update(w);
        s.Send(hwnd, WM_NCPAINT, 1, 0);
        if (!s.Find(hwnd))
            return nullptr;
    }
    gfx::PixelRegion area = w.update;
    bool erase = w.erase;
    s.Validate(w, nullptr, false);

    gfx::PixelRegion clip = s.VisibleRegion(w, true, true);
    clip.offset(-w.client.left, -w.client.top);
    clip.intersect(area);
    *ps = PAINTSTRUCT{};
    ps->rcPaint = clip.bounds();
    gfx::PixelRegion inWindow = clip;
    inWindow.offset(w.client.left, w.client.top);
    ps->hdc = MakeDC(w, true, inWindow);
    if (erase && s.Find(hwnd))
        ps->fErase =
            s.Send(hwnd, WM_ERASEBKGND, WPARAM(reinterpret_cast<uintptr_t>(ps->hdc)), 0) ? FALSE : TRUE;
    return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    MQ_UI_THREAD_ONLY();
    if (ps && ps->hdc)
        CloseDC(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!hwnd) {
        // The screen: a context for its metrics and for making compatible contexts.
        HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        if (dc)
            g_openDCs.push_back({dc, WindowDCInfo{}});
        return dc;
    }
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return nullptr;
    gfx::PixelRegion clip = s.VisibleRegion(*w, true, true);
    return MakeDC(*w, true, clip);
}

HDC GetWindowDC(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return nullptr;
    gfx::PixelRegion clip = s.VisibleRegion(*w, false, false);
    return MakeDC(*w, false, clip);
}

int ReleaseDC(HWND, HDC hdc) {
    MQ_UI_THREAD_ONLY();
    if (!hdc)
        return 0;
    CloseDC(hdc);
    return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    MQ_UI_THREAD_OR_FORWARD(ui::ForwardInvalidateRect(hwnd, rect, erase));
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    MQ_UI_THREAD_OR_FORWARD(ui::ForwardInvalidateRgn(hwnd, region, erase));
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    MQ_UI_THREAD_ONLY();
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.bounds();
    if (erase && w->erase && !w->update.empty()) {
        HDC dc = GetDC(hwnd);
        w->erase = false;
        s.Send(hwnd, WM_ERASEBKGND, WPARAM(reinterpret_cast<uintptr_t>(dc)), 0);
        ReleaseDC(hwnd, dc);
    }
    return w->update.empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w || !gfx::setRegionPixels(region, w->update))
        return ERROR;
    const int kind = w->update.kind();
    if (erase && w->erase && !w->update.empty()) {
        HDC dc = GetDC(hwnd);
        w->erase = false;
        s.Send(hwnd, WM_ERASEBKGND, WPARAM(reinterpret_cast<uintptr_t>(dc)), 0);
        ReleaseDC(hwnd, dc);
    }
    return kind;
}

BOOL UpdateWindow(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    if (!IsWindow(hwnd))
        return FALSE;
    PaintNow(hwnd, false);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!hwnd) {
        std::vector<HWND> tops = s.topLevels;
        for (HWND t : tops)
            RedrawWindow(t, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    auto held = s.Hold(hwnd);
    if (!held)
        return FALSE;
    WindowRecord& w = *held;
    gfx::PixelRegion area = AreaFrom(w, rect, region);
    if (flags & RDW_INVALIDATE)
        s.Invalidate(w, area, flags);
    else if (flags & RDW_VALIDATE) {
        bool children =
            (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN));
        s.Validate(w, (rect || region) ? &area : nullptr, children);
        if (flags & RDW_NOFRAME)
            ;
        else if (!(rect || region))
            w.ncPaint = false;
        s.paintQueue.Update(w);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        PaintNow(hwnd, (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN));
    return TRUE;
}
