#include "platform/gfx/PngOutput.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/SurfaceDC.h"

BOOL WriteSurfacePng(cairo_surface_t* surface, const char* path) {
    if (!surface || !path)
        return FALSE;
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

BOOL WriteBitmapPng(HBITMAP bitmap, const char* path) {
    return WriteSurfacePng(GetBitmapSurface(bitmap), path);
}

BOOL WriteDCPng(HDC hdc, const char* path) {
    gfx::DeviceContext* dc = gfx::findDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->type() == gfx::DeviceContext::Type::Memory && dc->attrs().bitmap)
        dc->attrs().bitmap->pull();
    return WriteSurfacePng(dc->surface(), path);
}
