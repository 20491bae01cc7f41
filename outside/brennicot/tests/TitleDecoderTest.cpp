#include "outside/include/Brennicot.h"
#include "platform/base/Memory.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace dvfixtures;

namespace {

HGLOBAL Block(const Bytes& bytes) {
    HGLOBAL h = GlobalAlloc(GHND, bytes.size());
    if (!bytes.empty())
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

struct Decoded {
    SHORT result = -1;
    HGLOBAL bitmap = reinterpret_cast<HGLOBAL>(1);
    int width = -1, height = -1;
};

Decoded DecodeTitle(const Bytes& file, bool misspelt = true) {
    Decoded d;
    HGLOBAL h = Block(file);
    d.result =
        (misspelt ? TitleDecrder : TitleDecoder)(h, &d.bitmap, &d.width, &d.height, TTL_DECODE_DEFAULT);
    EXPECT_EQ(GlobalLockCount(h), 0u) << "the file block is left as it was given";
    GlobalFree(h);
    return d;
}

} // namespace

TEST(TitleDecoder, DecodesBarsBottomUpUnderBothNames) {
    for (bool misspelt : {true, false}) {
        Decoded d = DecodeTitle(MakeBarsTitle(161, 7), misspelt);
        ASSERT_EQ(d.result, TTL_OK);
        ASSERT_NE(d.bitmap, nullptr);
        EXPECT_EQ(d.width, 161);
        EXPECT_EQ(d.height, 7);
        auto* p = static_cast<const BYTE*>(GlobalLock(d.bitmap));
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, 40);
        const int stride = ((161 * 24 + 31) / 32) * 4;
        EXPECT_EQ(h.biWidth, 161);
        EXPECT_EQ(h.biHeight, 7);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biSizeImage, DWORD(stride * 7));
        EXPECT_EQ(GlobalSize(d.bitmap), size_t(40 + stride * 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 161; ++x) {
                const Rgb want = kBarColours[std::min(7, x * 8 / 161)];
                const BYTE* px = p + 40 + size_t(y) * stride + x * 3;
                ASSERT_EQ(px[0], want.b);
                ASSERT_EQ(px[1], want.g);
                ASSERT_EQ(px[2], want.r);
            }
        GlobalUnlock(d.bitmap);
        GlobalFree(d.bitmap);
    }
    // Rows come top first in the file: a title with a red top row has it last in the bitmap.
    Decoded d = DecodeTitle(MakeTitle(2, 2, {{255, 0, 0}, {0, 0, 255}}, {0, 0, 1, 1}));
    ASSERT_EQ(d.result, TTL_OK);
    auto* p = static_cast<const BYTE*>(GlobalLock(d.bitmap));
    EXPECT_EQ(p[40 + 2], 0); // bottom row: blue
    EXPECT_EQ(p[40 + 0], 255);
    EXPECT_EQ(p[40 + 8 + 2], 255); // top row: red
    GlobalUnlock(d.bitmap);
    GlobalFree(d.bitmap);
}

TEST(TitleDecoder, RefusesBadFieldsAndRuns) {
    const Bytes good = MakeTitle(3, 2, {{1, 2, 3}, {4, 5, 6}}, {0, 0, 1, 1, 1, 0});
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes; // written at offset
        SHORT expected;
    } cases[] = {
        {"magic", 0, {'M', 'Q', 'T', 'X'}, TTL_ERR_FORMAT},
        {"version 2", 4, {2, 0}, TTL_ERR_FORMAT},
        {"width 0", 6, {0, 0}, TTL_ERR_FORMAT},
        {"width 1025", 6, {0x01, 0x04}, TTL_ERR_FORMAT},
        {"height 0", 8, {0, 0}, TTL_ERR_FORMAT},
        {"no colours", 10, {0, 0}, TTL_ERR_FORMAT},
        {"257 colours", 10, {0x01, 0x01}, TTL_ERR_FORMAT},
        {"palette longer than the file", 10, {0xFF, 0}, TTL_ERR_TRUNCATED},
        {"empty run", 20, {0, 0}, TTL_ERR_FORMAT},
        {"colour outside the palette", 20, {2, 2}, TTL_ERR_FORMAT},
        {"run past the picture", 20, {7, 0}, TTL_ERR_FORMAT},
        {"picture larger than its runs", 6, {4, 0}, TTL_ERR_TRUNCATED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = good;
        std::memcpy(file.data() + c.offset, c.bytes.data(), c.bytes.size());
        Decoded d = DecodeTitle(file);
        EXPECT_EQ(d.result, c.expected);
        EXPECT_EQ(d.bitmap, nullptr);
    }
    // Every cut of a good file fails cleanly.
    for (size_t n = 0; n < good.size(); ++n) {
        Decoded d = DecodeTitle(Bytes(good.begin(), good.begin() + long(n)));
        EXPECT_NE(d.result, TTL_OK) << n;
        EXPECT_EQ(d.bitmap, nullptr) << n;
    }
    // Bytes after the last run are ignored.
    Bytes longer = good;
    longer.push_back(9);
    Decoded d = DecodeTitle(longer);
    EXPECT_EQ(d.result, TTL_OK);
    GlobalFree(d.bitmap);
}

TEST(TitleDecoder, MissingArgumentsAreRefused) {
    HGLOBAL h = Block(MakeBarsTitle(8, 8));
    HGLOBAL out = nullptr;
    int w = 0, hh = 0;
    EXPECT_EQ(TitleDecrder(nullptr, &out, &w, &hh, TTL_DECODE_DEFAULT), TTL_ERR_ARGUMENT);
    EXPECT_EQ(TitleDecrder(h, nullptr, &w, &hh, TTL_DECODE_DEFAULT), TTL_ERR_ARGUMENT);
    EXPECT_EQ(TitleDecrder(h, &out, nullptr, &hh, TTL_DECODE_DEFAULT), TTL_ERR_ARGUMENT);
    EXPECT_EQ(TitleDecrder(h, &out, &w, nullptr, TTL_DECODE_DEFAULT), TTL_ERR_ARGUMENT);
    GlobalFree(h);
}
