#include "outside/include/Quorbel.h"
#include "outside/include/Ulmeric32.h"
#include "platform/base/Library.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace dvfixtures;

namespace {

int Stride(int width) {
    return ((width * 24 + 31) / 32) * 4;
}

struct Image {
    SHORT result = 0;
    Bytes bytes;
    BITMAPINFOHEADER header{};

    const uint8_t* At(int x, int yFromTop) const {
        const int row = header.biHeight - 1 - yFromTop;
        return bytes.data() + 40 + size_t(row) * Stride(header.biWidth) + size_t(x) * 3;
    }
    // Mean blue, green, red over a rectangle given from the top.
    std::array<double, 3> Mean(int x0, int y0, int w, int h) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += At(x, y)[c];
        for (double& s : sum)
            s /= double(w * h);
        return sum;
    }
    bool DarkRow(int y, std::initializer_list<int> columns) const {
        for (int x : columns) {
            const uint8_t* p = At(x, y);
            if (p[0] > 21 || p[1] > 21 || p[2] > 21)
                return false;
        }
        return true;
    }
};

Image Decode(const Bytes& still, DWORD flags, SHORT top = 0, SHORT bottom = 0, SHORT left = 0,
             SHORT right = 0, size_t destination = DV_OUTPUT_BYTES) {
    Image out;
    out.bytes.assign(destination, 0xEE);
    DvDecodeRecord r;
    r.source = still.data();
    r.sourceLength = still.size();
    r.destination = out.bytes.data();
    r.destinationLength = destination;
    r.flags = flags;
    r.cropTop = top;
    r.cropBottom = bottom;
    r.cropLeft = left;
    r.cropRight = right;
    out.result = dvcdec(&r);
    if (out.result == DV_OK)
        std::memcpy(&out.header, out.bytes.data(), 40);
    return out;
}

Image Thumbnail(const Bytes& still, DWORD flags) {
    Image out;
    out.bytes.assign(40 + 272 * 72, 0);
    QuorbelParam p;
    p.source = still.data();
    p.sourceLength = still.size();
    p.destination = out.bytes.data();
    p.destinationLength = out.bytes.size();
    p.flags = flags;
    out.result = mkbmp(&p);
    if (out.result == QB_OK)
        std::memcpy(&out.header, out.bytes.data(), 40);
    return out;
}

// Encoded stills are made once per picture and system.
const Bytes& Still(TestPicture picture, DvSystem system) {
    static std::map<std::pair<int, int>, Bytes> cache;
    Bytes& b = cache[{int(picture), int(system)}];
    if (b.empty())
        b = MakeDvf(EncodeDvFrame(picture, system), system);
    return b;
}

} // namespace

TEST(DvStillDecoder, RefusesWhatItCannotDecodeAndWritesNothing) {
    const Bytes& good = Still(TestPicture::Grey, DvSystem::Ntsc525);
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* what;
        size_t offset; // a byte to change, or npos
        uint8_t value;
        long lengthDelta;
        DWORD flags;
        SHORT top, bottom, left, right;
        size_t destination;
        SHORT expected;
    } cases[] = {
        {"DCF magic", 0, 'C', 0, 0x20, 0, 0, 0, 0, DV_OUTPUT_BYTES, DV_ERR_FORMAT},
        {"version 1.01", 7, '1', 0, 0x20, 0, 0, 0, 0, DV_OUTPUT_BYTES, DV_ERR_FORMAT},
        {"header cut short", std::string::npos, 0, -long(good.size()) + 31, 0x20, 0, 0, 0, 0, DV_OUTPUT_BYTES,
         DV_ERR_SHORT_SOURCE},
        {"payload one byte short", std::string::npos, 0, -1, 0x20, 0, 0, 0, 0, DV_OUTPUT_BYTES,
         DV_ERR_SHORT_SOURCE},
        {"no shape", std::string::npos, 0, 0, 0x4000001, 0, 0, 0, 0, DV_OUTPUT_BYTES, DV_ERR_BAD_OPTIONS},
        {"two shapes", std::string::npos, 0, 0, 0x30, 0, 0, 0, 0, DV_OUTPUT_BYTES, DV_ERR_BAD_OPTIONS},
        {"negative crop", std::string::npos, 0, 0, 0x20, -1, 0, 0, 0, DV_OUTPUT_BYTES, DV_ERR_BAD_OPTIONS},
        {"crop leaves no width", std::string::npos, 0, 0, 0x20, 0, 0, 320, 320, DV_OUTPUT_BYTES,
         DV_ERR_BAD_OPTIONS},
        {"crop leaves no letterbox", std::string::npos, 0, 0, 0x80, 200, 152, 0, 0, DV_OUTPUT_BYTES,
         DV_ERR_BAD_OPTIONS},
        {"destination one byte short", std::string::npos, 0, 0, 0x20, 0, 0, 0, 0, 40 + 1920 * 480 - 1,
         DV_ERR_SMALL_DESTINATION},
        {"exact destination", std::string::npos, 0, 0, 0x20, 0, 0, 0, 0, 40 + 1920 * 480, DV_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes still = good;
        if (c.offset != std::string::npos)
            still[c.offset] = c.value;
        still.resize(size_t(long(still.size()) + c.lengthDelta));
        const Image o = Decode(still, c.flags, c.top, c.bottom, c.left, c.right, c.destination);
        EXPECT_EQ(o.result, c.expected);
        if (c.expected != DV_OK) {
            for (uint8_t b : o.bytes)
                ASSERT_EQ(b, 0xEE);
        }
    }
}

TEST(DvStillDecoder, ShapesOfEveryModeAndSystem) {
    struct Case {
        DWORD flags;
        SHORT top, bottom, left, right;
        int width525, height525, width625, height625;
    } cases[] = {
        {0x4000110, 0, 0, 0, 0, 720, 480, 720, 576}, {0x4000110, 9, 9, 9, 9, 720, 480, 720, 576},
        {0x4000121, 0, 0, 0, 0, 640, 480, 640, 480}, {0x4000120, 8, 16, 5, 7, 628, 456, 628, 456},
        {0x4000140, 0, 0, 0, 0, 640, 360, 640, 360}, {0x4010140, 2, 2, 0, 3, 637, 356, 637, 356},
        {0x4000180, 0, 0, 0, 0, 640, 352, 640, 352}, {0x4080180, 0, 12, 1, 0, 639, 340, 639, 340},
    };
    for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "system " << int(system) << " flags " << std::hex << c.flags);
            const Image o =
                Decode(Still(TestPicture::Grey, system), c.flags, c.top, c.bottom, c.left, c.right);
            ASSERT_EQ(o.result, DV_OK);
            const int w = system == DvSystem::Ntsc525 ? c.width525 : c.width625;
            const int h = system == DvSystem::Ntsc525 ? c.height525 : c.height625;
            EXPECT_EQ(o.header.biWidth, w);
            EXPECT_EQ(o.header.biHeight, h);
            EXPECT_EQ(o.header.biBitCount, 24);
            EXPECT_EQ(o.header.biCompression, BI_RGB);
            EXPECT_EQ(o.header.biSizeImage, DWORD(Stride(w) * h));
            EXPECT_LE(40 + o.header.biSizeImage, DV_OUTPUT_BYTES);
            const auto mean = o.Mean(0, 0, w, h);
            for (double m : mean)
                EXPECT_NEAR(m, 128, 4);
        }
}

// The full decode and the DC thumbnail of one still must show the same picture: the mean
// colour of every 8 x 8 block region of the decoded picture against the thumbnail's pixels.
TEST(DvStillDecoder, AgreesWithTheThumbnailLibrary) {
    for (TestPicture picture : {TestPicture::ColourBars, TestPicture::Grey, TestPicture::Letterbox})
        for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
            SCOPED_TRACE(testing::Message() << "picture " << int(picture) << " system " << int(system));
            const Bytes& still = Still(picture, system);
            for (DWORD mode : {0x20u, 0x40u, 0x80u}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode);
                const Image full = Decode(still, 0x4000000 | mode);
                const Image small = Thumbnail(still, mode);
                ASSERT_EQ(full.result, DV_OK);
                ASSERT_EQ(small.result, QB_OK);
                ASSERT_EQ(full.header.biWidth, small.header.biWidth * 8);
                ASSERT_EQ(full.header.biHeight, small.header.biHeight * 8);
                // Regions of 4 x 4 thumbnail pixels, away from the bar edges. The thumbnail's colour
                // conversion is a rough one, so the tolerance is a third of a bar's swing.
                for (int by = 0; by + 4 <= small.header.biHeight; by += 4)
                    for (int bar = 0; bar < 8; ++bar) {
                        const int bx = bar * 10 + 3;
                        const auto a = small.Mean(bx, by, 4, 4);
                        const auto b = full.Mean(bx * 8, by * 8, 32, 32);
                        for (int c = 0; c < 3; ++c)
                            ASSERT_NEAR(a[c], b[c], 64) << "region " << bx << "," << by << " channel " << c;
                    }
                if (picture == TestPicture::Letterbox && mode == 0x80) {
                    // Both windows lie inside the lit part of the picture.
                    EXPECT_FALSE(small.DarkRow(0, {10, 30, 50, 70}));
                    EXPECT_FALSE(small.DarkRow(small.header.biHeight - 1, {10, 30, 50, 70}));
                    EXPECT_FALSE(full.DarkRow(0, {80, 240, 400, 560}));
                    EXPECT_FALSE(full.DarkRow(full.header.biHeight - 1, {80, 240, 400, 560}));
                }
            }
        }
}

TEST(DvStillDecoder, LetterboxWindowEndsAtTheLastLitRow) {
    for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
        const Image whole = Decode(Still(TestPicture::Letterbox, system), 0x20);
        const Image box = Decode(Still(TestPicture::Letterbox, system), 0x80);
        ASSERT_EQ(whole.result, DV_OK);
        ASSERT_EQ(box.result, DV_OK);
        int last = 479;
        while (last >= 0 && whole.DarkRow(last, {80, 240, 400, 560}))
            --last;
        const int band = 480 / 8; // the band in 4:3 rows
        EXPECT_NEAR(last, 479 - band, 4);
        for (int y = 0; y < 352; y += 17)
            ASSERT_EQ(std::memcmp(box.At(0, y), whole.At(0, last - 351 + y), 640 * 3), 0) << "row " << y;
    }
}

TEST(DvStillDecoder, DamagedStillsFailOrDecodeWithoutHarm) {
    std::mt19937 random(7);
    for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
        const Bytes& good = Still(TestPicture::ColourBars, system);
        for (int round = 0; round < 6; ++round) {
            Bytes still = good;
            // Noise over the payload, more of it each round; the header stays valid.
            for (int k = 0; k < (round + 1) * 4000; ++k)
                still[32 + random() % (still.size() - 32)] = uint8_t(random());
            if (round == 5)
                std::fill(still.begin() + 32, still.end(), 0xFF);
            const Image o = Decode(still, 0x20);
            EXPECT_TRUE(o.result == DV_OK || o.result == DV_ERR_DECODE) << o.result;
        }
    }
}

TEST(DvStillDecoder, ReachedByNameAndAsOrdinalTwo) {
    for (const char* name : {"Ulmeric32", "Ulmeric32.dll", "ULMERIC32.DLL"}) {
        SCOPED_TRACE(name);
        HMODULE lib = LoadLibrary(name);
        ASSERT_NE(lib, nullptr) << GetLibraryError();
        void* byName = GetProcAddress(lib, "dvcdec");
        EXPECT_NE(byName, nullptr);
        EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(2)), byName);
        FreeLibrary(lib);
    }
}
