// Installing a backend, tearing the window system down, and what backends ask of it.
#include "platform/ui/system/Backend.h"
#include "platform/gfx/SurfaceDC.h"
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

using namespace ui;

namespace ui {
void SetUiThreadIdToCurrent();

void WindowSystem::Reset() {
    // Windows first (their handlers may still post, send and set timers), then the rest.
    for (int round = 0; round < 4 && !topLevels.empty(); ++round) {
        std::vector<HWND> tops = topLevels;
        for (HWND t : tops)
            if (Find(t))
                DestroyWindow(t);
    }
    windows.clear();
    topLevels.clear();
    timers.clear();
    hooks.clear();
    classes.clear();
    creating = nullptr;
    capture = focus = active = mouseWindow = nullptr;
    cursorClipped = false;
    cursor = nullptr;
    cursorPos = POINT{};
    std::fill(std::begin(keyState), std::end(keyState), 0);
    std::fill(std::begin(asyncKeyState), std::end(asyncKeyState), 0);
    lastClick = {};
    lastMessage = MSG{};
    std::deque<std::shared_ptr<PendingSend>> waiting;
    std::deque<QueuedMessage> dropped;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        dropped.swap(queue);
        liveHandles.clear();
        quitPosted = false;
        quitCode = 0;
        waiting.swap(sends);
        for (auto& p : waiting)
            p->done = true; // their windows are gone: they get 0
    }
    sendDone.notify_all();
    for (const QueuedMessage& d : dropped)
        if (d.release)
            d.release(d.msg.lParam); // never delivered: what it owned is freed
}

} // namespace ui

void InstallWindowBackend(WindowBackend* backend) {
    auto& s = WindowSystem::Get();
    if (s.backend)
        s.Reset();
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.backend = backend;
    }
    s.uiThread = std::this_thread::get_id();
    SetUiThreadIdToCurrent();
    if (backend) {
        RECT screen = backend->ScreenRect();
        SetScreenMetrics(screen.right - screen.left, screen.bottom - screen.top);
    }
}

WindowBackend* GetWindowBackend() {
    return WindowSystem::Get().backend;
}

cairo_surface_t* GetTopLevelSurface(HWND topLevel) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = WindowSystem::Get().Find(topLevel);
    return w && !w->parent ? w->surface : nullptr;
}

int GetTopLevelsBottomUp(HWND* out, int capacity) {
    MQ_UI_THREAD_ONLY();
    auto& s = WindowSystem::Get();
    int n = 0;
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
        WindowRecord* w = s.Find(*it);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized)
            continue;
        if (n < capacity && out)
            out[n] = *it;
        ++n;
    }
    return n;
}

uint64_t NextTimerDueMs() {
    return WindowSystem::Get().NextTimerDue();
}

namespace {
WindowObjectHooks g_objectHooks;
}

void SetWindowObjectHooks(const WindowObjectHooks& hooks) {
    g_objectHooks = hooks;
}

const WindowObjectHooks& GetWindowObjectHooks() {
    return g_objectHooks;
}

bool RunIdleWork(LONG count) {
    return g_objectHooks.idle && g_objectHooks.idle(count);
}
