#include "browser/images/Dib.h"

#include "DibFixtures.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 4 24-bit source whose pixel (x, y) is (16x + y, 100 + x, 200 + y).
HGLOBAL Gradient4x4() {
    return MakeDib(4, 4, 24, [](int y, int b) {
        const int x = b / 3;
        return b % 3 == 0 ? 16 * x + y : b % 3 == 1 ? 100 + x : 200 + y;
    });
}

DibColor GradientAt(int x, int y) {
    return DibColor{BYTE(16 * x + y), BYTE(100 + x), BYTE(200 + y)};
}

struct Pair {
    CDib dest, src;
    Pair(HGLOBAL d, HGLOBAL s) {
        dest.Attach(d);
        src.Attach(s);
    }
    ~Pair() {
        DibFree(dest.Detach());
        DibFree(src.Detach());
    }
};

TEST(DibStretch, NearestNeighbourPicksEverySecondPixel) {
    Pair p(DibCreate(2, 2, 24), Gradient4x4());
    ASSERT_EQ(DibStretch(p.dest, 0, 0, 2, 2, p.src, 0, 0, 4, 4, FALSE), 0);
    EXPECT_EQ(Pixel24(p.dest, 0, 0), GradientAt(0, 0));
    EXPECT_EQ(Pixel24(p.dest, 1, 0), GradientAt(2, 0));
    EXPECT_EQ(Pixel24(p.dest, 0, 1), GradientAt(0, 2));
    EXPECT_EQ(Pixel24(p.dest, 1, 1), GradientAt(2, 2));
}

TEST(DibStretch, SupersamplingAveragesEachQuad) {
    Pair p(DibCreate(2, 2, 24), Gradient4x4());
    ASSERT_EQ(DibStretch(p.dest, 0, 0, 2, 2, p.src, 0, 0, 4, 4, TRUE), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            unsigned s[3] = {0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const DibColor c = GradientAt(2 * x + i, 2 * y + j);
                    s[0] += c.blue;
                    s[1] += c.green;
                    s[2] += c.red;
                }
            EXPECT_EQ(Pixel24(p.dest, x, y), (DibColor{BYTE(s[0] / 4), BYTE(s[1] / 4), BYTE(s[2] / 4)}))
                << x << "," << y;
        }
}

TEST(DibStretch, EnlargingNeverSupersamples) {
    Pair a(DibCreate(8, 8, 24), Gradient4x4());
    Pair b(DibCreate(8, 8, 24), Gradient4x4());
    ASSERT_EQ(DibStretch(a.dest, 0, 0, 8, 8, a.src, 0, 0, 4, 4, TRUE), 0);
    ASSERT_EQ(DibStretch(b.dest, 0, 0, 8, 8, b.src, 0, 0, 4, 4, FALSE), 0);
    EXPECT_EQ(std::memcmp(a.dest.GetBits(), b.dest.GetBits(), a.dest.GetHeader()->biSizeImage), 0);
    EXPECT_EQ(Pixel24(a.dest, 7, 7), GradientAt(3, 3));
    EXPECT_EQ(Pixel24(a.dest, 5, 2), GradientAt(2, 1));
    // Shrinking in one direction only is not supersampled either.
    Pair c(DibCreate(2, 8, 24), Gradient4x4());
    Pair d(DibCreate(2, 8, 24), Gradient4x4());
    ASSERT_EQ(DibStretch(c.dest, 0, 0, 2, 8, c.src, 0, 0, 4, 4, TRUE), 0);
    ASSERT_EQ(DibStretch(d.dest, 0, 0, 2, 8, d.src, 0, 0, 4, 4, FALSE), 0);
    EXPECT_EQ(std::memcmp(c.dest.GetBits(), d.dest.GetBits(), c.dest.GetHeader()->biSizeImage), 0);
}

TEST(DibStretch, EverySourceDepthLandsAsTwentyFourBits) {
    // 2 x 1 sources whose second pixel is the interesting one; the table entry i is
    // (i, 255 - i, i / 2).
    struct Case {
        WORD bits;
        std::vector<uint8_t> row;
        DibColor second;
    } cases[] = {
        {1, {0x40}, {1, 254, 0}},
        {4, {0x0B}, {11, 244, 5}},
        {8, {0, 77}, {77, 178, 38}},
        {16, {0, 0, 0x1F, 0x7C}, {248, 0, 248}},
        {24, {0, 0, 0, 10, 20, 30}, {10, 20, 30}},
        {32, {0, 0, 0, 0, 40, 50, 60, 70}, {40, 50, 60}},
    };
    for (const auto& c : cases) {
        Pair p(DibCreate(2, 1, 24), MakeDib(2, 1, c.bits, [&](int, int x) {
                   return size_t(x) < c.row.size() ? c.row[size_t(x)] : 0;
               }));
        ASSERT_EQ(DibStretch(p.dest, 0, 0, 2, 1, p.src, 0, 0, 2, 1, FALSE), 0) << c.bits;
        EXPECT_EQ(Pixel24(p.dest, 1, 0), c.second) << c.bits;
    }
}

TEST(DibStretch, Refusals) {
    struct Case {
        const char* what;
        WORD destBits;
        bool attachDest, attachSrc;
        int32_t destW, destH, srcW, srcH;
        DWORD compression;
    } cases[] = {
        {"destination not attached", 24, false, true, 2, 2, 4, 4, BI_RGB},
        {"source not attached", 24, true, false, 2, 2, 4, 4, BI_RGB},
        {"source width 0", 24, true, true, 2, 2, 0, 4, BI_RGB},
        {"source height 0", 24, true, true, 2, 2, 4, 0, BI_RGB},
        {"compressed source", 24, true, true, 2, 2, 4, 4, BI_RLE8},
        {"8-bit destination", 8, true, true, 2, 2, 4, 4, BI_RGB},
        {"32-bit destination", 32, true, true, 2, 2, 4, 4, BI_RGB},
        {"empty destination rectangle", 24, true, true, 0, 2, 4, 4, BI_RGB},
    };
    for (const auto& c : cases) {
        HGLOBAL dh = DibCreate(2, 2, c.destBits), sh = Gradient4x4();
        CDib dest, src;
        if (c.attachDest)
            dest.Attach(dh);
        if (c.attachSrc) {
            src.Attach(sh);
            src.GetHeader()->biCompression = c.compression;
        }
        EXPECT_EQ(DibStretch(dest, 0, 0, c.destW, c.destH, src, 0, 0, c.srcW, c.srcH, TRUE), 1) << c.what;
        dest.Detach();
        src.Detach();
        DibFree(dh);
        DibFree(sh);
    }
    // A source whose header claims more than its block holds is not read.
    Pair p(DibCreate(2, 2, 24), Gradient4x4());
    p.src.GetHeader()->biHeight = 400;
    EXPECT_EQ(DibStretch(p.dest, 0, 0, 2, 2, p.src, 0, 0, 4, 4, FALSE), 1);
    p.src.GetHeader()->biHeight = 4;
    // A rectangle placed wholly outside leaves nothing to do.
    EXPECT_EQ(DibStretch(p.dest, 5, 0, 2, 2, p.src, 0, 0, 4, 4, FALSE), 1);
}

TEST(DibStretch, WritesStayInsideTheDestinationBitmap) {
    // A rectangle larger than the destination bitmap: only the bitmap is written (the
    // sanitizer catches any write past the block).
    struct Case {
        int32_t x, y, w, h;
        BOOL supersample;
    } cases[] = {
        {0, 0, 100, 100, FALSE}, {0, 0, 100, 100, TRUE}, {2, 1, 50, 3, FALSE},
        {-3, -2, 40, 40, FALSE}, {3, 3, 4, 4, FALSE},
    };
    for (const auto& c : cases) {
        Pair p(DibCreate(4, 4, 24), MakeDib(64, 64, 24, [](int y, int x) { return x + y; }));
        EXPECT_EQ(DibStretch(p.dest, c.x, c.y, c.w, c.h, p.src, 0, 0, 64, 64, c.supersample), 0)
            << c.x << "," << c.w;
    }
    // Within the bitmap, the pixels outside the rectangle keep their values.
    Pair p(DibCreate(4, 4, 24), Gradient4x4());
    std::memset(p.dest.GetBits(), 0xEE, p.dest.GetHeader()->biSizeImage);
    ASSERT_EQ(DibStretch(p.dest, 2, 1, 4, 4, p.src, 0, 0, 4, 4, FALSE), 0);
    EXPECT_EQ(Pixel24(p.dest, 1, 1), (DibColor{0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(Pixel24(p.dest, 2, 0), (DibColor{0xEE, 0xEE, 0xEE}));
    // Columns and rows keep their own positions: destination (2, 1) shows source (2, 1).
    EXPECT_EQ(Pixel24(p.dest, 2, 1), GradientAt(2, 1));
    EXPECT_EQ(Pixel24(p.dest, 3, 3), GradientAt(3, 3));
}

TEST(DibStretch, ClipOffsetOfNarrowSourcesStaysInsideTheRow) {
    // 8-bit source 4 wide; a rectangle starting left of the bitmap adds the clip's source
    // offset to the column, which is kept inside the row at the right edge.
    Pair p(DibCreate(4, 1, 24), MakeDib(4, 1, 8, [](int, int x) { return 10 + x; }));
    ASSERT_EQ(DibStretch(p.dest, -1, 0, 5, 1, p.src, 0, 0, 4, 1, FALSE), 0);
    const auto entry = [](int i) { return DibColor{BYTE(i), BYTE(255 - i), BYTE(i / 2)}; };
    // step 4/5: destination column c reads int(c * 0.8) + 1.
    EXPECT_EQ(Pixel24(p.dest, 0, 0), entry(11));
    EXPECT_EQ(Pixel24(p.dest, 1, 0), entry(11));
    EXPECT_EQ(Pixel24(p.dest, 2, 0), entry(12));
    EXPECT_EQ(Pixel24(p.dest, 3, 0), entry(13));

    // Enlarging from left of the bitmap: every column would be past the source row.
    Pair q(DibCreate(8, 1, 24), MakeDib(4, 1, 8, [](int, int x) { return 10 + x; }));
    ASSERT_EQ(DibStretch(q.dest, -4, 0, 8, 1, q.src, 0, 0, 4, 1, FALSE), 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Pixel24(q.dest, x, 0), entry(13)) << x;
}

} // namespace
