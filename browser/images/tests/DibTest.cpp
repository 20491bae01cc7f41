#include "browser/images/Dib.h"

#include "DibFixtures.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(Dib, SizeFunctionsByDepth) {
    struct Case {
        WORD bits;
        DWORD clrUsed;
        double bytesPerPixel;
        WORD colors;
    } cases[] = {
        {1, 0, 0.125, 2}, {2, 0, 0.25, 0}, {4, 0, 0.5, 16}, {8, 0, 1, 256}, {8, 17, 1, 17},
        {16, 0, 2, 0},    {24, 0, 3, 0},   {24, 5, 3, 5},   {32, 0, 4, 0},  {7, 0, 0, 0},
    };
    for (const auto& c : cases) {
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biBitCount = c.bits;
        h.biClrUsed = c.clrUsed;
        EXPECT_EQ(DibGetBytesPerPixel(&h), c.bytesPerPixel) << c.bits;
        EXPECT_EQ(DibGetColorCount(&h), c.colors) << c.bits;
        EXPECT_EQ(DibGetPaletteSize(&h), DWORD(c.colors) * 4) << c.bits;
    }
    EXPECT_EQ(DibGetBytesPerPixel(nullptr), 0);
    EXPECT_EQ(DibGetColorCount(nullptr), 0);
    EXPECT_EQ(DibGetPaletteSize(nullptr), 0u);
}

TEST(Dib, CreateFillsTheHeaderAndSizesTheBlock) {
    struct Case {
        int32_t w, h;
        WORD bits;
        DWORD imageBytes, colors, stride;
    } cases[] = {
        {10, 3, 1, 12, 2, 4},   {10, 3, 4, 24, 16, 8},   {10, 3, 8, 36, 256, 12}, {10, 3, 16, 60, 0, 20},
        {10, 3, 24, 96, 0, 32}, {10, 3, 32, 120, 0, 40}, {1, 1, 24, 4, 0, 4},     {0, 0, 24, 0, 0, 0},
    };
    for (const auto& c : cases) {
        HGLOBAL h = DibCreate(c.w, c.h, c.bits);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GlobalSize(h), 40 + c.colors * 4 + c.imageBytes);
        CDib d;
        ASSERT_TRUE(d.Attach(h));
        const BITMAPINFOHEADER* hdr = d.GetHeader();
        EXPECT_EQ(hdr->biSize, 40u);
        EXPECT_EQ(hdr->biWidth, c.w);
        EXPECT_EQ(hdr->biHeight, c.h);
        EXPECT_EQ(hdr->biPlanes, 1);
        EXPECT_EQ(hdr->biCompression, BI_RGB);
        EXPECT_EQ(hdr->biSizeImage, c.imageBytes);
        EXPECT_EQ(hdr->biClrUsed, c.colors);
        EXPECT_EQ(d.GetStride(), c.stride) << c.bits;
        EXPECT_EQ(reinterpret_cast<BYTE*>(d.GetPalette()), reinterpret_cast<BYTE*>(d.GetHeader()) + 40);
        EXPECT_EQ(d.GetBits(), reinterpret_cast<BYTE*>(d.GetHeader()) + 40 + c.colors * 4);
        EXPECT_EQ(d.Detach(), h);
        EXPECT_EQ(GlobalLockCount(h), 0u);
        EXPECT_TRUE(DibFree(h));
    }
    // Sizes the header cannot describe are refused instead of wrapping around.
    EXPECT_EQ(DibCreate(-1, 10, 24), nullptr);
    EXPECT_EQ(DibCreate(10, -1, 24), nullptr);
    EXPECT_EQ(DibCreate(10, 10, 0), nullptr);
    EXPECT_EQ(DibCreate(INT32_MAX, INT32_MAX, 32), nullptr);
    EXPECT_EQ(DibCreate(70000, 70000, 24), nullptr);
    EXPECT_TRUE(DibFree(nullptr));
}

TEST(Dib, RowBytesAndStride) {
    struct Case {
        int32_t w;
        WORD bits;
        DWORD rowBytes, stride;
    } cases[] = {
        {10, 1, 2, 4}, {33, 1, 5, 8},   {3, 4, 2, 4},  {5, 8, 5, 8},
        {3, 16, 6, 8}, {5, 24, 15, 16}, {1, 32, 4, 4},
    };
    for (const auto& c : cases) {
        HGLOBAL h = DibCreate(c.w, 1, c.bits);
        CDib d;
        ASSERT_TRUE(d.Attach(h));
        EXPECT_EQ(d.GetRowBytes(), c.rowBytes) << c.w << "x" << c.bits;
        EXPECT_EQ(d.GetStride(), c.stride) << c.w << "x" << c.bits;
        DibFree(d.Detach());
    }
    CDib none;
    EXPECT_EQ(none.GetRowBytes(), 0u);
    EXPECT_EQ(none.GetStride(), 0u);
}

TEST(Dib, AttachAndDetach) {
    CDib d;
    EXPECT_FALSE(d.Attach(nullptr));
    EXPECT_FALSE(d.IsAttached());
    EXPECT_EQ(d.Detach(), nullptr);
    HGLOBAL tiny = GlobalAlloc(GHND, 10);
    EXPECT_FALSE(d.Attach(tiny)) << "a block smaller than its header";
    EXPECT_EQ(GlobalLockCount(tiny), 0u);
    GlobalFree(tiny);

    HGLOBAL a = DibCreate(2, 2, 24);
    HGLOBAL b = DibCreate(2, 2, 8);
    {
        CDib e;
        ASSERT_TRUE(e.Attach(a));
        EXPECT_EQ(GlobalLockCount(a), 1u);
        ASSERT_TRUE(e.Attach(b)); // detaches a first
        EXPECT_EQ(GlobalLockCount(a), 0u);
        EXPECT_EQ(GlobalLockCount(b), 1u);
    } // the destructor detaches but never frees
    EXPECT_EQ(GlobalLockCount(b), 0u);
    EXPECT_EQ(GlobalSize(b), 40u + 1024 + 8);
    DibFree(a);
    DibFree(b);
}

TEST(Dib, ValidatorAcceptsOnlyWhatReadersCanTrust) {
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        bool valid;
    } cases[] = {
        {"24-bit 2x2", RawDib(40, 2, 2, 24, BI_RGB, 0, 16), true},
        {"one byte short", RawDib(40, 2, 2, 24, BI_RGB, 0, 15), false},
        {"8-bit with full table", RawDib(40, 3, 1, 8, BI_RGB, 0, 1024 + 4), true},
        {"8-bit table cut short", RawDib(40, 3, 1, 8, BI_RGB, 0, 1024), false},
        {"8-bit with 2 colours", RawDib(40, 3, 1, 8, BI_RGB, 2, 8 + 4), true},
        {"8-bit with 257 colours", RawDib(40, 1, 1, 8, BI_RGB, 257, 257 * 4 + 4), false},
        {"1-bit with 3 colours", RawDib(40, 1, 1, 1, BI_RGB, 3, 12 + 4), false},
        {"4-bit 10 wide", RawDib(40, 10, 2, 4, BI_RGB, 0, 64 + 16), true},
        {"16-bit", RawDib(40, 3, 2, 16, BI_RGB, 0, 16), true},
        {"24-bit with a table", RawDib(40, 1, 1, 24, BI_RGB, 4, 16 + 4), true},
        {"32-bit with 300 colours", RawDib(40, 1, 1, 32, BI_RGB, 300, 1200 + 4), false},
        {"header of 124 bytes", RawDib(124, 1, 1, 24, BI_RGB, 0, 84 + 4), true},
        {"header size 12", RawDib(12, 1, 1, 24, BI_RGB, 0, 4), false},
        {"header size past the block", RawDib(124, 1, 1, 24, BI_RGB, 0, 4), false},
        {"zero width", RawDib(40, 0, 1, 24, BI_RGB, 0, 4), false},
        {"negative width", RawDib(40, -1, 1, 24, BI_RGB, 0, 4), false},
        {"top-down (negative height)", RawDib(40, 1, -1, 24, BI_RGB, 0, 4), false},
        {"RLE8", RawDib(40, 1, 1, 8, BI_RLE8, 0, 1024 + 4), false},
        {"bit fields", RawDib(40, 1, 1, 16, BI_BITFIELDS, 0, 16), false},
        {"2 bits", RawDib(40, 1, 1, 2, BI_RGB, 0, 64), false},
        {"sizes that overflow", RawDib(40, INT32_MAX, INT32_MAX, 32, BI_RGB, 0, 64), false},
        {"huge height", RawDib(40, 1, INT32_MAX, 24, BI_RGB, 0, 4096), false},
        {"header only", RawDib(40, 1, 1, 24, BI_RGB, 0, 0), false},
        {"too small for a header", std::vector<uint8_t>(39, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DibValidate(c.block.data(), c.block.size()), c.valid) << c.what;
        HGLOBAL h = GlobalAlloc(GHND, c.block.size());
        std::memcpy(GlobalLock(h), c.block.data(), c.block.size());
        GlobalUnlock(h);
        EXPECT_EQ(DibValidateHandle(h), c.valid) << c.what;
        EXPECT_EQ(GlobalLockCount(h), 0u);
        GlobalFree(h);
    }
    EXPECT_FALSE(DibValidate(nullptr, 100));
    EXPECT_FALSE(DibValidateHandle(nullptr));
    // Everything DibCreate makes with a size is valid.
    for (WORD bits : {1, 4, 8, 16, 24, 32}) {
        HGLOBAL h = DibCreate(7, 5, bits);
        EXPECT_TRUE(DibValidateHandle(h)) << bits;
        DibFree(h);
    }
}

TEST(Dib, CalcFitRect) {
    struct Case {
        int32_t boxW, boxH, imgW, imgH;
        BOOL always;
        int result;
        RECT rect;
    } cases[] = {
        {128, 128, 640, 480, FALSE, 0, {0, 16, 128, 112}},
        {128, 128, 100, 50, FALSE, 0, {14, 39, 114, 89}},
        {128, 128, 100, 50, TRUE, 0, {0, 32, 128, 96}},
        {128, 128, 480, 640, FALSE, 0, {16, 0, 112, 128}},
        {128, 128, 128, 128, FALSE, 0, {0, 0, 128, 128}},
        {128, 128, 200, 200, FALSE, 0, {0, 0, 128, 128}}, // tie: ratioX
        {128, 96, 130, 10, FALSE, 0, {0, 43, 128, 52}},
        {128, 128, 1, 1, TRUE, 0, {0, 0, 128, 128}},
        {0, 128, 10, 10, FALSE, 1, {-7, -7, -7, -7}},
        {128, 0, 10, 10, FALSE, 1, {-7, -7, -7, -7}},
        {128, 128, 0, 10, TRUE, 1, {-7, -7, -7, -7}},
        {128, 128, 10, 0, TRUE, 1, {-7, -7, -7, -7}},
    };
    for (const auto& c : cases) {
        RECT r{-7, -7, -7, -7};
        EXPECT_EQ(CalcFitRect(&r, c.boxW, c.boxH, c.imgW, c.imgH, c.always), c.result);
        EXPECT_EQ(r.left, c.rect.left) << c.imgW << "x" << c.imgH << " in " << c.boxW << "x" << c.boxH;
        EXPECT_EQ(r.top, c.rect.top) << c.imgW << "x" << c.imgH << " in " << c.boxW << "x" << c.boxH;
        EXPECT_EQ(r.right, c.rect.right) << c.imgW << "x" << c.imgH << " in " << c.boxW << "x" << c.boxH;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.imgW << "x" << c.imgH << " in " << c.boxW << "x" << c.boxH;
    }
    EXPECT_EQ(CalcFitRect(nullptr, 1, 1, 1, 1, FALSE), 1);
}

TEST(Dib, ClipBlitRects) {
    struct Case {
        int32_t x, y, aw, ah, bw, bh;
        int result;
        DibClip clip;
    } cases[] = {
        {0, 0, 10, 10, 4, 4, 1, {0, 0, 0, 0, 4, 4}},
        {8, 7, 10, 10, 4, 4, 1, {8, 7, 0, 0, 2, 3}},    // cut at the right and bottom
        {-3, -1, 10, 10, 4, 4, 1, {0, 0, 3, 1, 1, 3}},  // cut at the left and top
        {-3, 0, 10, 10, 20, 4, 1, {0, 0, 3, 0, 10, 4}}, // wider than the area on both sides
        {10, 0, 10, 10, 4, 4, 0, {}},                   // starts past the area
        {0, 10, 10, 10, 4, 4, 0, {}},
        {-4, 0, 10, 10, 4, 4, 0, {}}, // ends before the area
        {0, -4, 10, 10, 4, 4, 0, {}},
        {0, 0, 0, 10, 4, 4, 0, {}},  // empty area
        {0, 0, 10, 10, 4, 0, 0, {}}, // empty placed rectangle
        {INT32_MAX, 0, 10, 10, INT32_MAX, 4, 0, {}},
        {-INT32_MAX, 0, 10, 10, INT32_MAX, 4, 0, {}},
    };
    for (const auto& c : cases) {
        BlitRequest r;
        r.x = c.x;
        r.y = c.y;
        r.area = RECT{0, 0, c.aw, c.ah};
        r.placed = RECT{0, 0, c.bw, c.bh};
        DibClip out{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(ClipBlitRects(r, &out), c.result) << c.x << "," << c.y;
        EXPECT_EQ(out.width, c.clip.width) << c.x << "," << c.y;
        EXPECT_EQ(out.height, c.clip.height) << c.x << "," << c.y;
        if (c.result) {
            EXPECT_EQ(out.destX, c.clip.destX) << c.x << "," << c.y;
            EXPECT_EQ(out.destY, c.clip.destY) << c.x << "," << c.y;
            EXPECT_EQ(out.srcX, c.clip.srcX) << c.x << "," << c.y;
            EXPECT_EQ(out.srcY, c.clip.srcY) << c.x << "," << c.y;
        }
    }
}

TEST(Dib, SetClipRectsTakesBitmapSizesByDefault) {
    HGLOBAL dh = DibCreate(10, 8, 24), sh = DibCreate(6, 6, 24);
    CDib d, s;
    ASSERT_TRUE(d.Attach(dh));
    ASSERT_TRUE(s.Attach(sh));
    DibClip clip;
    EXPECT_EQ(SetClipRects(7, 5, d, nullptr, s, nullptr, &clip), 1);
    EXPECT_EQ(clip.width, 3);
    EXPECT_EQ(clip.height, 3);
    const SIZE area{20, 20}, placed{2, 2};
    EXPECT_EQ(SetClipRects(7, 5, d, &area, s, &placed, &clip), 1);
    EXPECT_EQ(clip.width, 2);
    EXPECT_EQ(clip.height, 2);
    DibFree(d.Detach());
    DibFree(s.Detach());
}

TEST(Dib, ExpandTo8BitUnpacksFromTheTopBits) {
    struct Case {
        WORD bits;
        int32_t width;
        std::vector<uint8_t> rowBytes; // first bytes of every source row
        std::vector<uint8_t> pixels;   // expected first row of the 8-bit result
        DWORD stride8;
    } cases[] = {
        // 10 pixels: the first byte gives 8, pixels 8 and 9 come from the top two bits of the second.
        {1, 10, {0xA5, 0xC0}, {1, 0, 1, 0, 0, 1, 0, 1, 1, 1}, 12},
        {1, 10, {0xFF, 0x40}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, 12},
        {4, 3, {0x1F, 0x70}, {1, 15, 7}, 4},
        {4, 5, {0x12, 0x34, 0x5E}, {1, 2, 3, 4, 5}, 8},
    };
    for (const auto& c : cases) {
        HGLOBAL h = MakeDib(c.width, 2, c.bits, [&](int, int x) {
            return size_t(x) < c.rowBytes.size() ? c.rowBytes[size_t(x)] : 0xFF;
        });
        CDib src, out;
        ASSERT_TRUE(src.Attach(h));
        ASSERT_TRUE(out.ExpandTo8Bit(src));
        EXPECT_EQ(out.GetBitCount(), 8);
        EXPECT_EQ(out.GetStride(), c.stride8);
        EXPECT_EQ(out.GetHeader()->biSizeImage, c.stride8 * 2);
        EXPECT_EQ(out.GetHeader()->biClrUsed, DibGetColorCount(src.GetHeader()));
        EXPECT_TRUE(out.IsValid());
        for (int row = 0; row < 2; ++row)
            for (size_t i = 0; i < c.pixels.size(); ++i)
                EXPECT_EQ(out.GetBits()[size_t(row) * c.stride8 + i], c.pixels[i])
                    << c.bits << " pixel " << i;
        EXPECT_EQ(std::memcmp(out.GetPalette(), src.GetPalette(), DibGetPaletteSize(src.GetHeader())), 0);
        DibFree(out.Detach());
        DibFree(src.Detach());
    }
}

TEST(Dib, ExpandTo8BitRefusals) {
    CDib none, out;
    EXPECT_FALSE(out.ExpandTo8Bit(none));
    HGLOBAL h8 = DibCreate(4, 4, 8);
    CDib s8;
    ASSERT_TRUE(s8.Attach(h8));
    EXPECT_FALSE(out.ExpandTo8Bit(s8)) << "only 1- and 4-bit sources";
    DibFree(s8.Detach());

    // A header that claims more rows than the block holds.
    HGLOBAL h1 = DibCreate(16, 2, 1);
    CDib s1;
    ASSERT_TRUE(s1.Attach(h1));
    s1.GetHeader()->biHeight = 1000;
    EXPECT_FALSE(out.ExpandTo8Bit(s1));
    // A height of 0 leaves only the header and the table.
    s1.GetHeader()->biHeight = 0;
    ASSERT_TRUE(out.ExpandTo8Bit(s1));
    EXPECT_EQ(GlobalSize(out.GetHandle()), 40u + 8);
    DibFree(out.Detach());
    EXPECT_FALSE(s1.ExpandTo8Bit(s1)) << "not onto itself";
    DibFree(s1.Detach());
}

TEST(Dib, PixelAndPaletteColours) {
    HGLOBAL h8 = MakeDib(4, 1, 8);
    CDib d8;
    ASSERT_TRUE(d8.Attach(h8));
    d8.GetHeader()->biClrUsed = 4; // only four entries are real
    EXPECT_EQ(GetPaletteColor(2, d8), (DibColor{2, 253, 1}));
    EXPECT_EQ(GetPaletteColor(3, d8), (DibColor{3, 252, 1}));
    EXPECT_EQ(GetPaletteColor(200, d8), (DibColor{3, 252, 1})) << "clamped to the colour count";
    EXPECT_EQ(GetPaletteColor(-5, d8), (DibColor{0, 255, 0}));
    const BYTE idx = 9;
    EXPECT_EQ(GetPixelColor(&idx, d8), (DibColor{3, 252, 1}));

    struct Case {
        WORD bits;
        std::vector<uint8_t> bytes;
        DibColor color;
    } cases[] = {
        {16, {0xFF, 0x7F}, {248, 248, 248}}, {16, {0x00, 0x80}, {0, 0, 0}}, // top bit ignored
        {16, {0x1F, 0x00}, {248, 0, 0}},     {16, {0xE0, 0x03}, {0, 248, 0}},
        {16, {0x00, 0x7C}, {0, 0, 248}},     {24, {1, 2, 3}, {1, 2, 3}},
        {32, {4, 5, 6, 7}, {4, 5, 6}},       {1, {0xFE}, {0, 255, 0}}, // lowest bit
        {4, {0x2F}, {15, 240, 7}},                                     // lowest nibble
    };
    for (const auto& c : cases) {
        HGLOBAL h = MakeDib(1, 1, c.bits);
        CDib d;
        ASSERT_TRUE(d.Attach(h));
        EXPECT_EQ(GetPixelColor(c.bytes.data(), d), c.color) << c.bits;
        DibFree(d.Detach());
    }
    HGLOBAL h24 = DibCreate(1, 1, 24);
    CDib d24;
    ASSERT_TRUE(d24.Attach(h24));
    EXPECT_EQ(GetPaletteColor(0, d24), DibColor{}) << "no table";
    d24.GetHeader()->biBitCount = 12;
    const BYTE any[4] = {9, 9, 9, 9};
    EXPECT_EQ(GetPixelColor(any, d24), DibColor{}) << "unknown depth";
    DibFree(d24.Detach());
    DibFree(d8.Detach());
}

} // namespace
