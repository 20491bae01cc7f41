#include "platform/ui/system/Imm.h"

#include "platform/ui/system/Backend.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/system/UiThread.h"

#include <atomic>

namespace {
std::atomic<bool> g_open{true};
// The one context's handle: any non-null value that no other handle uses.
HIMC TheContext() {
    static char context;
    return reinterpret_cast<HIMC>(&context);
}
} // namespace

HIMC ImmGetContext(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    return IsWindow(hwnd) ? TheContext() : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC context) {
    return context == TheContext() ? TRUE : FALSE;
}

BOOL ImmGetOpenStatus(HIMC context) {
    return context == TheContext() && g_open.load() ? TRUE : FALSE;
}

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
    MQ_UI_THREAD_ONLY();
    if (context != TheContext())
        return FALSE;
    const bool was = g_open.exchange(open != FALSE);
    if (was != (open != FALSE))
        if (WindowBackend* b = GetWindowBackend())
            b->InputMethodOpenChanged(open != FALSE);
    return TRUE;
}
