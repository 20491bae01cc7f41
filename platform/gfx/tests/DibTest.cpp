#include "GfxTestUtil.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A packed bitmap built by hand: header, colour table, rows padded to 4 bytes.
struct PackedBitmap {
    std::vector<uint8_t> bytes;
    size_t bitsOffset = 0;
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    uint8_t* bits() { return bytes.data() + bitsOffset; }
};

// Pixels as 0x00RRGGBB from the top row down.
PackedBitmap Pack(int bitCount, int width, int height, bool topDown, const std::vector<RGBQUAD>& table,
                  const std::vector<uint32_t>& rgb) {
    PackedBitmap p;
    const size_t stride = ((size_t(width) * size_t(bitCount) + 31) / 32) * 4;
    p.bitsOffset = 40 + table.size() * 4;
    p.bytes.assign(p.bitsOffset + stride * size_t(height), 0xEE); // padding bytes are not zero on purpose
    BITMAPINFOHEADER h{40, width, topDown ? -height : height, 1, WORD(bitCount), BI_RGB, 0,
                       0,  0,     DWORD(table.size()),        0};
    std::memcpy(p.bytes.data(), &h, 40);
    if (!table.empty())
        std::memcpy(p.bytes.data() + 40, table.data(), table.size() * 4);
    auto index = [&](uint32_t c) {
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].rgbRed == ((c >> 16) & 0xFF) && table[i].rgbGreen == ((c >> 8) & 0xFF) &&
                table[i].rgbBlue == (c & 0xFF))
                return int(i);
        ADD_FAILURE() << "colour not in table";
        return 0;
    };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = p.bits() + stride * size_t(topDown ? y : height - 1 - y);
        std::memset(row, 0, (size_t(width) * size_t(bitCount) + 7) / 8);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb[size_t(y * width + x)];
            switch (bitCount) {
            case 1:
                row[x / 8] |= uint8_t(index(c) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= uint8_t(index(c) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = uint8_t(index(c));
                break;
            case 16: {
                const unsigned v = (((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31);
                row[2 * x] = uint8_t(v);
                row[2 * x + 1] = uint8_t(v >> 8);
                break;
            }
            default: {
                uint8_t* q = row + x * (bitCount / 8);
                q[0] = uint8_t(c);
                q[1] = uint8_t(c >> 8);
                q[2] = uint8_t(c >> 16);
                if (bitCount == 32)
                    q[3] = 0;
            }
            }
        }
    }
    return p;
}

// The colour of pixel (x, y) (from the top) of a packed bitmap, 0x00RRGGBB.
uint32_t Unpack(const BITMAPINFO* info, const uint8_t* bits, int x, int y) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const size_t stride = ((size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    const uint8_t* row = bits + stride * size_t(h.biHeight < 0 ? y : height - 1 - y);
    auto table = [&](int i) {
        const RGBQUAD q = info->bmiColors[i];
        return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
    };
    switch (h.biBitCount) {
    case 1:
        return table((row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        return table((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
    case 8:
        return table(row[x]);
    case 16: {
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        return (((v >> 10) & 31) << 19) | (((v >> 5) & 31) << 11) | ((v & 31) << 3);
    }
    default: {
        const uint8_t* q = row + x * (h.biBitCount / 8);
        return (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
    }
    }
}

COLORREF ToColorRef(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

TEST(PackedBitmaps, EveryDepthDrawsAndReadsBack) {
    const uint32_t black = 0x000000, white = 0xFFFFFF, red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00,
                   grey = 0x808080;
    auto q = [](uint32_t c) { return RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0}; };
    struct Case {
        int bitCount;
        bool topDown;
        std::vector<RGBQUAD> table;
        std::vector<uint32_t> colours; // used round-robin over the pixels
    } cases[] = {
        {1, false, {q(white), q(black)}, {black, white, white, black, black}},
        {4,
         false,
         {q(grey), q(red), q(green), q(blue), q(white), q(black)},
         {red, green, blue, grey, white, black}},
        {8, false, {q(blue), q(red), q(green), q(black), q(white)}, {red, blue, green, white, black}},
        {8, true, {q(blue), q(red), q(green)}, {green, red, blue}},
        {16, false, {}, {0xF80000, 0x00F800, 0x0000F8, 0x081018, 0xF8F8F8, 0}},
        {24, false, {}, {0x123456, 0xABCDEF, 0x010203, 0xFEFDFC, 0x7F8081}},
        {24, true, {}, {0x123456, 0xABCDEF, 0x010203}},
        {32, false, {}, {0x123456, 0xABCDEF, 0x010203, 0xFEFDFC}},
    };
    const int w = 7, h = 3; // an odd width exercises the row padding of every depth
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << (c.topDown ? " top-down" : " bottom-up"));
        std::vector<uint32_t> pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.push_back(c.colours[size_t(i * 5 + i / w) % c.colours.size()]);
        PackedBitmap p = Pack(c.bitCount, w, h, c.topDown, c.table, pixels);

        Canvas cv(w, h, RGB(1, 2, 3));
        ASSERT_EQ(StretchDIBits(cv.dc, 0, 0, w, h, 0, 0, w, h, p.bits(), p.info(), DIB_RGB_COLORS, SRCCOPY),
                  h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(cv.At(x, y), ToColorRef(pixels[size_t(y * w + x)])) << x << "," << y;

        // And back out at the same depth.
        std::vector<uint8_t> out(40 + 256 * 4 + 64 * h, 0);
        auto* info = reinterpret_cast<BITMAPINFO*>(out.data());
        info->bmiHeader =
            BITMAPINFOHEADER{40, w, c.topDown ? -h : h, 1, WORD(c.bitCount), BI_RGB, 0, 0, 0, 0, 0};
        ASSERT_NE(GetDIBits(cv.dc, cv.bitmap, 0, UINT(h), nullptr, info, DIB_RGB_COLORS), 0);
        const size_t stride = ((size_t(w) * size_t(c.bitCount) + 31) / 32) * 4;
        EXPECT_EQ(info->bmiHeader.biSizeImage, stride * size_t(h));
        std::vector<uint8_t> bits(info->bmiHeader.biSizeImage);
        ASSERT_EQ(GetDIBits(cv.dc, cv.bitmap, 0, UINT(h), bits.data(), info, DIB_RGB_COLORS), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(Unpack(info, bits.data(), x, y), pixels[size_t(y * w + x)]) << x << "," << y;
    }
}

TEST(PackedBitmaps, SourceRowsOfABottomUpPictureCountFromTheBottom) {
    // Four rows, each its own colour, drawn one row at a time.
    const std::vector<uint32_t> rows{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<uint32_t> pixels;
    for (uint32_t r : rows)
        pixels.insert(pixels.end(), 2, r);
    PackedBitmap p = Pack(24, 2, 4, false, {}, pixels);
    Canvas cv(2, 1);
    StretchDIBits(cv.dc, 0, 0, 2, 1, 0, 0, 2, 1, p.bits(), p.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(cv.At(0, 0), RGB(255, 255, 255)) << "ySrc 0 is the bottom row";
    StretchDIBits(cv.dc, 0, 0, 2, 1, 0, 3, 2, 1, p.bits(), p.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(cv.At(0, 0), RGB(255, 0, 0));
    Canvas all(2, 4);
    EXPECT_EQ(SetDIBitsToDevice(all.dc, 0, 0, 2, 4, 0, 0, 0, 4, p.bits(), p.info(), DIB_RGB_COLORS), 4);
    EXPECT_EQ(all.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(all.At(1, 3), RGB(255, 255, 255));
}

TEST(PackedBitmaps, BadHeadersAreRefused) {
    struct Case {
        const char* name;
        BITMAPINFOHEADER header;
    } cases[] = {
        {"compressed", {40, 4, 4, 1, 8, BI_RLE8, 0, 0, 0, 0, 0}},
        {"depth 2", {40, 4, 4, 1, 2, BI_RGB, 0, 0, 0, 0, 0}},
        {"zero width", {40, 0, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}},
        {"negative width", {40, -4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}},
        {"zero height", {40, 4, 0, 1, 24, BI_RGB, 0, 0, 0, 0, 0}},
        {"short header", {12, 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}},
        {"table too long", {40, 4, 4, 1, 4, BI_RGB, 0, 0, 0, 17, 0}},
        {"huge", {40, 100000, 100000, 1, 32, BI_RGB, 0, 0, 0, 0, 0}},
    };
    std::vector<uint8_t> buffer(40 + 1024 + 256, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memcpy(buffer.data(), &c.header, 40);
        auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
        Canvas cv(4, 4);
        EXPECT_EQ(
            StretchDIBits(cv.dc, 0, 0, 4, 4, 0, 0, 4, 4, buffer.data() + 1064, info, DIB_RGB_COLORS, SRCCOPY),
            0);
        void* bits = nullptr;
        EXPECT_EQ(CreateDIBSection(cv.dc, info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(PackedBitmaps, DrawingIntoASectionUpdatesItsPixels) {
    struct Case {
        int bitCount;
        std::vector<RGBQUAD> table;
    } cases[] = {
        {1, {{0, 0, 0, 0}, {255, 255, 255, 0}}},
        {4, {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}}},
        {8, {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}}},
        {16, {}},
        {24, {}},
        {32, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        std::vector<uint8_t> buffer(40 + 1024, 0);
        BITMAPINFOHEADER h{40, 9, 5, 1, WORD(c.bitCount), BI_RGB, 0, 0, 0, DWORD(c.table.size()), 0};
        std::memcpy(buffer.data(), &h, 40);
        if (!c.table.empty())
            std::memcpy(buffer.data() + 40, c.table.data(), c.table.size() * 4);
        auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        ASSERT_NE(bits, nullptr);
        const size_t stride = ((9 * size_t(c.bitCount) + 31) / 32) * 4;
        if (c.bitCount == 8)
            static_cast<uint8_t*>(bits)[0] = 3; // bottom-left: the second blue entry
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, section);
        // White everywhere but the bottom-left pixel, which the drawing leaves alone.
        RECT r{0, 0, 9, 4};
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT r2{1, 4, 9, 5};
        FillRect(dc, &r2, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        BITMAPINFO* sectionInfo = info;
        const auto* b = static_cast<const uint8_t*>(bits);
        const uint32_t white = c.bitCount == 16 ? 0xF8F8F8u : 0xFFFFFFu; // 5 bits a channel
        EXPECT_EQ(Unpack(sectionInfo, b, 4, 0), white) << "top row is the last in memory";
        EXPECT_EQ(Unpack(sectionInfo, b, 8, 4), white);
        if (c.bitCount == 8)
            EXPECT_EQ(b[0], 3) << "an untouched pixel keeps its own index";
        else
            EXPECT_EQ(Unpack(sectionInfo, b, 0, 4), 0u);
        // Single pixels go straight into the section's bytes, neighbours kept.
        EXPECT_EQ(SetPixel(dc, 8, 0, RGB(0, 0, 0)), RGB(0, 0, 0));
        EXPECT_EQ(Unpack(sectionInfo, b, 8, 0), 0u);
        EXPECT_EQ(Unpack(sectionInfo, b, 7, 0), white);
        EXPECT_EQ(GetPixel(dc, 8, 0), RGB(0, 0, 0));
        // And the section's own bytes show through the context.
        std::memset(static_cast<uint8_t*>(bits) + stride * 4, 0, stride);
        EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 0));
        BITMAP bm;
        ASSERT_EQ(GetObject(section, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmWidth, 9);
        EXPECT_EQ(bm.bmBitsPixel, c.bitCount);
        EXPECT_EQ(bm.bmBits, bits);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(section);
    }
}

} // namespace
