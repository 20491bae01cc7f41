// Drawing packed bitmaps: making one from an icon, turning one into a device bitmap, and
// drawing one fitted into a box.
#pragma once

#include "browser/images/DibHolder.h"
#include "platform/gfx/Gdi.h"

// A 24-bit packed bitmap of the icon drawn over white at size {cx, cy}; none on failure.
HGLOBAL DibFromIcon(HDC dc, HICON icon, SIZE size);
// A device bitmap of the packed bitmap's size holding its pixels; none on failure.
HBITMAP CreateDdbFromDib(const CDibHolder& holder);
// Draws the holder's bitmap fitted (keeping its aspect, centred) into the destination box,
// smoothly; the context's stretch mode is left as it was.
void DrawDibScaled(const CDibHolder& holder, HDC dc, int destX, int destY, int destWidth, int destHeight,
                   int srcX, int srcY, int srcWidth, int srcHeight);
