// Checks on packed bitmaps that the stand-ins hand back.
#pragma once

#include "platform/base/Memory.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace testlib {

inline uint32_t Stride24(int w) {
    return ((uint32_t(w) * 24 + 31) & ~31u) / 8;
}

// A 24-bit bottom-up packed bitmap of w x h whose pixels follow the fixture pattern within
// `tolerance` levels per channel.
inline void ExpectPatternDib(HGLOBAL dib, int w, int h, int tolerance = 16, bool grey = false) {
    ASSERT_NE(dib, nullptr);
    ASSERT_GE(GlobalSize(dib), 40 + size_t(Stride24(w)) * h);
    auto* p = static_cast<const BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER hdr;
    std::memcpy(&hdr, p, sizeof hdr);
    EXPECT_EQ(hdr.biSize, 40u);
    EXPECT_EQ(hdr.biWidth, w);
    EXPECT_EQ(hdr.biHeight, h);
    EXPECT_EQ(hdr.biBitCount, 24);
    EXPECT_EQ(hdr.biCompression, BI_RGB);
    EXPECT_EQ(hdr.biSizeImage, Stride24(w) * uint32_t(h));
    int bad = 0;
    const int points[][2] = {{0, 0},         {w - 1, 0},     {0, h - 1},
                             {w - 1, h - 1}, {w / 2, h / 2}, {w / 3, 2 * h / 3}};
    for (const auto& pt : points) {
        const int x = pt[0], y = pt[1];
        uint8_t want[3];
        fixtures::PatternColor(x, y, w, h, want);
        if (grey)
            want[0] = want[2] = want[1];
        const BYTE* got = p + 40 + size_t(h - 1 - y) * Stride24(w) + 3 * x; // bottom-up rows
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(got[c]) - int(want[c])) > tolerance && bad++ < 3)
                ADD_FAILURE() << "pixel (" << x << "," << y << ") channel " << c << ": " << int(got[c])
                              << " vs " << int(want[c]);
    }
    GlobalUnlock(dib);
}

// A packed bitmap of the fixture pattern at any depth: palette depths hold a grey ramp.
inline HGLOBAL PatternDib(int w, int h, int bpp) {
    const uint32_t colours = bpp <= 8 ? (1u << bpp) : 0;
    const uint32_t stride = ((uint32_t(w) * bpp + 31) & ~31u) / 8;
    HGLOBAL b = GlobalAlloc(GHND, 40 + 4 * colours + size_t(stride) * h);
    auto* p = static_cast<BYTE*>(GlobalLock(b));
    BITMAPINFOHEADER hdr{40, w, h, 1, WORD(bpp), BI_RGB, stride * uint32_t(h), 0, 0, 0, 0};
    std::memcpy(p, &hdr, sizeof hdr);
    for (uint32_t k = 0; k < colours; ++k) {
        const BYTE g = BYTE(255 * k / (colours - 1));
        p[40 + 4 * k] = p[41 + 4 * k] = p[42 + 4 * k] = g;
    }
    BYTE* bits = p + 40 + 4 * colours;
    for (int y = 0; y < h; ++y) {
        BYTE* row = bits + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            uint8_t c[3];
            fixtures::PatternColor(x, y, w, h, c);
            switch (bpp) {
            case 1:
                if (c[1] >= 128)
                    row[x / 8] |= BYTE(0x80 >> (x % 8));
                break;
            case 4:
                row[x / 2] |= BYTE((x % 2) ? (c[1] >> 4) : (c[1] & 0xF0));
                break;
            case 8:
                row[x] = c[1];
                break;
            case 16: {
                const unsigned v =
                    unsigned(c[0] >> 3) | (unsigned(c[1] >> 3) << 5) | (unsigned(c[2] >> 3) << 10);
                row[2 * x] = BYTE(v);
                row[2 * x + 1] = BYTE(v >> 8);
                break;
            }
            default:
                std::memcpy(row + x * (bpp / 8), c, 3);
            }
        }
    }
    GlobalUnlock(b);
    return b;
}

} // namespace testlib
