// Rectangle arithmetic of the window system (right and bottom edges exclusive). Sets of
// pixels (update, visible and window regions) are gfx::PixelRegion.
#pragma once

#include "platform/base/WinTypes.h"

bool RectEmpty(const RECT& r);
RECT RectIntersection(const RECT& a, const RECT& b);
RECT RectOffset(const RECT& r, int dx, int dy);
bool RectContains(const RECT& r, POINT p);
