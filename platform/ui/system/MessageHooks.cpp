// Call hooks: observers of the messages sent to windows (WindowSystem::Send runs them).
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    MQ_UI_THREAD_ONLY();
    if ((idHook != WH_CALLWNDPROC && idHook != WH_MSGFILTER) || !proc)
        return nullptr;
    auto h = std::make_shared<HookRecord>();
    h->kind = idHook;
    h->proc = proc;
    Sys().hooks.push_back(h);
    return reinterpret_cast<HHOOK>(h.get());
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    MQ_UI_THREAD_ONLY();
    auto& hooks = Sys().hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (reinterpret_cast<HHOOK>(it->get()) == hook) {
            (*it)->removed = true;
            hooks.erase(it);
            return TRUE;
        }
    return FALSE;
}

// Every hook sees every message here; the chain call has nothing left to do.
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) {
    return 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
    MQ_UI_THREAD_ONLY();
    if (!msg)
        return FALSE;
    // A copy: a hook may remove itself (or another) while it runs.
    auto list = Sys().hooks;
    for (auto& h : list) {
        if (h->removed || h->kind != WH_MSGFILTER)
            continue;
        if (h->proc(code, 0, LPARAM(msg)))
            return TRUE;
    }
    return FALSE;
}
