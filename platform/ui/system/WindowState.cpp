// Window state: visible, enabled, minimised, maximised.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

BOOL IsWindowVisible(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->parent)
            return TRUE;
        w = Sys().Find(w->parent);
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->maximized;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (!enable) {
        // What the window is in the middle of (a menu of its own, a drag in a control) ends
        // first: a modal window that disables it must get the mouse.
        s.Send(hwnd, WM_CANCELMODE, 0, 0);
        w = s.Find(hwnd);
        if (!w)
            return FALSE;
        w->style |= WS_DISABLED;
        // A disabled window keeps neither the focus nor the capture.
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
            HWND old = s.focus;
            s.focus = nullptr;
            s.Send(old, WM_KILLFOCUS, 0, 0);
        }
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
            s.ReleaseCaptureFrom(s.capture, nullptr);
    } else {
        w->style &= ~WS_DISABLED;
    }
    s.Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}
