#include "GfxTestUtil.h"

#include "platform/gfx/SurfaceDC.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

TEST(Clipping, FillsStayInsideTheClip) {
    enum Setup { kExclude, kIntersect, kRegionOr, kRegionDiff, kSelectNone };
    struct Case {
        const char* name;
        Setup setup;
        int x, y;
        bool painted;
    } cases[] = {
        {"exclude inside", kExclude, 10, 10, false},  {"exclude outside", kExclude, 2, 2, true},
        {"exclude edge", kExclude, 14, 14, false},    {"exclude past edge", kExclude, 15, 15, true},
        {"intersect inside", kIntersect, 5, 5, true}, {"intersect outside", kIntersect, 10, 10, false},
        {"or first", kRegionOr, 1, 1, true},          {"or second", kRegionOr, 17, 17, true},
        {"or neither", kRegionOr, 10, 1, false},      {"diff hole", kRegionDiff, 10, 10, false},
        {"diff ring", kRegionDiff, 2, 10, true},      {"no clip", kSelectNone, 19, 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas cv(20, 20);
        switch (c.setup) {
        case kExclude:
            ExcludeClipRect(cv.dc, 5, 5, 15, 15);
            break;
        case kIntersect:
            IntersectClipRect(cv.dc, 0, 0, 8, 8);
            break;
        case kRegionOr: {
            HRGN a = CreateRectRgn(0, 0, 5, 5), b = CreateRectRgn(15, 15, 20, 20);
            EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
            SelectClipRgn(cv.dc, a);
            DeleteObject(a);
            DeleteObject(b);
            break;
        }
        case kRegionDiff: {
            HRGN a = CreateRectRgn(0, 0, 20, 20), b = CreateRectRgn(5, 5, 15, 15);
            EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), COMPLEXREGION);
            SelectClipRgn(cv.dc, a);
            DeleteObject(a);
            DeleteObject(b);
            break;
        }
        case kSelectNone:
            IntersectClipRect(cv.dc, 0, 0, 1, 1);
            SelectClipRgn(cv.dc, nullptr);
            break;
        }
        cv.Fill(RGB(0, 0, 0));
        EXPECT_EQ(cv.At(c.x, c.y) != CLR_INVALID && cv.At(c.x, c.y) == RGB(0, 0, 0), c.painted);
    }
}

TEST(Clipping, RegionsCombineAndAnswer) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 0, 15, 10), r = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int kind;
        RECT box;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 0, 10, 10}},  {RGN_OR, SIMPLEREGION, {0, 0, 15, 10}},
        {RGN_DIFF, SIMPLEREGION, {0, 0, 5, 10}},  {RGN_XOR, COMPLEXREGION, {0, 0, 15, 10}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.kind);
        RECT box;
        GetRgnBox(r, &box);
        EXPECT_TRUE(EqualRect(&box, &c.box));
    }
    CombineRgn(r, a, b, RGN_XOR);
    EXPECT_TRUE(PtInRegion(r, 2, 2));
    EXPECT_FALSE(PtInRegion(r, 7, 2));
    EXPECT_TRUE(PtInRegion(r, 14, 9));
    EXPECT_FALSE(PtInRegion(r, 15, 9));
    HRGN empty = CreateRectRgn(3, 3, 3, 9);
    EXPECT_EQ(CombineRgn(r, a, empty, RGN_AND), NULLREGION);
    for (HRGN h : {a, b, r, empty})
        DeleteObject(h);
}

TEST(Clipping, ClipBoxIsLogical) {
    Canvas cv(50, 40);
    RECT box;
    EXPECT_EQ(GetClipBox(cv.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 50);
    SetViewportOrgEx(cv.dc, 10, 5, nullptr);
    IntersectClipRect(cv.dc, 0, 0, 20, 20);
    GetClipBox(cv.dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 20);
    ExcludeClipRect(cv.dc, 0, 0, 20, 20);
    EXPECT_EQ(GetClipBox(cv.dc, &box), NULLREGION);
}

TEST(SurfaceDC, DrawsAtTheOriginInsideTheWindowSystemsClip) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    const RECT clip[2] = {{10, 5, 20, 15}, {20, 5, 30, 10}};
    HDC dc = CreateSurfaceDC(s, POINT{10, 5}, clip, 2);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDCSurface(dc), s);
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    cairo_surface_flush(s);
    auto px = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                           y * cairo_image_surface_get_stride(s))[x];
    };
    EXPECT_EQ(px(10, 5), 0xFFFF0000u) << "logical (0,0) is at the origin";
    EXPECT_EQ(px(19, 14), 0xFF000000u);
    EXPECT_EQ(px(25, 7), 0xFF000000u);
    EXPECT_EQ(px(25, 12), 0u) << "outside the window system's clip";
    EXPECT_EQ(px(9, 5), 0u);
    // The context's own clip narrows the window system's, never widens it.
    IntersectClipRect(dc, -10, -10, 100, 3);
    SelectClipRgn(dc, nullptr);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(cairo_surface_get_reference_count(s), 1u) << "the surface stays with its owner";
    // A clip that leaves nothing draws nothing.
    const RECT none{5, 5, 5, 5};
    dc = CreateSurfaceDC(s, POINT{0, 0}, &none, 1);
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    cairo_surface_flush(s);
    EXPECT_EQ(px(0, 0), 0u);
    DeleteDC(dc);
    cairo_surface_destroy(s);
}

TEST(SurfaceDC, BitmapOnASurfaceDrawsIntoIt) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    HBITMAP bm = CreateBitmapOnSurface(s);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(GetBitmapSurface(bm), s);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    SetPixel(dc, 3, 4, RGB(0, 255, 0));
    cairo_surface_flush(s);
    const uint32_t p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                   4 * cairo_image_surface_get_stride(s))[3];
    EXPECT_EQ(p & 0xFFFFFF, 0x00FF00u);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    EXPECT_EQ(cairo_surface_get_reference_count(s), 1u);
    cairo_surface_destroy(s);
}

} // namespace
