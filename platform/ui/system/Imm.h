// The input-method switch: a window's input context and whether the input method is open
// (composing text) or closed (keys give their characters directly). There is one context
// for the whole program, as the originals give every window of a thread the same default
// context. The input method starts open; the GTK desktop routes keys around its input
// method while it is closed.
#pragma once

#include "platform/base/WinTypes.h"

struct HIMC__;
using HIMC = HIMC__*;

HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
