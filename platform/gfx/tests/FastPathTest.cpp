// The row-copy and row-fill paths give exactly the pixels of the general per-pixel path.
#include "GfxTestUtil.h"

#include "platform/gfx/DibLayout.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/SurfaceDC.h"

#include <cairo.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kW = 64, kH = 48;

// Every pixel different, alpha bytes included, so that a shifted or skipped pixel shows.
void Noise(cairo_surface_t* s, uint32_t seed) {
    cairo_surface_flush(s);
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed;
        }
    }
    cairo_surface_mark_dirty(s);
}

std::vector<uint32_t> Pixels(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint32_t> out(size_t(w * h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y * w)],
                    cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s), size_t(w) * 4);
    return out;
}

// Two memory contexts with bitmaps of their own and a window-like ARGB32 surface with a
// context whose origin and clip are the window system's.
struct Scene {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bitsA = CreateCompatibleBitmap(a, kW, kH), bitsB = CreateCompatibleBitmap(b, 40, 30);
    HGDIOBJ oldA = SelectObject(a, bitsA), oldB = SelectObject(b, bitsB);
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    HDC w;
    Scene() {
        const RECT clip[3] = {{4, 3, 60, 20}, {4, 20, 30, 44}, {36, 20, 60, 44}};
        w = CreateSurfaceDC(window, POINT{4, 3}, clip, 3);
        Noise(GetBitmapSurface(bitsA), 1);
        Noise(GetBitmapSurface(bitsB), 2);
        Noise(window, 3);
    }
    ~Scene() {
        SelectObject(a, oldA);
        SelectObject(b, oldB);
        for (HDC dc : {a, b, w}) {
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            SelectClipRgn(dc, nullptr);
        }
        DeleteObject(bitsA);
        DeleteObject(bitsB);
        DeleteDC(a);
        DeleteDC(b);
        DeleteDC(w);
        cairo_surface_destroy(window);
    }
    std::vector<uint32_t> All() {
        std::vector<uint32_t> out = Pixels(GetBitmapSurface(bitsA));
        for (cairo_surface_t* s : {GetBitmapSurface(bitsB), window}) {
            const std::vector<uint32_t> more = Pixels(s);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
};

template <typename Rects> void ClipToAll(HDC dc, const Rects& rects) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& rc : rects) {
        HRGN part = CreateRectRgnIndirect(&rc);
        CombineRgn(r, r, part, RGN_OR);
        DeleteObject(part);
    }
    SelectClipRgn(dc, r);
    DeleteObject(r);
}
void ClipTo(HDC dc, std::initializer_list<RECT> rects) {
    ClipToAll(dc, rects);
}

// A 24- or 32-bit packed picture of 20 x 14 with a pattern in every byte.
struct Packed {
    BITMAPINFO info{};
    std::vector<uint8_t> bits;
    Packed(int depth, bool topDown) {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 20;
        info.bmiHeader.biHeight = topDown ? -14 : 14;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(depth);
        const size_t stride = ((20 * size_t(depth) + 31) / 32) * 4;
        bits.resize(stride * 14);
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = uint8_t(i * 37 + 11);
    }
};

TEST(FastPaths, GiveThePixelsOfTheGeneralPath) {
    HBRUSH solid = CreateSolidBrush(RGB(10, 200, 30));
    Packed p24(24, false), p32(32, false), p24top(24, true), p32top(32, true);
    struct Case {
        const char* name;
        std::function<void(Scene&)> draw;
    } cases[] = {
        {"copy between bitmaps", [](Scene& s) { BitBlt(s.a, 5, 6, 30, 20, s.b, 3, 2, SRCCOPY); }},
        {"copy down within one bitmap", [](Scene& s) { BitBlt(s.a, 2, 10, 50, 30, s.a, 2, 4, SRCCOPY); }},
        {"copy up within one bitmap", [](Scene& s) { BitBlt(s.a, 2, 1, 50, 30, s.a, 2, 9, SRCCOPY); }},
        {"copy right within one bitmap", [](Scene& s) { BitBlt(s.a, 9, 3, 40, 30, s.a, 2, 3, SRCCOPY); }},
        {"copy left within one bitmap", [](Scene& s) { BitBlt(s.a, 1, 3, 40, 30, s.a, 8, 3, SRCCOPY); }},
        {"copy diagonally within one bitmap",
         [](Scene& s) { BitBlt(s.a, 7, 5, 40, 30, s.a, 3, 1, SRCCOPY); }},
        {"copy within one bitmap through a clip with holes",
         [](Scene& s) {
             ClipTo(s.a, {{0, 0, 20, 20}, {30, 0, 64, 10}, {10, 25, 50, 40}});
             BitBlt(s.a, 6, 3, 50, 40, s.a, 0, 0, SRCCOPY);
         }},
        {"copy right through a clip of several rectangles in a row",
         [](Scene& s) {
             ClipTo(s.a, {{0, 0, 10, 48}, {12, 0, 20, 48}, {25, 0, 64, 48}});
             BitBlt(s.a, 3, 0, 60, 48, s.a, 0, 0, SRCCOPY);
         }},
        {"copy left through a clip of several rectangles in a row",
         [](Scene& s) {
             ClipTo(s.a, {{0, 0, 10, 48}, {12, 0, 20, 48}, {25, 0, 64, 48}});
             BitBlt(s.a, 0, 0, 60, 48, s.a, 3, 0, SRCCOPY);
         }},
        {"source partly outside", [](Scene& s) { BitBlt(s.a, 0, 0, 64, 48, s.b, -10, -5, SRCCOPY); }},
        {"destination partly outside", [](Scene& s) { BitBlt(s.a, -7, 30, 40, 40, s.b, 0, 0, SRCCOPY); }},
        {"entirely outside", [](Scene& s) { BitBlt(s.a, 100, 0, 10, 10, s.b, 0, 0, SRCCOPY); }},
        {"to the window surface", [](Scene& s) { BitBlt(s.w, -4, -3, 64, 48, s.a, 0, 0, SRCCOPY); }},
        {"within the window surface", [](Scene& s) { BitBlt(s.w, 3, 5, 50, 30, s.w, 0, 0, SRCCOPY); }},
        {"from the window surface", [](Scene& s) { BitBlt(s.b, 0, 0, 40, 30, s.w, 10, 4, SRCCOPY); }},
        {"viewport and window origins",
         [](Scene& s) {
             SetViewportOrgEx(s.a, 5, -2, nullptr);
             SetWindowOrgEx(s.b, -3, 4, nullptr);
             BitBlt(s.a, 0, 0, 40, 30, s.b, 0, 0, SRCCOPY);
         }},
        {"one-to-one scaled mapping",
         [](Scene& s) {
             SetMapMode(s.a, MM_ANISOTROPIC);
             SetWindowExtEx(s.a, 10, 10, nullptr);
             SetViewportExtEx(s.a, 10, 10, nullptr);
             SetWindowOrgEx(s.a, 4, 4, nullptr);
             BitBlt(s.a, 4, 4, 30, 20, s.a, 10, 10, SRCCOPY);
         }},
        {"mirrored stretch", [](Scene& s) { StretchBlt(s.a, 40, 0, -30, 20, s.b, 0, 0, 30, 20, SRCCOPY); }},
        {"doubling mapping",
         [](Scene& s) {
             SetMapMode(s.a, MM_ANISOTROPIC);
             SetWindowExtEx(s.a, 1, 1, nullptr);
             SetViewportExtEx(s.a, 2, 2, nullptr);
             BitBlt(s.a, 0, 0, 20, 15, s.b, 0, 0, SRCCOPY);
         }},
        {"same-size stretch", [](Scene& s) { StretchBlt(s.a, 4, 4, 30, 20, s.b, 5, 5, 30, 20, SRCCOPY); }},
        {"same-size stretch within one bitmap",
         [](Scene& s) { StretchBlt(s.a, 4, 4, 30, 20, s.a, 8, 2, 30, 20, SRCCOPY); }},
        {"solid fill",
         [&](Scene& s) {
             RECT r{-5, 3, 40, 60};
             FillRect(s.a, &r, solid);
         }},
        {"solid fill through a clip",
         [&](Scene& s) {
             ClipTo(s.w, {{0, 0, 10, 10}, {20, 5, 40, 30}});
             RECT r{0, 0, 64, 48};
             FillRect(s.w, &r, solid);
         }},
        {"pattern copy with a solid brush",
         [&](Scene& s) {
             SelectObject(s.a, solid);
             PatBlt(s.a, 3, 3, 50, 50, PATCOPY);
         }},
        {"blackness and whiteness",
         [](Scene& s) {
             PatBlt(s.a, 0, 0, 20, 20, BLACKNESS);
             PatBlt(s.w, 10, 10, 20, 20, WHITENESS);
         }},
        {"rectangle interior",
         [&](Scene& s) {
             SelectObject(s.a, solid);
             Rectangle(s.a, 2, 2, 30, 30);
         }},
        {"24-bit bottom-up picture at its size",
         [&](Scene& s) {
             StretchDIBits(s.a, 3, 4, 20, 14, 0, 0, 20, 14, p24.bits.data(), &p24.info, DIB_RGB_COLORS,
                           SRCCOPY);
         }},
        {"32-bit bottom-up picture part",
         [&](Scene& s) {
             StretchDIBits(s.w, 3, 4, 12, 9, 4, 2, 12, 9, p32.bits.data(), &p32.info, DIB_RGB_COLORS,
                           SRCCOPY);
         }},
        {"top-down pictures partly outside",
         [&](Scene& s) {
             StretchDIBits(s.a, -5, 40, 20, 14, 0, 0, 20, 14, p24top.bits.data(), &p24top.info,
                           DIB_RGB_COLORS, SRCCOPY);
             StretchDIBits(s.w, 50, -6, 20, 14, 0, 0, 20, 14, p32top.bits.data(), &p32top.info,
                           DIB_RGB_COLORS, SRCCOPY);
         }},
        {"picture source rectangle beyond the picture",
         [&](Scene& s) {
             StretchDIBits(s.a, 0, 0, 30, 20, -4, -3, 30, 20, p24.bits.data(), &p24.info, DIB_RGB_COLORS,
                           SRCCOPY);
         }},
        {"picture with a viewport offset and a clip",
         [&](Scene& s) {
             SetViewportOrgEx(s.a, 7, 9, nullptr);
             ClipTo(s.a, {{0, 0, 15, 30}, {18, 12, 40, 30}});
             StretchDIBits(s.a, 0, 0, 20, 14, 0, 0, 20, 14, p32.bits.data(), &p32.info, DIB_RGB_COLORS,
                           SRCCOPY);
         }},
        {"scan lines to the device",
         [&](Scene& s) {
             SetDIBitsToDevice(s.a, 2, 3, 20, 14, 0, 0, 0, 14, p24.bits.data(), &p24.info, DIB_RGB_COLORS);
             SetDIBitsToDevice(s.w, 30, 10, 20, 10, 0, 2, 0, 14, p32top.bits.data(), &p32top.info,
                               DIB_RGB_COLORS);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> fast, general;
        for (bool on : {true, false}) {
            gfx::setFastPathsEnabled(on);
            Scene scene;
            const std::vector<uint32_t> before = scene.All();
            c.draw(scene);
            (on ? fast : general) = scene.All();
            if (std::string(c.name) != "entirely outside")
                EXPECT_NE(before, on ? fast : general) << "the case draws something";
        }
        gfx::setFastPathsEnabled(true);
        ASSERT_EQ(fast.size(), general.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < fast.size(); ++i)
            if (fast[i] != general[i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << "first at pixel index " << first;
    }
    DeleteObject(solid);
}

// A big picture is scaled in bands of rows on several threads; every pixel comes out as the
// one pass of the general path makes it, shrunk strongly (area averaging) or a little
// (bilinear), through a clip and mirrored.
TEST(FastPaths, BigPicturesScaleInBandsAsInOnePass) {
    constexpr int kPw = 1600, kPh = 1000;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kPw;
    info.bmiHeader.biHeight = kPh;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const size_t stride = ((size_t(kPw) * 24 + 31) / 32) * 4;
    std::vector<uint8_t> bits(stride * kPh);
    uint32_t seed = 5;
    for (uint8_t& b : bits) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    struct Case {
        const char* name;
        RECT to;
        std::vector<RECT> clip;
    } cases[] = {
        {"strong shrink", {13, 7, 513, 320}, {}},
        {"slight shrink through a clip", {-20, 5, 1080, 705}, {{0, 0, 300, 200}, {350, 0, 900, 700}}},
        {"mirrored strong shrink", {600, 10, 100, 330}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> fast, general;
        for (bool on : {true, false}) {
            gfx::setFastPathsEnabled(on);
            Canvas canvas(1000, 720, RGB(1, 2, 3));
            if (!c.clip.empty())
                ClipToAll(canvas.dc, c.clip);
            SetStretchBltMode(canvas.dc, HALFTONE);
            StretchDIBits(canvas.dc, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, 0,
                          0, kPw, kPh, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
            EXPECT_NE(canvas.At(300, 100), RGB(1, 2, 3)) << "the picture is drawn";
            (on ? fast : general) = Pixels(GetBitmapSurface(canvas.bitmap));
        }
        gfx::setFastPathsEnabled(true);
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < fast.size(); ++i)
            if (fast[i] != general[i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << "first at pixel index " << first;
    }
}

TEST(FastPaths, BitmapsOfAFreedSizeAreReusedAndComeBackBlack) {
    cairo_surface_t* used = nullptr;
    {
        Canvas first(256, 200, RGB(255, 0, 0));
        used = GetBitmapSurface(first.bitmap);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP again = CreateCompatibleBitmap(dc, 256, 200);
    EXPECT_EQ(GetBitmapSurface(again), used) << "the freed surface is taken again";
    HGDIOBJ old = SelectObject(dc, again);
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 256; x += 7)
            ASSERT_EQ(GetPixel(dc, x, y), RGB(0, 0, 0));
    SelectObject(dc, old);
    // A surface that someone else still holds is never handed out again.
    cairo_surface_t* kept = cairo_surface_reference(GetBitmapSurface(again));
    DeleteObject(again);
    HBITMAP third = CreateCompatibleBitmap(dc, 256, 200);
    EXPECT_NE(GetBitmapSurface(third), kept);
    DeleteObject(third);
    cairo_surface_destroy(kept);
    DeleteDC(dc);
}

} // namespace

namespace {

// The row conversions of packed pixels (done many at a time) give what reading each pixel
// on its own gives, at every start and length.
TEST(FastPaths, PackedRowsConvertAsPixelByPixel) {
    for (int depth : {24, 32}) {
        SCOPED_TRACE(depth);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 70;
        info.bmiHeader.biHeight = 1;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(depth);
        const gfx::DibLayout layout(&info);
        ASSERT_TRUE(layout.ok());
        std::vector<uint8_t> row(layout.stride());
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i * 53 + 7);
        for (int x0 = 0; x0 < 20; ++x0)
            for (int count = 0; x0 + count <= 70; count += 3) {
                std::vector<uint32_t> out(size_t(count) + 1, 0x12345678u);
                layout.readRow(row.data(), x0, count, out.data());
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(out[size_t(i)], layout.read(row.data(), x0 + i)) << x0 << "+" << i;
                EXPECT_EQ(out[size_t(count)], 0x12345678u) << "nothing written past the end";
            }
    }
}

} // namespace
