// Sending: a message sent on the user-interface thread calls the window procedure at once
// (after the call hooks have seen it); one sent from another thread waits in a list of its
// own, which every retrieval and wait serves first, until the user-interface thread has
// handled it.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

namespace ui {

LRESULT WindowSystem::CallProc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (w.object && GetWindowObjectHooks().call)
        return GetWindowObjectHooks().call(w.object, w.handle, message, wParam, lParam);
    if (w.proc)
        return w.proc(w.handle, message, wParam, lParam);
    return DefWindowProc(w.handle, message, wParam, lParam);
}

LRESULT WindowSystem::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool viaHooks) {
    MQ_UI_THREAD_ONLY();
    auto held = Hold(hwnd);
    if (!held)
        return 0;
    if (viaHooks && !hooks.empty()) {
        auto list = hooks;
        for (auto& h : list) {
            if (h->removed || h->kind != WH_CALLWNDPROC)
                continue;
            CWPSTRUCT cwp{lParam, wParam, message, hwnd};
            h->proc(HC_ACTION, 1, LPARAM(&cwp));
        }
        if (!Find(hwnd))
            return 0;
    }
    return CallProc(*held, message, wParam, lParam);
}

bool WindowSystem::ProcessSends() {
    bool any = false;
    for (;;) {
        std::shared_ptr<PendingSend> p;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (sends.empty())
                return any;
            p = sends.front();
            sends.pop_front();
        }
        any = true;
        ++inSend;
        LRESULT r = p->task ? p->task() : Send(p->hwnd, p->message, p->wParam, p->lParam);
        --inSend;
        if (p->detached)
            continue;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            p->result = r;
            p->done = true;
        }
        sendDone.notify_all();
    }
}

bool WindowSystem::PostTask(HWND hwnd, std::function<void()> task) {
    auto p = std::make_shared<PendingSend>();
    p->hwnd = hwnd;
    p->detached = true;
    p->task = [t = std::move(task)] {
        t();
        return LRESULT(0);
    };
    WindowBackend* b = nullptr;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (!backend || (hwnd && !liveHandles.count(HandleValue(hwnd))))
            return false;
        b = backend;
        sends.push_back(std::move(p));
    }
    b->Wake();
    return true;
}

} // namespace ui

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& s = Sys();
    if (auto elsewhere = GetProcessWindowHooks().sendElsewhere; elsewhere && hwnd && hwnd != HWND_BROADCAST) {
        bool local = false;
        {
            std::lock_guard<std::mutex> lock(s.queueMutex);
            local = s.liveHandles.count(HandleValue(hwnd)) != 0;
        }
        LRESULT r = 0;
        if (!local && elsewhere(hwnd, message, wParam, lParam, false, &r))
            return r;
    }
    if (s.OnUiThread())
        return s.Send(hwnd, message, wParam, lParam);
    // From another thread: queue it for the user-interface thread and wait for its answer.
    auto p = std::make_shared<PendingSend>();
    p->hwnd = hwnd;
    p->message = message;
    p->wParam = wParam;
    p->lParam = lParam;
    WindowBackend* b = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        if (!s.liveHandles.count(HandleValue(hwnd)) || !s.backend)
            return 0;
        b = s.backend;
        s.sends.push_back(p);
    }
    b->Wake();
    std::unique_lock<std::mutex> lock(s.queueMutex);
    s.sendDone.wait(lock, [&] { return p->done; });
    return p->result;
}

BOOL InSendMessage() {
    MQ_UI_THREAD_ONLY();
    return Sys().inSend > 0 ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}
