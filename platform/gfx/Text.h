// Text through the layer's fonts. Strings are UTF-8; counts are in bytes (-1: up to the
// terminating zero).
#pragma once

#include "platform/gfx/GdiDefs.h"

BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
// Returns the height of the text in logical units; with DT_CALCRECT nothing is drawn and
// rect receives the text's box.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* out);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* out);
int GetTextFace(HDC dc, int size, char* out);
