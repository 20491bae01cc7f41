// The contexts the window system hands out on its backing surfaces (Painting.cpp), for the
// code that works on a window's pixels through them (Scrolling.cpp).
#pragma once

#include "platform/ui/system/WindowSystem.h"

namespace ui {

struct WindowDCInfo {
    HWND topLevel = nullptr;
    POINT origin{};        // where the context's (0,0) lies on the surface
    gfx::PixelRegion clip; // what the window system lets it touch, in surface coordinates
    RECT damage{};         // surface coordinates
};

// Null when `dc` is not an open context on a window.
const WindowDCInfo* FindWindowDC(HDC dc);
// Tells the backend which pixels of a top-level surface changed (surface coordinates).
void ReportSurfaceDamage(HWND topLevel, const gfx::PixelRegion& area);

} // namespace ui
