#include "outside/include/TovaJpeg.h"
#include "outside/imagecodec/tests/DibChecks.h"
#include "outside/imagecodec/tests/LibraryUnderTest.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using fixtures::Bytes;

class TovaJpegTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lib.Loaded());
        decode = lib.Get<JpegDecoderProc>(kJpegDecoderName);
        encode = lib.Get<JpegCoderProc>(kJpegCoderName);
        ASSERT_NE(decode, nullptr);
        ASSERT_NE(encode, nullptr);
    }
    testlib::Library lib{"TovaJpeg.dll"};
    testlib::TempFolder dir;
    JpegDecoderProc decode = nullptr;
    JpegCoderProc encode = nullptr;
};

Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

TEST_F(TovaJpegTest, DecodesEveryKindOfJpegIntoABottomUpBitmap) {
    const struct {
        const char* name;
        int w, h;
        fixtures::JpegOptions o;
    } cases[] = {
        {"JFIF", 320, 240, {}},
        {"odd size", 33, 17, {}},
        {"one pixel", 1, 1, {}},
        {"large enough for the page warmer", 2100, 1500, {}},
        {"Exif with thumbnail", 160, 90, {.jfifVersion = 0, .exifVersion = 2, .exifThumbnail = true}},
        {"progressive", 64, 48, {.progressive = true}},
        {"greyscale", 40, 30, {.grayscale = true}},
        {"Adobe CMYK", 40, 30, {.jfifVersion = 0, .cmyk = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("in.jpg");
        ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(c.w, c.h, c.o)));
        int w = -1, h = -1;
        HGLOBAL dib = decode(path.c_str(), &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        testlib::ExpectPatternDib(dib, c.w, c.h, c.w < 4 ? 40 : 16, c.o.grayscale);
        EXPECT_EQ(GlobalLockCount(dib), 0u);
        GlobalFree(dib);
    }
}

Bytes Cut(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + std::min(n, b.size()));
}

TEST_F(TovaJpegTest, DamagedFilesGiveNoBitmap) {
    const Bytes good = fixtures::MakeJpeg(128, 96);
    Bytes badFrame = good;
    // Find the frame header and give it zero components.
    for (size_t i = 2; i + 9 < badFrame.size(); ++i)
        if (badFrame[i] == 0xFF && badFrame[i + 1] == 0xC0) {
            badFrame[i + 9] = 0;
            break;
        }
    Bytes huge = good;
    // The frame claims 30000 x 30000 pixels; the scan holds far fewer.
    for (size_t i = 2; i + 9 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0x75;
            huge[i + 6] = 0x30;
            huge[i + 7] = 0x75;
            huge[i + 8] = 0x30;
            break;
        }
    Bytes noisyScan = good;
    for (size_t i = good.size() / 2; i < good.size() - 2; ++i)
        noisyScan[i] = 0xFF; // markers everywhere in the scan
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"SOI only", {0xFF, 0xD8}},
        {"cut in the headers", Cut(good, 100)},
        {"cut in the scan", Cut(good, good.size() / 2)},
        {"cut before the end marker", Cut(good, good.size() - 2)},
        {"frame header without components", badFrame},
        {"frame larger than its scan", huge},
        {"bitmap named .jpg", fixtures::MakeBmp(8, 8, 24)},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.jpg");
        ASSERT_TRUE(fixtures::WriteFile(path, c.bytes));
        int w = -1, h = -1;
        HGLOBAL dib = decode(path.c_str(), &w, &h);
        EXPECT_EQ(dib, nullptr);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        if (dib)
            GlobalFree(dib);
    }
    int w = 0, h = 0;
    EXPECT_EQ(decode(dir.File("missing.jpg").c_str(), &w, &h), nullptr);
    EXPECT_EQ(decode(nullptr, &w, &h), nullptr);
    EXPECT_EQ(decode(dir.Path().c_str(), &w, &h), nullptr) << "a folder";
    ASSERT_EQ(mkfifo(dir.File("fifo.jpg").c_str(), 0600), 0);
    EXPECT_EQ(decode(dir.File("fifo.jpg").c_str(), &w, &h), nullptr)
        << "a FIFO, without waiting for a writer";
}

// Headers that claim far more picture than the file's data can hold: refused as damaged,
// before the claimed size is allocated (each would cost gigabytes otherwise).
TEST_F(TovaJpegTest, PicturesTheirDataCannotHoldAreRefused) {
    fixtures::JpegOptions arith;
    arith.arithmetic = true;
    fixtures::JpegOptions arithProgressive = arith;
    arithProgressive.progressive = true;
    fixtures::JpegOptions progressive;
    progressive.progressive = true;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"arithmetic, 37800 x 37800", fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16, arith), 37800, 37800)},
        {"arithmetic progressive", fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16, arithProgressive), 37800, 37800)},
        {"Huffman progressive", fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16, progressive), 37800, 37800)},
        {"Huffman, widest possible", fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16), 65500, 16)},
        // Below the size any file may cost: the scan's early end is what refuses it.
        {"Huffman, 2000 x 1500", fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16), 2000, 1500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 2000u);
        const std::string path = dir.File("bomb.jpg");
        ASSERT_TRUE(fixtures::WriteFile(path, c.bytes));
        int w = -1, h = -1;
        HGLOBAL dib = decode(path.c_str(), &w, &h);
        EXPECT_EQ(dib, nullptr);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        if (dib)
            GlobalFree(dib);
    }
    // Arithmetic coders drop a scan's trailing zero bytes, so a real picture's data may end
    // early: such pictures within what their size allows still decode.
    for (const auto& o : {arith, arithProgressive}) {
        const std::string path = dir.File("arith.jpg");
        ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(600, 400, o)));
        int w = 0, h = 0;
        HGLOBAL dib = decode(path.c_str(), &w, &h);
        EXPECT_EQ(w, 600);
        EXPECT_EQ(h, 400);
        testlib::ExpectPatternDib(dib, 600, 400, 16, false);
        GlobalFree(dib);
    }
}

TEST_F(TovaJpegTest, EncodesEveryDepthAndLeavesTheCallersBitmapAlone) {
    for (int bpp : {1, 4, 8, 16, 24, 32})
        for (WORD option : {WORD(0), kJpegOptionSubsample}) {
            SCOPED_TRACE(testing::Message() << bpp << " bpp, option " << option);
            HGLOBAL src = testlib::PatternDib(37, 21, bpp);
            Bytes before(GlobalSize(src));
            std::memcpy(before.data(), GlobalLock(src), before.size());
            GlobalUnlock(src);
            const std::string path = dir.File("out.jpg");
            EXPECT_EQ(encode(path.c_str(), src, 90, option), kJpegCoderOk);
            EXPECT_EQ(GlobalLockCount(src), 0u);
            EXPECT_EQ(std::memcmp(before.data(), GlobalLock(src), before.size()), 0);
            GlobalUnlock(src);
            int w = 0, h = 0;
            HGLOBAL back = decode(path.c_str(), &w, &h);
            EXPECT_EQ(w, 37);
            EXPECT_EQ(h, 21);
            if (bpp >= 16)
                testlib::ExpectPatternDib(back, 37, 21, 20);
            GlobalFree(back);
            GlobalFree(src);
        }
}

// Corrupts a fresh pattern bitmap so that the coder must refuse it.
HGLOBAL Spoilt(int how) {
    HGLOBAL b = testlib::PatternDib(16, 8, 24);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(b));
    switch (how) {
    case 0:
        h->biCompression = BI_RLE8;
        break;
    case 1:
        h->biHeight = -8;
        break;
    case 2:
        h->biHeight = 4000;
        break;
    case 3:
        h->biBitCount = 7;
        break;
    case 4:
        h->biSize = 0x7FFFFFFF;
        break;
    }
    GlobalUnlock(b);
    return b;
}

TEST_F(TovaJpegTest, FailuresLeaveTheExistingFileAsItWas) {
    const std::string path = dir.File("keep.jpg");
    const Bytes original = fixtures::MakeJpeg(64, 48);
    const char* spoilNames[] = {"compressed", "top-down", "rows past the block", "odd depth",
                                "header past the block"};
    for (int how = 0; how < 5; ++how) {
        SCOPED_TRACE(spoilNames[how]);
        ASSERT_TRUE(fixtures::WriteFile(path, original));
        HGLOBAL b = Spoilt(how);
        EXPECT_EQ(encode(path.c_str(), b, 75, 1), kJpegCoderBadBitmap);
        EXPECT_EQ(ReadAll(path), original);
        GlobalFree(b);
    }
    HGLOBAL good = testlib::PatternDib(400, 300, 24);
    {
        // The disk fills up part way through the new file.
        testlib::FullDisk full(4096);
        EXPECT_EQ(encode(path.c_str(), good, 75, 1), kJpegCoderDiskFull);
    }
    EXPECT_EQ(ReadAll(path), original) << "a full disk keeps the old file whole";
    EXPECT_EQ(encode(dir.File("no/such/folder.jpg").c_str(), good, 75, 1), kJpegCoderWriteFailed);
    EXPECT_EQ(encode(nullptr, good, 75, 1), kJpegCoderBadArguments);
    EXPECT_EQ(encode(path.c_str(), nullptr, 75, 1), kJpegCoderBadArguments);
    GlobalFree(good);
    // Nothing but the original is left in the folder (no temporary files).
    EXPECT_EQ(system(("test $(ls -A '" + dir.Path() + "' | wc -l) -eq 1").c_str()), 0);
}

} // namespace
