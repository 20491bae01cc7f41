// Named properties of a window.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

BOOL SetProp(HWND hwnd, const char* name, HANDLE data) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !name)
        return FALSE;
    for (auto& [key, value] : w->props)
        if (EqualNoCase(key, name)) {
            value = data;
            return TRUE;
        }
    w->props.emplace_back(name, data);
    if (!w->parent && GetProcessWindowHooks().propertyChanged)
        GetProcessWindowHooks().propertyChanged(hwnd, name, true);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, const char* name) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto& [key, value] : w->props)
        if (EqualNoCase(key, name))
            return value;
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (EqualNoCase(it->first, name)) {
            HANDLE v = it->second;
            const std::string removed = it->first;
            w->props.erase(it);
            if (!w->parent && GetProcessWindowHooks().propertyChanged)
                GetProcessWindowHooks().propertyChanged(hwnd, removed, false);
            return v;
        }
    return nullptr;
}
