#include "browser/images/DibDraw.h"

#include "browser/images/tests/DibFixtures.h"
#include "platform/gfx/PngOutput.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A 24-bit picture of one colour.
HGLOBAL SolidDib(int w, int h, BYTE blue, BYTE green, BYTE red) {
    return MakeDib(w, h, 24, [=](int, int x) { return x % 3 == 0 ? blue : x % 3 == 1 ? green : red; });
}

struct Target {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Target(int w, int h) {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        old = SelectObject(dc, bitmap);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    RECT Ink(int w, int h) const {
        RECT box{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(dc, x, y) != 0) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
};

TEST(DibDraw, ScaledDrawingFitsThePictureIntoTheBox) {
    struct Case {
        const char* name;
        int picW, picH;
        int destX, destY, destW, destH;
        RECT ink;
    } cases[] = {
        {"same size", 40, 30, 5, 6, 40, 30, {5, 6, 45, 36}},
        {"shrunk", 64, 48, 10, 10, 32, 24, {10, 10, 42, 34}},
        {"shrunk into a square box", 64, 48, 0, 0, 32, 32, {0, 4, 32, 28}},
        {"picture size in a taller box", 32, 24, 0, 0, 32, 40, {0, 8, 32, 32}},
        {"small picture enlarged", 10, 5, 2, 2, 40, 40, {2, 12, 42, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDibHolder holder;
        holder.dib = SolidDib(c.picW, c.picH, 200, 100, 50);
        holder.width = c.picW;
        holder.height = c.picH;
        holder.bitCount = 24;
        holder.owned = TRUE;
        Target t(64, 64);
        SetStretchBltMode(t.dc, COLORONCOLOR);
        DrawDibScaled(holder, t.dc, c.destX, c.destY, c.destW, c.destH, 0, 0, c.picW, c.picH);
        EXPECT_EQ(GetStretchBltMode(t.dc), COLORONCOLOR) << "the previous mode comes back";
        const RECT ink = t.Ink(64, 64);
        EXPECT_EQ(ink.left, c.ink.left);
        EXPECT_EQ(ink.top, c.ink.top);
        EXPECT_EQ(ink.right, c.ink.right);
        EXPECT_EQ(ink.bottom, c.ink.bottom);
        EXPECT_EQ(GetPixel(t.dc, (c.ink.left + c.ink.right) / 2, (c.ink.top + c.ink.bottom) / 2),
                  RGB(50, 100, 200));
        holder.Free();
    }
}

TEST(DibDraw, BadPicturesDrawNothing) {
    Target t(16, 16);
    CDibHolder none;
    DrawDibScaled(none, t.dc, 0, 0, 16, 16, 0, 0, 16, 16);
    // A header that claims more rows than the block holds.
    CDibHolder lying;
    lying.dib = SolidDib(4, 4, 255, 255, 255);
    lying.owned = TRUE;
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(lying.dib));
    h->biHeight = 4000;
    GlobalUnlock(lying.dib);
    DrawDibScaled(lying, t.dc, 0, 0, 16, 16, 0, 0, 4, 4);
    EXPECT_EQ(CreateDdbFromDib(lying), nullptr);
    EXPECT_EQ(CreateDdbFromDib(none), nullptr);
    const RECT ink = t.Ink(16, 16);
    EXPECT_EQ(ink.right, 0);
    lying.Free();
}

TEST(DibDraw, DeviceBitmapHoldsThePixelsTheRightWayUp) {
    // Two rows: the first in memory (the bottom row) blue, the top row red.
    CDibHolder holder;
    holder.dib = MakeDib(
        3, 2, 24, [](int y, int x) { return y == 0 ? (x % 3 == 0 ? 255 : 0) : (x % 3 == 2 ? 255 : 0); });
    holder.owned = TRUE;
    HBITMAP bm = CreateDdbFromDib(holder);
    ASSERT_NE(bm, nullptr);
    BITMAP info;
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    holder.Free();
}

TEST(DibDraw, IconBecomesA24BitPictureOverWhite) {
    std::vector<uint32_t> px(16);
    for (int i = 0; i < 16; ++i)
        px[size_t(i)] = (i % 4) < 2 ? 0xFF00FF00u : 0x00000000u;
    HICON icon = CreateIconFromArgb(4, 4, px.data());
    HGLOBAL dib = DibFromIcon(nullptr, icon, SIZE{8, 6});
    ASSERT_NE(dib, nullptr);
    CDib d;
    ASSERT_TRUE(d.Attach(dib));
    EXPECT_TRUE(d.IsValid());
    EXPECT_EQ(d.GetHeader()->biSize, 40u);
    EXPECT_EQ(d.GetWidth(), 8);
    EXPECT_EQ(d.GetHeight(), 6);
    EXPECT_EQ(d.GetBitCount(), 24);
    EXPECT_EQ(d.GetHeader()->biSizeImage, 24u * 6);
    EXPECT_EQ(GlobalSize(dib), 40u + 24 * 6);
    EXPECT_TRUE((Pixel24(d, 0, 0) == DibColor{0, 255, 0})) << "the icon's colour";
    EXPECT_TRUE((Pixel24(d, 7, 5) == DibColor{255, 255, 255})) << "white where the icon is transparent";
    d.Detach();
    DibFree(dib);
    EXPECT_EQ(DibFromIcon(nullptr, nullptr, SIZE{8, 8}), nullptr);
    EXPECT_EQ(DibFromIcon(nullptr, icon, SIZE{0, 8}), nullptr);
    DestroyIcon(icon);
}

} // namespace
