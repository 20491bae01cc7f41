// Contexts on surfaces that someone else owns: the window system's backing surfaces.
//
// The window system keeps one CAIRO_FORMAT_ARGB32 (or RGB24) image surface per top-level
// window. To paint a window (or to hand out GetDC), it creates a context on that surface
// with the window's client origin as `origin` (logical (0,0) of the window lies there) and
// the area the window may paint as `clipRects` (surface coordinates: the update region less
// the child windows, for instance). Drawing never leaves the clip or the surface. The system
// code may narrow the clip further with SelectClipRgn and friends; SelectClipRgn(dc, null)
// goes back to the window system's clip, never beyond it. DeleteDC releases the context and
// never the surface; the context holds a reference to the surface while it lives.
//
// Such a context records what its drawing calls changed: every call adds the clipped area it
// touched to the context's damage (surface coordinates). The window system takes it before
// it deletes the context and shows only that; a context on which nothing was drawn has no
// damage.
#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/PixelRegion.h"

typedef struct _cairo_surface cairo_surface_t;

// clipCount 0: the whole surface. Null when surface is not an image surface.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clipRects, int clipCount);
// The same with the clip as a region (null: the whole surface; an empty region: nothing).
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const gfx::PixelRegion* clip);
// What drawing changed through dc since it was made or since the last take, in surface
// coordinates, and forgets it. Empty for a context that is not on a window system's surface.
gfx::PixelRegion TakeSurfaceDamage(HDC dc);
// The same into a region handle; the region's kind (NULLREGION when nothing was drawn), or
// ERROR for a bad handle.
int TakeSurfaceDamageRgn(HDC dc, HRGN into);
// The surface a context draws on (for a memory context: its selected bitmap's surface).
cairo_surface_t* GetDCSurface(HDC dc);
// The image surface behind a bitmap. For a DIB section the surface is brought up to date
// with the section's pixels first. The bitmap keeps ownership.
cairo_surface_t* GetBitmapSurface(HBITMAP bitmap);
// A colour bitmap drawing into an image surface that the caller keeps (the bitmap holds a
// reference while it lives).
HBITMAP CreateBitmapOnSurface(cairo_surface_t* surface);
// Screen size and depth reported by the "DISPLAY" context and by window contexts.
void SetScreenMetrics(int width, int height);
