// Logical palettes. Every surface of the layer is true colour, so a palette only gives the
// colour tables of packed bitmaps read through a context that has it selected.
#pragma once

#include "platform/gfx/GdiDefs.h"

HPALETTE CreatePalette(const LOGPALETTE* palette);
// Returns the palette selected before (the stock default palette at first).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Nothing to map on a true-colour surface: 0 entries changed.
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out);
// The colour table of the DIB section selected into dc (depths of 8 bits or less).
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* out);
