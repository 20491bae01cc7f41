// The bridge between the window system and the cross-process links of platform_base.
#include "platform/ui/system/ProcessWindows.h"

#include "platform/base/InstanceLock.h"
#include "platform/base/ProcessLink.h"
#include "platform/base/WindowRegistry.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/system/WindowSystem.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace ui;

namespace {

uint64_t ValueOf(HWND h) {
    return uint64_t(reinterpret_cast<uintptr_t>(h));
}
HWND HandleOf(uint64_t v) {
    return reinterpret_cast<HWND>(uintptr_t(v));
}

bool IsLive(HWND hwnd) {
    auto& s = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    return s.backend && s.liveHandles.count(ValueOf(hwnd)) != 0;
}

// On the user-interface thread: restore, raise, then the last active pop-up (taken before
// the window itself is activated, which would make it its own last active pop-up).
void RaiseHere(HWND hwnd) {
    HWND popup = GetLastActivePopup(hwnd);
    if (IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    if (popup && popup != hwnd)
        SetForegroundWindow(popup);
}

// Only numbers travel between processes. A system message whose parameters are pointers
// (WM_SETTEXT, WM_GETTEXT, WM_NOTIFY, ...) would make us read or write at an address another
// process chose, so of those only the scalar ones are taken; the application's own ranges
// from WM_USER up carry whatever the two sides agreed on.
bool IsScalarAcrossProcesses(UINT message) {
    switch (message) {
    case WM_NULL:
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
        return true;
    default:
        return message >= WM_USER;
    }
}

LinkReply Answer(const LinkRequest& r) {
    HWND hwnd = HandleOf(r.handle);
    if (!IsLive(hwnd))
        return {LinkStatus::NoWindow, 0};
    if (r.kind != LinkKind::Activate && !IsScalarAcrossProcesses(r.message))
        return {LinkStatus::Refused, 0};
    if (r.kind == LinkKind::Post)
        return {PostMessage(hwnd, r.message, WPARAM(r.wParam), LPARAM(r.lParam)) ? LinkStatus::Ok
                                                                                 : LinkStatus::NoWindow,
                0};
    const bool activate = r.kind == LinkKind::Activate;
    const UINT message = r.message;
    const WPARAM wParam = WPARAM(r.wParam);
    const LPARAM lParam = LPARAM(r.lParam);
    auto found = std::make_shared<bool>(false);
    LRESULT result = 0;
    // Only top-level windows answer other processes; the window tree is read on its own thread.
    const bool ran = CallOnUiThread(
        [=]() -> LRESULT {
            if (!IsWindow(hwnd) || GetAncestor(hwnd, GA_ROOT) != hwnd)
                return 0;
            *found = true;
            if (activate) {
                RaiseHere(hwnd);
                return 1;
            }
            return SendMessage(hwnd, message, wParam, lParam);
        },
        r.timeoutMs, &result);
    if (!ran)
        return {LinkStatus::TimedOut, 0};
    if (!*found)
        return {LinkStatus::NoWindow, 0};
    return {LinkStatus::Ok, int64_t(result)};
}

std::mutex g_publishMutex;

void PropertyChanged(HWND topLevel, const std::string& name, bool added) {
    std::lock_guard<std::mutex> lock(g_publishMutex);
    if (!added) {
        CWindowRegistry::Withdraw(name, ValueOf(topLevel));
        return;
    }
    if (!CProcessLink::Listen(Answer))
        return; // no private folder: the window stays private to this process
    CWindowRegistry::Publish(name, ValueOf(topLevel));
}

void Destroyed(HWND topLevel) {
    std::lock_guard<std::mutex> lock(g_publishMutex);
    CWindowRegistry::WithdrawWindow(ValueOf(topLevel));
}

// A request to another process. On the user-interface thread, messages that other
// processes send to us meanwhile are answered while we wait, as a send between threads
// does: two programs that send to each other never wait for each other's time-out.
LinkReply CallServingSends(const std::string& endpoint, const LinkRequest& r, uint32_t timeoutMs) {
    auto& s = WindowSystem::Get();
    if (!s.OnUiThread())
        return CProcessLink::Call(endpoint, r, timeoutMs);
    std::atomic<bool> done{false};
    LinkReply reply;
    std::thread caller([&] {
        reply = CProcessLink::Call(endpoint, r, timeoutMs);
        done = true;
    });
    while (!done) {
        s.ProcessSends();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    caller.join();
    return reply;
}

bool SendElsewhere(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool post, LRESULT* result) {
    RegisteredWindow w;
    if (!CWindowRegistry::FindHandle(ValueOf(hwnd), &w))
        return false;
    LinkRequest r;
    r.kind = post ? LinkKind::Post : LinkKind::Send;
    r.handle = w.handle;
    r.message = message;
    r.wParam = uint64_t(wParam);
    r.lParam = int64_t(lParam);
    r.timeoutMs = kRemoteSendTimeoutMs;
    const LinkReply reply = CallServingSends(w.endpoint, r, post ? 2000 : kRemoteSendTimeoutMs + 500);
    *result = reply.status == LinkStatus::Ok ? LRESULT(reply.result) : 0;
    return reply.status == LinkStatus::Ok;
}

// The window half of the single-instance rule: the first instance's window, found by its
// property, comes to the front.
class Activator final : public IPreviousInstanceActivator {
  public:
    void ActivatePreviousInstance(const std::string& name) override {
        HWND h = FindWindowWithProperty(name.c_str());
        if (h)
            BringWindowToFrontAnywhere(h);
    }
};

struct Installer {
    Installer() {
        auto& hooks = GetProcessWindowHooks();
        hooks.propertyChanged = PropertyChanged;
        hooks.destroyed = Destroyed;
        hooks.sendElsewhere = SendElsewhere;
        if (!GetPreviousInstanceActivator())
            SetPreviousInstanceActivator(&activator);
    }
    ~Installer() {
        if (GetPreviousInstanceActivator() == &activator)
            SetPreviousInstanceActivator(nullptr);
        StopProcessWindows();
        GetProcessWindowHooks() = {};
    }
    Activator activator;
};

Installer g_installer;

} // namespace

namespace ui {

ProcessWindowHooks& GetProcessWindowHooks() {
    static ProcessWindowHooks hooks;
    return hooks;
}

uintptr_t FirstHandleOfProcess() {
    // 2^17 handle values per process below 2^31, so a handle prints as a positive "%d".
    return 0x10010 + (uintptr_t(getpid() & 0x3FFF) << 17);
}

} // namespace ui

HWND FindWindowWithProperty(const char* name) {
    if (!name)
        return nullptr;
    auto& s = WindowSystem::Get();
    if (s.OnUiThread())
        for (HWND t : s.topLevels)
            if (GetProp(t, name))
                return t;
    const long me = long(getpid());
    for (const RegisteredWindow& w : CWindowRegistry::Find(name))
        if (w.pid != me)
            return HandleOf(w.handle);
    return nullptr;
}

bool IsWindowOfOtherProcess(HWND hwnd) {
    if (!hwnd || IsLive(hwnd))
        return false;
    RegisteredWindow w;
    return CWindowRegistry::FindHandle(ValueOf(hwnd), &w);
}

bool BringWindowToFrontAnywhere(HWND hwnd) {
    if (IsLive(hwnd) && WindowSystem::Get().OnUiThread()) {
        RaiseHere(hwnd);
        return true;
    }
    RegisteredWindow w;
    if (!CWindowRegistry::FindHandle(ValueOf(hwnd), &w))
        return false;
    LinkRequest r;
    r.kind = LinkKind::Activate;
    r.handle = w.handle;
    r.timeoutMs = kRemoteSendTimeoutMs;
    return CallServingSends(w.endpoint, r, kRemoteSendTimeoutMs + 500).status == LinkStatus::Ok;
}

bool CallOnUiThread(std::function<LRESULT()> task, uint32_t timeoutMs, LRESULT* result) {
    auto& s = WindowSystem::Get();
    if (s.OnUiThread()) {
        LRESULT r = task();
        if (result)
            *result = r;
        return true;
    }
    auto p = std::make_shared<PendingSend>();
    p->task = std::move(task);
    WindowBackend* b = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        if (!s.backend)
            return false;
        b = s.backend;
        s.sends.push_back(p);
    }
    b->Wake();
    std::unique_lock<std::mutex> lock(s.queueMutex);
    if (!s.sendDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return p->done; })) {
        // Not started yet: take it back, so that it never runs after we gave up on it.
        for (auto it = s.sends.begin(); it != s.sends.end(); ++it)
            if (*it == p) {
                s.sends.erase(it);
                return false;
            }
        // It is running: wait for it to finish (it is ours to answer).
        s.sendDone.wait(lock, [&] { return p->done; });
    }
    if (result)
        *result = p->result;
    return true;
}

void StopProcessWindows() {
    CProcessLink::Stop();
    CWindowRegistry::WithdrawAll();
}
