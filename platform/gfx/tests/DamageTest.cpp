// A context on a window system's surface records what its drawing calls changed.
#include "GfxTestUtil.h"

#include "platform/gfx/PixelRegion.h"
#include "platform/gfx/SurfaceDC.h"

#include <cairo.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using gfx::PixelRegion;

constexpr int kW = 120, kH = 90;

std::vector<uint32_t> Pixels(cairo_surface_t* s) {
    cairo_surface_flush(s);
    std::vector<uint32_t> out(size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
        std::memcpy(&out[size_t(y * kW)],
                    cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s), kW * 4);
    return out;
}

struct Surface {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    ~Surface() { cairo_surface_destroy(s); }
};

TEST(SurfaceDamage, EachCallAddsWhatItTouchedInsideTheClip) {
    // The window's client area starts at (10, 8); it may paint in two rectangles.
    const RECT clip[2] = {{10, 8, 110, 50}, {10, 50, 60, 85}};
    const PixelRegion clipRegion(clip, 2);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bits = CreateCompatibleBitmap(memory, 30, 30);
    HGDIOBJ oldBits = SelectObject(memory, bits);
    RECT all{0, 0, 30, 30};
    FillRect(memory, &all, red);
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        RECT limit; // surface coordinates the damage must stay inside
        bool some;  // whether anything at all is expected
    } cases[] = {
        {"nothing drawn", [](HDC) {}, RECT{}, false},
        {"fill",
         [&](HDC dc) {
             RECT r{5, 5, 25, 15};
             FillRect(dc, &r, red);
         },
         RECT{15, 13, 35, 23}, true},
        {"fill outside the clip",
         [&](HDC dc) {
             RECT r{60, 50, 90, 70};
             FillRect(dc, &r, red);
         },
         RECT{}, false},
        {"fill across both clip rectangles",
         [&](HDC dc) {
             RECT r{-20, 30, 200, 60};
             FillRect(dc, &r, red);
         },
         RECT{10, 38, 110, 68}, true},
        {"pattern blit",
         [&](HDC dc) {
             SelectObject(dc, red);
             PatBlt(dc, 0, 0, 8, 8, PATINVERT);
         },
         RECT{10, 8, 18, 16}, true},
        {"wide line",
         [&](HDC dc) {
             SelectObject(dc, pen);
             MoveToEx(dc, 20, 20, nullptr);
             LineTo(dc, 60, 30);
         },
         RECT{26, 24, 75, 43}, true},
        {"pixel", [](HDC dc) { SetPixel(dc, 3, 4, RGB(1, 2, 3)); }, RECT{13, 12, 14, 13}, true},
        {"text",
         [](HDC dc) {
             SetBkMode(dc, TRANSPARENT);
             TextOut(dc, 30, 10, "Abc", 3);
         },
         RECT{36, 14, 90, 50}, true},
        {"clipped text box",
         [](HDC dc) {
             RECT r{0, 0, 40, 12};
             DrawText(dc, "a long file name that does not fit", -1, &r, DT_SINGLELINE);
         },
         RECT{10, 8, 50, 20}, true},
        {"blit", [&](HDC dc) { BitBlt(dc, 50, 20, 30, 30, memory, 0, 0, SRCCOPY); }, RECT{60, 28, 90, 58},
         true},
        {"stretch", [&](HDC dc) { StretchBlt(dc, 0, 60, 100, 20, memory, 0, 0, 30, 30, SRCCOPY); },
         RECT{10, 68, 60, 85}, true},
        {"rectangle", [&](HDC dc) { Rectangle(dc, 2, 2, 9, 9); }, RECT{12, 10, 19, 17}, true},
        {"with a viewport offset",
         [&](HDC dc) {
             SetViewportOrgEx(dc, 40, 0, nullptr);
             RECT r{0, 0, 4, 4};
             FillRect(dc, &r, red);
         },
         RECT{50, 8, 54, 12}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface;
        HDC dc = CreateSurfaceDC(surface.s, POINT{10, 8}, clip, 2);
        const std::vector<uint32_t> before = Pixels(surface.s);
        c.draw(dc);
        const std::vector<uint32_t> after = Pixels(surface.s);
        const PixelRegion damage = TakeSurfaceDamage(dc);
        EXPECT_EQ(!damage.empty(), c.some);
        PixelRegion outsideClip = damage;
        outsideClip.subtract(clipRegion);
        EXPECT_TRUE(outsideClip.empty()) << "damage outside the clip";
        PixelRegion outsideLimit = damage;
        outsideLimit.subtract(c.limit);
        EXPECT_TRUE(outsideLimit.empty()) << "damage beyond what the call could touch";
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (before[size_t(y * kW + x)] != after[size_t(y * kW + x)])
                    ASSERT_TRUE(damage.contains(x, y))
                        << "changed pixel " << x << "," << y << " not reported";
        EXPECT_TRUE(TakeSurfaceDamage(dc).empty()) << "taking the damage forgets it";
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteDC(dc);
    }
    SelectObject(memory, oldBits);
    DeleteObject(bits);
    DeleteDC(memory);
    DeleteObject(red);
    DeleteObject(pen);
}

TEST(SurfaceDamage, AccumulatesUntilTakenAndOnlyOnWindowSurfaces) {
    Surface surface;
    HDC dc = CreateSurfaceDC(surface.s, POINT{0, 0}, nullptr, 0);
    HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
    FillRect(dc, &a, black);
    FillRect(dc, &b, black);
    HRGN into = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(TakeSurfaceDamageRgn(dc, into), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(into, 5, 5));
    EXPECT_TRUE(PtInRegion(into, 55, 55));
    EXPECT_FALSE(PtInRegion(into, 30, 30)) << "two calls, two areas, not their bounding box";
    EXPECT_EQ(TakeSurfaceDamageRgn(dc, into), NULLREGION);
    EXPECT_EQ(TakeSurfaceDamageRgn(dc, nullptr), ERROR);
    // Reading pixels and changing state draws nothing.
    GetPixel(dc, 3, 3);
    SetTextColor(dc, RGB(1, 2, 3));
    SelectClipRgn(dc, into);
    EXPECT_TRUE(TakeSurfaceDamage(dc).empty());
    DeleteDC(dc);
    EXPECT_TRUE(TakeSurfaceDamage(dc).empty()) << "a deleted context has none";

    Canvas cv(20, 20);
    cv.Fill(RGB(1, 1, 1));
    EXPECT_TRUE(TakeSurfaceDamage(cv.dc).empty()) << "memory contexts keep no damage";
    DeleteObject(into);
}

// A band dragged over the window is drawn as an inverted outline on each move: only its
// edges are damaged, never the area inside it.
TEST(SurfaceDamage, OutlinesDamageOnlyTheirEdges) {
    Surface surface;
    HDC dc = CreateSurfaceDC(surface.s, POINT{0, 0}, nullptr, 0);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetROP2(dc, R2_NOT);
    Rectangle(dc, 10, 10, 100, 80);
    const PixelRegion band = TakeSurfaceDamage(dc);
    EXPECT_TRUE(band.contains(10, 10));
    EXPECT_TRUE(band.contains(99, 79));
    EXPECT_TRUE(band.contains(50, 10));
    EXPECT_FALSE(band.contains(50, 40)) << "the inside of the band";
    EXPECT_LE(band.rectCount(), 4);
    RECT focus{20, 20, 60, 50};
    DrawFocusRect(dc, &focus);
    const PixelRegion ring = TakeSurfaceDamage(dc);
    EXPECT_TRUE(ring.contains(20, 20));
    EXPECT_TRUE(ring.contains(59, 49));
    EXPECT_FALSE(ring.contains(40, 35));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteDC(dc);
}

} // namespace
