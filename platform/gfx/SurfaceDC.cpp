#include "platform/gfx/SurfaceDC.h"

#include "platform/gfx/DeviceContext.h"

using namespace gfx;

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const PixelRegion* clip) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t f = cairo_image_surface_get_format(surface);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24)
        return nullptr;
    auto* dc = new DeviceContext(DeviceContext::Type::Surface);
    std::optional<PixelRegion> systemClip;
    if (clip)
        systemClip = *clip;
    dc->setSurface(surface, origin, std::move(systemClip));
    return toHandle<HDC>(dc);
}

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clipRects, int clipCount) {
    if (clipCount > 0 && clipRects) {
        // A clip that leaves nothing stays nothing, never "the whole surface".
        const PixelRegion clip(clipRects, size_t(clipCount));
        return CreateSurfaceDC(surface, origin, &clip);
    }
    return CreateSurfaceDC(surface, origin, static_cast<const PixelRegion*>(nullptr));
}

PixelRegion TakeSurfaceDamage(HDC hdc) {
    DeviceContext* dc = findDc(hdc);
    return dc ? dc->takeDamage() : PixelRegion();
}

int TakeSurfaceDamageRgn(HDC hdc, HRGN into) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !findRegion(into))
        return ERROR;
    PixelRegion damage = dc->takeDamage();
    setRegionPixels(into, damage);
    return damage.kind();
}

cairo_surface_t* GetDCSurface(HDC hdc) {
    DeviceContext* dc = findDc(hdc);
    return dc ? dc->surface() : nullptr;
}

cairo_surface_t* GetBitmapSurface(HBITMAP bitmap) {
    Bitmap* bm = HandleTable::instance().get<Bitmap>(bitmap, ObjectKind::Bitmap);
    if (!bm)
        return nullptr;
    bm->pull();
    return bm->surface();
}

HBITMAP CreateBitmapOnSurface(cairo_surface_t* surface) {
    auto* bm = new Bitmap(surface);
    if (!bm->valid()) {
        delete bm;
        return nullptr;
    }
    return toHandle<HBITMAP>(bm);
}
