// Timers per window and id (or per thread, with an id of their own) on the backend's
// clock; retrieval reports a due one as WM_TIMER and moves it to its next period.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

namespace ui {

uint64_t WindowSystem::Now() const {
    return backend ? backend->NowMs() : 0;
}

uint64_t WindowSystem::NextTimerDue() const {
    uint64_t due = WindowBackend::kNoDeadline;
    for (const TimerRecord& t : timers)
        due = std::min(due, t.due);
    return due;
}

} // namespace ui

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (hwnd && !s.Find(hwnd))
        return 0;
    // The originals raise very short periods to 10 ms.
    UINT interval = std::max<UINT>(elapseMs, 10);
    if (!hwnd)
        id = s.nextTimerId++;
    for (TimerRecord& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = s.Now() + interval;
            t.proc = proc;
            return hwnd ? (id ? id : 1) : id;
        }
    s.timers.push_back(TimerRecord{hwnd, id, interval, s.Now() + interval, proc});
    if (s.backend)
        s.backend->Wake();
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    MQ_UI_THREAD_ONLY();
    auto& t = Sys().timers;
    auto it =
        std::find_if(t.begin(), t.end(), [&](const TimerRecord& r) { return r.hwnd == hwnd && r.id == id; });
    if (it == t.end())
        return FALSE;
    t.erase(it);
    return TRUE;
}

uint64_t WindowClockMs() {
    return Sys().Now();
}
