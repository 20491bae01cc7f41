// Input from the desktop into the window system, in screen coordinates, called by the
// backends on the user-interface thread. Each call queues the messages the input makes,
// in order, as the originals' input queue does.
#pragma once

#include "platform/base/WinTypes.h"

enum class MouseButton { Left, Right, Middle };

void DesktopMouseMove(POINT screen);
void DesktopMouseButton(POINT screen, MouseButton button, bool down);
// `notches` of the wheel, positive away from the user; each is WHEEL_DELTA.
void DesktopMouseWheel(POINT screen, int notches);
// A key went down or up; `virtualKey` is a VK_ code, letters and digits are their ASCII codes.
void DesktopKey(int virtualKey, bool down);
// Committed text (input method or typed characters that have no key): one WM_CHAR per
// character to the focus window. Text is UTF-8; characters are passed as code points.
void DesktopText(const char* utf8);
// The desktop's own drag took the button's release: the buttons are up, no message is made.
void DesktopButtonsReleased();
