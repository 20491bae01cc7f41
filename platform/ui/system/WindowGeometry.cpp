// Window and client rectangles and mapping points between windows.
#include "platform/ui/system/WindowSystem.h"

#include "platform/ui/system/WindowTree.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!rect)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle) {
        *rect = s.backend ? s.backend->ScreenRect() : RECT{};
        return TRUE;
    }
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    POINT o = s.WindowOriginOnScreen(*w);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!rect)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle) {
        RECT r = s.backend ? s.backend->ScreenRect() : RECT{};
        *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
        return TRUE;
    }
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    MQ_UI_THREAD_ONLY();
    if (!point)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle)
        return TRUE;
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return FALSE;
    POINT o = Sys().ClientOriginOnScreen(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    MQ_UI_THREAD_ONLY();
    if (!point)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle)
        return TRUE;
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return FALSE;
    POINT o = Sys().ClientOriginOnScreen(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    MQ_UI_THREAD_ONLY();
    POINT a{}, b{};
    ClientToScreen(from ? from : GetDesktopWindow(), &a);
    ClientToScreen(to ? to : GetDesktopWindow(), &b);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return int(MAKELONG(WORD(dx), WORD(dy)));
}

BOOL GetWindowPlacementRect(HWND hwnd, RECT* normal) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !normal)
        return FALSE;
    *normal = (w->minimized || w->maximized) ? w->normalRect : w->rect;
    return TRUE;
}
