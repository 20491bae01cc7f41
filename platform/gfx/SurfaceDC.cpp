#include "platform/gfx/SurfaceDC.h"

#include "platform/gfx/DeviceContext.h"

using namespace gfx;

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clipRects, int clipCount) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t f = cairo_image_surface_get_format(surface);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24)
        return nullptr;
    RectList clip;
    if (clipCount > 0 && clipRects) {
        for (int i = 0; i < clipCount; ++i)
            if (!rectEmpty(clipRects[i]))
                clip = unite(clip, RectList{clipRects[i]});
        // A clip that leaves nothing must not turn into "the whole surface".
        if (clip.empty())
            clip.push_back(RECT{0, 0, 0, 0});
    }
    auto* dc = new DeviceContext(DeviceContext::Type::Surface);
    dc->setSurface(surface, origin, std::move(clip));
    return toHandle<HDC>(dc);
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
