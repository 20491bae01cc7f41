// Keyboard accelerators: a key press that matches an entry of an accelerator table (from
// the resource bundles) becomes a WM_COMMAND to the given window.
#pragma once

#include "platform/ui/system/Window.h"

// TRUE (and the command sent) when `msg` is a key press that `table` maps to a command.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
