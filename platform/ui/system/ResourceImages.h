// Pictures of a resource bundle as drawing-layer objects.
#pragma once

#include "platform/base/WinTypes.h"

// Bitmap `id` of `module` as a bitmap of the screen's kind; null when the bundle has no
// such bitmap or its picture is damaged. The caller deletes it with DeleteObject.
HBITMAP LoadBitmap(HINSTANCE module, UINT id);
