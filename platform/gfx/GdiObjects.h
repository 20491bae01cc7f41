// Pens, brushes, fonts and the object calls that every kind shares.
#pragma once

#include "platform/gfx/GdiDefs.h"

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
// The bitmap is copied: it may be deleted while the brush lives. A monochrome bitmap draws
// its black pixels in the text colour and its white pixels in the background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// The 50 % checkerboard brush that dragged outlines are drawn with (a stock object).
HBRUSH GetHalftoneBrush();

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* faceName);
HFONT CreateFontIndirect(const LOGFONT* font);
// pointSize in tenths of a point; the height follows the context's vertical resolution
// (the screen's when dc is null).
HFONT CreatePointFont(int pointSize, const char* faceName, HDC dc = nullptr);

HGDIOBJ GetStockObject(int index);
// Returns the object that was selected before (for a region: the region kind).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// An object still selected into a context is destroyed once it is no longer selected
// anywhere; stock objects are never destroyed.
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// Typed conveniences, so that callers need no casts for the common kinds.
inline HGDIOBJ ToGdiObj(HPEN h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ ToGdiObj(HBRUSH h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ ToGdiObj(HFONT h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ ToGdiObj(HBITMAP h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ ToGdiObj(HRGN h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ ToGdiObj(HPALETTE h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ ToGdiObj(HGDIOBJ h) {
    return h;
}
template <typename H> HGDIOBJ SelectObject(HDC dc, H object) {
    return SelectObject(dc, ToGdiObj(object));
}
template <typename H> BOOL DeleteObject(H object) {
    return DeleteObject(ToGdiObj(object));
}
template <typename H> int GetObject(H object, int size, void* out) {
    return GetObject(ToGdiObj(object), size, out);
}
template <typename H> DWORD GetObjectType(H object) {
    return GetObjectType(ToGdiObj(object));
}
