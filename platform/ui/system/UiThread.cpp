// Which thread is the user-interface thread: the one that installed the desktop.
#include "platform/ui/system/UiThread.h"

#include "platform/ui/system/WindowSystem.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

DWORD ThreadIdNow() {
    return DWORD(syscall(SYS_gettid));
}
DWORD g_uiThreadId = 0;

std::atomic<WrongThreadHandler> g_wrongThread{nullptr};

} // namespace

DWORD GetUiThreadId() {
    return g_uiThreadId;
}

namespace ui {

void SetUiThreadIdToCurrent() {
    g_uiThreadId = ThreadIdNow();
}

bool OnUiThreadOrNone() {
    auto& s = WindowSystem::Get();
    return s.uiThread == std::thread::id() || s.OnUiThread();
}

void ReportWrongThread(const char* function) {
    if (WrongThreadHandler h = g_wrongThread.load()) {
        h(function);
        return;
    }
    std::fprintf(stderr, "window system: %s called from a thread that is not the user-interface thread\n",
                 function);
    std::fflush(stderr);
    std::abort();
}

} // namespace ui

WrongThreadHandler SetWrongThreadHandler(WrongThreadHandler handler) {
    return g_wrongThread.exchange(handler);
}

bool UiThreadChecksEnabled() {
#if MQ_UI_THREAD_CHECKS
    return true;
#else
    return false;
#endif
}
