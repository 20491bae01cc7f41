#include "platform/ui/system/Beep.h"

#include "platform/ui/system/Backend.h"

#include <atomic>

namespace {
std::atomic<int> g_beeps{0};
}

BOOL MessageBeep(UINT) {
    ++g_beeps;
    if (WindowBackend* b = GetWindowBackend())
        b->Beep();
    return TRUE;
}

BOOL Beep(DWORD, DWORD) {
    return MessageBeep(0);
}

int BeepCount() {
    return g_beeps.load();
}
