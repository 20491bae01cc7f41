// Window classes: registration and lookup.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>
#include <cstring>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

ATOM RegisterClass(const WNDCLASS* wc) {
    MQ_UI_THREAD_ONLY();
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName)
        return 0;
    auto& s = Sys();
    std::string key = FoldCase(wc->lpszClassName);
    if (s.classes.count(key))
        return 0;
    auto cls = std::make_shared<WindowClassRecord>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    cls->atom = s.nextAtom++;
    s.classes[key] = cls;
    return cls->atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    MQ_UI_THREAD_ONLY();
    auto cls = Sys().FindClass(className);
    if (!cls)
        return FALSE;
    for (auto& [v, w] : Sys().windows)
        if (w->cls == cls)
            return FALSE;
    Sys().classes.erase(FoldCase(cls->name));
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc) {
    MQ_UI_THREAD_ONLY();
    auto cls = Sys().FindClass(className);
    if (!cls || !wc)
        return FALSE;
    wc->style = cls->style;
    wc->lpfnWndProc = cls->proc ? cls->proc : DefWindowProc;
    wc->hInstance = cls->instance;
    wc->hIcon = cls->icon;
    wc->hCursor = cls->cursor;
    wc->hbrBackground = cls->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = cls->name.c_str();
    return TRUE;
}

std::string GetClassNameOf(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->cls ? w->cls->name : std::string();
}

int GetClassName(HWND hwnd, char* buffer, int size) {
    MQ_UI_THREAD_ONLY();
    if (!buffer || size <= 0)
        return 0;
    std::string n = GetClassNameOf(hwnd);
    int len = std::min<int>(int(n.size()), size - 1);
    std::memcpy(buffer, n.data(), size_t(len));
    buffer[len] = 0;
    return len;
}

DWORD GetClassLong(HWND hwnd, int index) {
    MQ_UI_THREAD_ONLY();
    constexpr int GCL_STYLE = -26;
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !w->cls)
        return 0;
    return index == GCL_STYLE ? w->cls->style : 0;
}
