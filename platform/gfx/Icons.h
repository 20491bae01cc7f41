// Icons: images with an alpha channel. DI_NORMAL composites the icon over what is there.
#pragma once

#include "platform/gfx/GdiDefs.h"

#include <cstdint>

// pixels: width x height values 0xAARRGGBB (not premultiplied), top row first.
HICON CreateIconFromArgb(int width, int height, const uint32_t* pixels);
// The colour bitmap's pixels where the mask is black, transparent where it is white (a
// missing colour bitmap means a monochrome icon: the mask's lower half is the image).
HICON CreateIconIndirect(const ICONINFO* info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
// Makes a new 32-bit colour bitmap and a monochrome mask; the caller deletes both.
BOOL GetIconInfo(HICON icon, ICONINFO* out);
SIZE GetIconSize(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// width or height 0: the icon's own size. step and flickerFreeBrush are accepted and ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);
