// The picture helpers of the slide-show program: writing a JPEG file through the Exif
// library, turning a device bitmap back into a packed bitmap, converting and scaling packed
// bitmaps, palettes of packed bitmaps and the format probe.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/system/Window.h"

#include <string>

// Writes the picture as a JPEG file at `path` through the Exif library. The file is written
// under a new name beside it and renamed over `path` only when the library reports success,
// so a failed write leaves whatever was at `path` as it was. The bitmap stays the caller's.
BOOL ExifOutputFromDib(const std::string& path, HGLOBAL dib);

// A packed bitmap of the device bitmap (1, 4, 8 or 24 bits by its depth), or none.
HGLOBAL DibFromBitmap(HBITMAP bitmap, HPALETTE palette);
// A new 24-bit packed bitmap with the pixels of `dib`, or none; the source stays the caller's.
HGLOBAL ConvertDibTo24(HGLOBAL dib);
// A new packed bitmap of width x height with the picture stretched smoothly into it.
HGLOBAL ScaleDib(HGLOBAL dib, int width, int height);
// Sets the colour table of the DIB section selected into `dc` from the palette.
void SetDibSectionColours(HDC dc, HPALETTE palette);
// A palette of the bitmap's colour table, or none when it has no table.
HPALETTE CreateDibPalette(HGLOBAL dib);
// A DIB section of width x height at 24 bits per pixel, or none.
HBITMAP CreateDibSection24(HDC dc, int width, int height, void** bits);
// The format code the probe library gives for the file; 3 when it cannot be asked (with a
// message saying why).
WORD GetImageFormat(const std::string& path);
