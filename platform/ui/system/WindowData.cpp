// What a window carries: its id, styles, user data, procedure and text.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

HWND GetDlgItem(HWND parent, int id) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* p = Sys().Find(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (WindowRecord* w = Sys().Find(c); w && int(w->id) == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->parent ? int(w->id) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    case GWL_ID:
        return LONG_PTR(w->id);
    case GWL_USERDATA:
        return w->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc ? w->proc : DefWindowProc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return LONG_PTR(HandleValue(w->parent ? w->parent : w->owner));
    }
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Visibility changes only through ShowWindow and friends.
        w->style = (DWORD(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        break;
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        break;
    case GWL_ID:
        w->id = UINT_PTR(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_HWNDPARENT:
        if (!w->parent)
            w->owner = HandleFromValue(uintptr_t(value));
        break;
    default:
        return 0;
    }
    return old;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    MQ_UI_THREAD_ONLY();
    return Sys().Find(hwnd) ? BOOL(Sys().Send(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : ""))) : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    MQ_UI_THREAD_ONLY();
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    return int(Sys().Send(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    return int(Sys().Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextOf(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    int len = GetWindowTextLength(hwnd);
    std::string out(size_t(len) + 1, '\0');
    int got = GetWindowText(hwnd, out.data(), len + 1);
    out.resize(size_t(std::max(0, got)));
    return out;
}
