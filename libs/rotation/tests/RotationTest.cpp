#include "libs/rotation/Rotation.h"
#include "libs/rotation/RotationCore.h"
#include "platform/base/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

uint32_t Stride(int w, int bpp) {
    return ((uint32_t(w) * bpp + 31) & ~31u) / 8;
}

struct Picture {
    int w = 0, h = 0, bpp = 0;
    uint32_t colours = 0;
    HGLOBAL block = nullptr;
};

uint32_t TableSize(int bpp) {
    return bpp <= 8 ? (1u << bpp) : 0;
}

Picture MakePicture(int w, int h, int bpp) {
    Picture p{w, h, bpp, TableSize(bpp), nullptr};
    const uint32_t image = Stride(w, bpp) * h;
    p.block = GlobalAlloc(GHND, 40 + 4 * p.colours + image);
    auto* hdr = static_cast<BITMAPINFOHEADER*>(GlobalLock(p.block));
    *hdr = BITMAPINFOHEADER{40, w, h, 1, WORD(bpp), BI_RGB, image, 0, 0, 0, 0};
    auto* table = reinterpret_cast<RGBQUAD*>(hdr + 1);
    for (uint32_t k = 0; k < p.colours; ++k)
        table[k] = RGBQUAD{BYTE(k * 7 + 1), BYTE(k * 3 + 2), BYTE(k + 3), 0};
    GlobalUnlock(p.block);
    return p;
}

BYTE* Bits(BYTE* base, int bpp, uint32_t colours) {
    return base + 40 + 4 * colours;
}

uint32_t GetPixel(const BYTE* bits, int w, int bpp, int x, int row) {
    const BYTE* r = bits + size_t(row) * Stride(w, bpp);
    switch (bpp) {
    case 1:
        return (r[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return (x % 2) ? (r[x / 2] & 0x0F) : (r[x / 2] >> 4);
    default: {
        uint32_t v = 0;
        std::memcpy(&v, r + x * (bpp / 8), bpp / 8);
        return v;
    }
    }
}

void SetPixel(BYTE* bits, int w, int bpp, int x, int row, uint32_t v) {
    BYTE* r = bits + size_t(row) * Stride(w, bpp);
    switch (bpp) {
    case 1: {
        const BYTE m = BYTE(0x80 >> (x % 8));
        r[x / 8] = BYTE((r[x / 8] & ~m) | ((v & 1) ? m : 0));
        break;
    }
    case 4:
        r[x / 2] = (x % 2) ? BYTE((r[x / 2] & 0xF0) | (v & 15)) : BYTE((r[x / 2] & 0x0F) | ((v & 15) << 4));
        break;
    default:
        std::memcpy(r + x * (bpp / 8), &v, bpp / 8);
    }
}

uint32_t PatternValue(int bpp, int x, int y) {
    const uint32_t v = uint32_t(x * 31 + y * 17 + x * y * 5 + 3);
    if (bpp == 1)
        return (x + 2 * y + x * y) % 3 == 0;
    if (bpp == 4)
        return v & 15;
    if (bpp == 8)
        return v & 0xFF;
    if (bpp == 16)
        return (v * 2654435761u) & 0xFFFF;
    if (bpp == 24)
        return (v * 2654435761u) & 0xFFFFFF;
    return v * 2654435761u;
}

void FillPattern(Picture& p) {
    auto* base = static_cast<BYTE*>(GlobalLock(p.block));
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            SetPixel(Bits(base, p.bpp, p.colours), p.w, p.bpp, x, y, PatternValue(p.bpp, x, y));
    GlobalUnlock(p.block);
}

// Where destination pixel (i, r) of each quarter turn comes from (memory rows, bottom-up).
void SourceOf(int angle, int W, int H, int i, int r, int& col, int& row) {
    if (angle == 90) {
        col = r;
        row = H - 1 - i;
    } else if (angle == 180) {
        col = W - 1 - i;
        row = H - 1 - r;
    } else {
        col = W - 1 - r;
        row = i;
    }
}

void ExpectTurned(const Picture& src, HGLOBAL out, int angle) {
    ASSERT_NE(out, nullptr);
    auto* s = static_cast<BYTE*>(GlobalLock(src.block));
    auto* d = static_cast<BYTE*>(GlobalLock(out));
    const auto* dh = reinterpret_cast<const BITMAPINFOHEADER*>(d);
    const int nw = angle == 180 ? src.w : src.h, nh = angle == 180 ? src.h : src.w;
    EXPECT_EQ(dh->biWidth, nw);
    EXPECT_EQ(dh->biHeight, nh);
    EXPECT_EQ(dh->biSizeImage, Stride(nw, src.bpp) * nh);
    EXPECT_EQ(dh->biBitCount, src.bpp);
    EXPECT_EQ(GlobalSize(out), 40 + 4 * src.colours + Stride(nw, src.bpp) * nh);
    EXPECT_EQ(std::memcmp(s + 40, d + 40, 4 * src.colours), 0) << "colour table kept";
    int wrong = 0;
    for (int r = 0; r < nh; ++r)
        for (int i = 0; i < nw; ++i) {
            int col, row;
            SourceOf(angle, src.w, src.h, i, r, col, row);
            const uint32_t want = GetPixel(Bits(s, src.bpp, src.colours), src.w, src.bpp, col, row);
            const uint32_t got = GetPixel(Bits(d, src.bpp, src.colours), nw, src.bpp, i, r);
            if (want != got && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << i << "," << r << ") " << got << " != " << want;
        }
    EXPECT_EQ(wrong, 0);
    GlobalUnlock(out);
    GlobalUnlock(src.block);
}

TEST(Rotation, EveryDepthAndQuarterTurnMovesEveryPixel) {
    const int depths[] = {1, 4, 8, 16, 24, 32};
    const int angles[] = {90, 180, 270};
    const struct { int w, h; } sizes[] = {{3, 2}, {1, 1}, {9, 5}, {17, 3}, {2, 33}};
    for (int bpp : depths)
        for (int angle : angles)
            for (auto sz : sizes) {
                SCOPED_TRACE(testing::Message()
                             << bpp << " bpp, " << angle << " deg, " << sz.w << "x" << sz.h);
                Picture p = MakePicture(sz.w, sz.h, bpp);
                FillPattern(p);
                std::vector<BYTE> before(GlobalSize(p.block));
                std::memcpy(before.data(), GlobalLock(p.block), before.size());
                GlobalUnlock(p.block);
                HGLOBAL out = DoRotation(p.block, float(angle), 0);
                ExpectTurned(p, out, angle);
                EXPECT_EQ(GlobalFlags(out) & (GMEM_MOVEABLE << 8), 0u) << "result is a fixed block";
                EXPECT_EQ(GlobalLockCount(out), 0u);
                EXPECT_EQ(GlobalLockCount(p.block), 0u) << "input left unlocked";
                EXPECT_EQ(std::memcmp(before.data(), GlobalLock(p.block), before.size()), 0)
                    << "input unchanged";
                GlobalUnlock(p.block);
                GlobalFree(out);
                GlobalFree(p.block);
            }
}

// A fill colour found in the table paints the background with its index first; the copied
// pixels must replace those bits rather than be merged into them.
TEST(Rotation, PaletteBackgroundDoesNotBleedIntoCopiedPixels) {
    const struct {
        int bpp;
        COLORREF fill;
        int tableIndex; // entry set to the fill colour, -1 for none
    } cases[] = {
        {1, 0x00FFFFFF, -1}, {4, RGB(10, 20, 30), 5}, {4, RGB(10, 20, 30), 15}, {8, RGB(1, 2, 3), 200}};
    for (const auto& c : cases)
        for (int angle : {90, 180, 270}) {
            SCOPED_TRACE(testing::Message() << c.bpp << " bpp, " << angle);
            Picture p = MakePicture(7, 3, c.bpp);
            FillPattern(p);
            if (c.tableIndex >= 0) {
                auto* t = reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(GlobalLock(p.block)) + 40);
                t[c.tableIndex] = RGBQUAD{GetBValue(c.fill), GetGValue(c.fill), GetRValue(c.fill), 0};
                GlobalUnlock(p.block);
            }
            HGLOBAL out = DoRotation(p.block, float(angle), c.fill);
            ExpectTurned(p, out, angle);
            GlobalFree(out);
            GlobalFree(p.block);
        }
}

TEST(Rotation, UncoveredAreaShowsTheFillIndex) {
    const struct {
        COLORREF fill;
        int tableIndex;
        uint32_t expected;
    } cases[] = {{RGB(10, 20, 30), 6, 6}, {RGB(0, 0, 0), -1, 0}};
    for (const auto& c : cases) {
        Picture p = MakePicture(8, 8, 4);
        FillPattern(p);
        if (c.tableIndex >= 0) {
            auto* t = reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(GlobalLock(p.block)) + 40);
            t[c.tableIndex] = RGBQUAD{GetBValue(c.fill), GetGValue(c.fill), GetRValue(c.fill), 0};
            GlobalUnlock(p.block);
        }
        HGLOBAL out = DoRotation(p.block, 45.0f, c.fill);
        ASSERT_NE(out, nullptr);
        auto* d = static_cast<BYTE*>(GlobalLock(out));
        const auto* dh = reinterpret_cast<const BITMAPINFOHEADER*>(d);
        // The bottom-left corner of a 45-degree turn lies outside the turned square.
        EXPECT_EQ(GetPixel(Bits(d, 4, 16), dh->biWidth, 4, 0, 0), c.expected);
        GlobalUnlock(out);
        GlobalFree(out);
        GlobalFree(p.block);
    }
}

TEST(Rotation, RefusesBadInputWithoutAllocating) {
    struct Case {
        const char* name;
        void (*spoil)(BITMAPINFOHEADER&);
        size_t shrinkBy;
    };
    const Case cases[] = {
        {"top-down", [](BITMAPINFOHEADER& h) { h.biHeight = -h.biHeight; }, 0},
        {"RLE8", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }, 0},
        {"RLE4", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }, 0},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }, 0},
        {"height past the block", [](BITMAPINFOHEADER& h) { h.biHeight = 100000; }, 0},
        {"width past the block", [](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; }, 0},
        {"table past the block", [](BITMAPINFOHEADER& h) { h.biClrUsed = 0xFFFFFFFF; }, 0},
        {"last row cut short", [](BITMAPINFOHEADER&) {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = MakePicture(5, 4, 8);
        auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(p.block));
        c.spoil(*h);
        GlobalUnlock(p.block);
        if (c.shrinkBy)
            p.block = GlobalReAlloc(p.block, GlobalSize(p.block) - c.shrinkBy, 0);
        for (int angle : {90, 180, 270})
            EXPECT_EQ(DoRotation(p.block, float(angle), 0), nullptr);
        EXPECT_EQ(GlobalLockCount(p.block), 0u);
        GlobalFree(p.block);
    }
    EXPECT_EQ(DoRotation(nullptr, 90.0f, 0), nullptr);
    HGLOBAL tiny = GlobalAlloc(GHND, 20);
    EXPECT_EQ(DoRotation(tiny, 90.0f, 0), nullptr);
    GlobalFree(tiny);
}

// Bitmaps read from files may carry one of the longer header versions; their table and pixels
// follow the header's own length, and the turned picture keeps that header whole.
TEST(Rotation, LongerHeadersKeepTheirTableAndPixelsApart) {
    const DWORD headerSizes[] = {108, 124};
    const int depths[] = {4, 8, 24};
    for (DWORD headerSize : headerSizes)
        for (int bpp : depths)
            for (int angle : {90, 180, 270}) {
                SCOPED_TRACE(testing::Message()
                             << headerSize << "-byte header, " << bpp << " bpp, " << angle);
                Picture plain = MakePicture(5, 3, bpp);
                FillPattern(plain);
                // The same picture behind a longer header whose extra fields are not zero.
                const size_t extra = headerSize - 40;
                const size_t plainSize = GlobalSize(plain.block);
                HGLOBAL longer = GlobalAlloc(GHND, plainSize + extra);
                auto* lp = static_cast<BYTE*>(GlobalLock(longer));
                const auto* pp = static_cast<const BYTE*>(GlobalLock(plain.block));
                std::memcpy(lp, pp, 40);
                std::memset(lp + 40, 0xEE, extra);
                std::memcpy(lp + headerSize, pp + 40, plainSize - 40);
                reinterpret_cast<BITMAPINFOHEADER*>(lp)->biSize = headerSize;
                const std::vector<BYTE> extraFields(lp + 40, lp + headerSize);
                GlobalUnlock(plain.block);
                GlobalUnlock(longer);

                HGLOBAL want = DoRotation(plain.block, float(angle), 0);
                HGLOBAL got = DoRotation(longer, float(angle), 0);
                ASSERT_NE(want, nullptr);
                ASSERT_NE(got, nullptr);
                ASSERT_EQ(GlobalSize(got), GlobalSize(want) + extra);
                const auto* w = static_cast<const BYTE*>(GlobalLock(want));
                const auto* g = static_cast<const BYTE*>(GlobalLock(got));
                EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(g)->biSize, headerSize);
                EXPECT_EQ(std::memcmp(g + 4, w + 4, 36), 0) << "header fields";
                EXPECT_EQ(std::memcmp(g + 40, extraFields.data(), extra), 0) << "longer header kept";
                EXPECT_EQ(std::memcmp(g + headerSize, w + 40, GlobalSize(want) - 40), 0)
                    << "table and pixels";
                GlobalUnlock(want);
                GlobalUnlock(got);
                GlobalFree(want);
                GlobalFree(got);
                GlobalFree(longer);
                GlobalFree(plain.block);
            }
}

std::string BinFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

TEST(Rotation, LibraryExportsTheThreeTurns) {
    void* lib = dlopen((BinFolder() + "/librotation.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    const struct {
        const char* name;
        int angle;
    } exports[] = {{kDoRotation90Name, 90}, {kDoRotation180Name, 180}, {kDoRotation270Name, 270}};
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        auto fn = reinterpret_cast<DoRotationProc>(dlsym(lib, e.name));
        ASSERT_NE(fn, nullptr);
        Picture p = MakePicture(3, 2, 24);
        FillPattern(p);
        HGLOBAL out = fn(p.block);
        ExpectTurned(p, out, e.angle);
        GlobalFree(out);
        GlobalFree(p.block);
    }
    EXPECT_EQ(dlsym(lib, "DoRotation"), nullptr) << "only the three turns are exported";
    dlclose(lib);
}

} // namespace
