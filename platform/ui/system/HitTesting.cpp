// Which window lies under a point.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

namespace {

bool ContainsScreenPoint(const WindowRecord& w, POINT screen) {
    POINT o = Sys().WindowOriginOnScreen(w);
    POINT local{screen.x - o.x, screen.y - o.y};
    RECT r{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    if (!RectContains(r, local))
        return false;
    return !w.hasRegion || w.region.contains(local.x, local.y);
}

HWND DeepestChildAt(HWND hwnd, POINT screen, bool skipDisabled) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return nullptr;
    POINT co = Sys().ClientOriginOnScreen(*w);
    RECT client = RectOffset(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top},
                             co.x, co.y);
    if (!RectContains(client, screen))
        return hwnd;
    for (HWND c : w->children) {
        WindowRecord* cr = Sys().Find(c);
        if (!cr || !(cr->style & WS_VISIBLE) || !ContainsScreenPoint(*cr, screen))
            continue;
        if (skipDisabled && (cr->style & WS_DISABLED))
            return hwnd; // the parent takes input over a disabled child
        if (cr->exStyle & WS_EX_TRANSPARENT)
            continue;
        return DeepestChildAt(c, screen, skipDisabled);
    }
    return hwnd;
}

} // namespace

HWND TopLevelAt(POINT screen) {
    for (HWND t : Sys().topLevels) {
        WindowRecord* w = Sys().Find(t);
        if (w && (w->style & WS_VISIBLE) && !w->minimized && ContainsScreenPoint(*w, screen))
            return t;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT screenPoint) {
    MQ_UI_THREAD_ONLY();
    HWND top = TopLevelAt(screenPoint);
    return top ? DeepestChildAt(top, screenPoint, true) : nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* p = Sys().Find(parent);
    if (!p)
        return nullptr;
    RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!RectContains(client, clientPoint))
        return nullptr;
    POINT screen = clientPoint;
    ClientToScreen(parent, &screen);
    for (HWND c : p->children) {
        WindowRecord* cr = Sys().Find(c);
        if (!cr)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(cr->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (cr->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (cr->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (ContainsScreenPoint(*cr, screen))
            return c;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    MQ_UI_THREAD_ONLY();
    return ChildWindowFromPointEx(parent, clientPoint, CWP_ALL);
}
