// Waiting for work: what each wake mask counts as work, and the waits that sleep in the
// backend until it comes (serving sends from other threads while they wait).
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/MessageFilters.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

namespace ui {

bool WindowSystem::HasWork(DWORD mask) {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if ((mask & QS_SENDMESSAGE) && !sends.empty())
            return true;
        for (const QueuedMessage& q : queue) {
            if (!q.input && (mask & QS_POSTMESSAGE))
                return true;
            if (q.input) {
                UINT m = q.msg.message;
                if ((mask & QS_KEY) && m >= WM_KEYFIRST && m <= WM_KEYLAST)
                    return true;
                if ((mask & QS_MOUSEMOVE) && (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE))
                    return true;
                if ((mask & QS_MOUSEBUTTON) && IsMouseMessage(m) && m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE)
                    return true;
                if ((mask & QS_POSTMESSAGE) && !(m >= WM_KEYFIRST && m <= WM_KEYLAST) && !IsMouseMessage(m))
                    return true;
            }
        }
        if ((mask & QS_POSTMESSAGE) && quitPosted)
            return true;
    }
    if ((mask & QS_PAINT) && FindWindowToPaint(nullptr))
        return true;
    if ((mask & QS_TIMER) && NextTimerDue() <= Now())
        return true;
    return false;
}

void WindowSystem::WaitForWork(uint64_t deadline) {
    if (!backend)
        return;
    deadline = std::min(deadline, NextTimerDue());
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (!sends.empty())
            return;
    }
    backend->WaitUntil(deadline);
}

} // namespace ui

BOOL WaitMessage() {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    while (!s.HasWork(QS_ALLINPUT)) {
        s.WaitForWork(WindowBackend::kNoDeadline);
        s.ProcessSends();
    }
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, void* const* contexts, WaitReady ready, DWORD timeoutMs,
                                DWORD wakeMask) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    uint64_t start = s.Now();
    uint64_t deadline = timeoutMs == 0xFFFFFFFF ? WindowBackend::kNoDeadline : start + timeoutMs;
    for (;;) {
        for (DWORD i = 0; i < count; ++i)
            if (ready && ready(contexts[i]))
                return WAIT_OBJECT_0 + i;
        if (s.HasWork(wakeMask))
            return WAIT_OBJECT_0 + count;
        if (s.Now() >= deadline)
            return WAIT_TIMEOUT;
        // The predicates cannot wake us: look again every few milliseconds.
        uint64_t step = count ? std::min<uint64_t>(deadline, s.Now() + 5) : deadline;
        s.WaitForWork(step);
        s.ProcessSends();
    }
}

DWORD GetQueueStatus(UINT flags) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    DWORD have = 0;
    for (DWORD bit :
         {QS_KEY, QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_POSTMESSAGE, QS_TIMER, QS_PAINT, QS_SENDMESSAGE})
        if ((flags & bit) && s.HasWork(bit))
            have |= bit;
    return (have << 16) | have;
}
