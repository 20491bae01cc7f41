// PNG files of what was drawn, for tests and screenshots.
#pragma once

#include "platform/gfx/GdiDefs.h"

typedef struct _cairo_surface cairo_surface_t;

BOOL WriteBitmapPng(HBITMAP bitmap, const char* path);
// The whole surface the context draws on.
BOOL WriteDCPng(HDC dc, const char* path);
BOOL WriteSurfacePng(cairo_surface_t* surface, const char* path);
