// The beep: MessageBeep and Beep sound the desktop's bell (the backend's), and every beep
// is counted so that tests can see it.
#pragma once

#include "platform/base/WinTypes.h"

BOOL MessageBeep(UINT type);
// Frequency and duration are the desktop's own; only the bell sounds.
BOOL Beep(DWORD frequency, DWORD durationMs);
int BeepCount();
