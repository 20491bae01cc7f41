// Which thread is the user-interface thread: the one that installed the desktop.
#include "platform/ui/system/WindowSystem.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

DWORD ThreadIdNow() {
    return DWORD(syscall(SYS_gettid));
}
DWORD g_uiThreadId = 0;

} // namespace

DWORD GetUiThreadId() {
    return g_uiThreadId;
}

namespace ui {
void SetUiThreadIdToCurrent() {
    g_uiThreadId = ThreadIdNow();
}
} // namespace ui
