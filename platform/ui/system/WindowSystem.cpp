// The window system's records: lookup, coordinates, visibility, backing surfaces.
#include "platform/ui/system/WindowSystem.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>

namespace ui {

WindowRecord::~WindowRecord() {
    if (surface)
        cairo_surface_destroy(surface);
    if (temporary && GetWindowObjectHooks().releaseTemporary)
        GetWindowObjectHooks().releaseTemporary(temporary);
}

std::string FoldCase(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = char(std::tolower((unsigned char)c));
    return out;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return FoldCase(a) == FoldCase(b);
}

WindowSystem& WindowSystem::Get() {
    static WindowSystem system;
    return system;
}

WindowRecord* WindowSystem::Find(HWND hwnd) const {
    auto it = windows.find(HandleValue(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<WindowRecord> WindowSystem::Hold(HWND hwnd) const {
    auto it = windows.find(HandleValue(hwnd));
    return it == windows.end() ? nullptr : it->second;
}

std::shared_ptr<WindowClassRecord> WindowSystem::FindClass(const char* name) {
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        ATOM atom = ATOM(reinterpret_cast<uintptr_t>(name));
        for (auto& [key, cls] : classes)
            if (cls->atom == atom)
                return cls;
        return nullptr;
    }
    auto it = classes.find(FoldCase(name));
    return it == classes.end() ? nullptr : it->second;
}

std::vector<HWND>& WindowSystem::SiblingsOf(WindowRecord& w) {
    if (w.parent) {
        if (WindowRecord* p = Find(w.parent))
            return p->children;
    }
    return topLevels;
}

HWND WindowSystem::TopLevelOf(HWND hwnd) const {
    WindowRecord* w = Find(hwnd);
    while (w && w->parent)
        w = Find(w->parent);
    return w ? w->handle : nullptr;
}

POINT WindowSystem::WindowOriginOnScreen(const WindowRecord& w) const {
    if (!w.parent)
        return POINT{w.rect.left, w.rect.top};
    WindowRecord* p = Find(w.parent);
    if (!p)
        return POINT{w.rect.left, w.rect.top};
    POINT o = ClientOriginOnScreen(*p);
    return POINT{o.x + w.rect.left, o.y + w.rect.top};
}

POINT WindowSystem::ClientOriginOnScreen(const WindowRecord& w) const {
    POINT o = WindowOriginOnScreen(w);
    return POINT{o.x + w.client.left, o.y + w.client.top};
}

POINT WindowSystem::WindowOriginOnSurface(const WindowRecord& w) const {
    WindowRecord* top = Find(TopLevelOf(w.handle));
    POINT o = WindowOriginOnScreen(w);
    if (!top)
        return o;
    return POINT{o.x - top->rect.left, o.y - top->rect.top};
}

bool WindowSystem::IsReallyVisible(const WindowRecord& w) const {
    const WindowRecord* r = &w;
    while (r) {
        if (!(r->style & WS_VISIBLE))
            return false;
        if (!r->parent)
            return !r->minimized;
        r = Find(r->parent);
    }
    return false;
}

void WindowSystem::RecalcClient(WindowRecord& w) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    Send(w.handle, WM_NCCALCSIZE, FALSE, LPARAM(&p.rgrc[0]));
    RECT c = p.rgrc[0];
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    w.client = c;
}

void WindowSystem::EnsureSurface(WindowRecord& w) {
    if (w.parent)
        return;
    int width = std::max<LONG>(1, w.rect.right - w.rect.left);
    int height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
    if (w.surface && cairo_image_surface_get_width(w.surface) == width &&
        cairo_image_surface_get_height(w.surface) == height)
        return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    if (w.surface) {
        // Keep what was drawn; the rest is repainted.
        cairo_set_source_surface(cr, w.surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(w.surface);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    w.surface = s;
    NotifyTopLevelChanged(w.handle);
}

void WindowSystem::NotifyTopLevelChanged(HWND hwnd) {
    if (backend && hwnd && !Find(hwnd)->parent)
        backend->TopLevelChanged(hwnd);
}

} // namespace ui
