#include "browser/images/ImageFiles.h"
#include "browser/images/Dib.h"
#include "browser/images/tests/CodecTestSupport.h"

#include <cstring>
#include <sys/stat.h>

namespace {

using namespace codectest;

class ImageFilesTest : public CodecTest {};

BITMAPINFOHEADER HeaderOf(HGLOBAL dib) {
    BITMAPINFOHEADER h{};
    std::memcpy(&h, GlobalLock(dib), sizeof h);
    GlobalUnlock(dib);
    return h;
}

uint32_t PixelOf(HGLOBAL dib, int x, int y) {
    CDib d;
    d.Attach(dib);
    const BITMAPINFOHEADER* h = d.GetHeader();
    const BYTE* row = d.GetBits() + size_t(h->biHeight - 1 - y) * d.GetStride();
    uint32_t v = 0;
    switch (h->biBitCount) {
    case 1:
        v = (row[x / 8] >> (7 - x % 8)) & 1;
        break;
    case 4:
        v = (x % 2) ? (row[x / 2] & 15) : (row[x / 2] >> 4);
        break;
    default:
        std::memcpy(&v, row + x * (h->biBitCount / 8), h->biBitCount / 8);
    }
    d.Detach();
    return v;
}

void ExpectFixturePixels(HGLOBAL dib, int w, int h, int bpp) {
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t want = fixtures::BmpPixelValue(x, y, bpp);
            if (bpp == 32)
                want &= 0xFFFFFF;
            uint32_t got = PixelOf(dib, x, y);
            if (bpp == 32)
                got &= 0xFFFFFF;
            if (got != want && bad++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << got << " != " << want;
        }
}

TEST_F(ImageFilesTest, LoadsBitmapsOfEveryDepth) {
    const struct {
        const char* name;
        int w, h, bpp;
        fixtures::BmpOptions o;
        DWORD sizeImage;
        DWORD clrUsed;
    } cases[] = {
        {"1 bit", 33, 17, 1, {}, 8 * 17, 2},
        {"4 bits", 33, 17, 4, {}, 20 * 17, 16},
        {"8 bits", 33, 17, 8, {}, 36 * 17, 256},
        {"16 bits", 33, 17, 16, {}, 68 * 17, 0},
        {"24 bits", 33, 17, 24, {}, 100 * 17, 0},
        {"32 bits", 33, 17, 32, {}, 132 * 17, 0},
        {"image size 0", 3, 2, 24, {.zeroSizeImage = true}, 24, 0},
        {"gap before the pixels", 7, 5, 8, {.gapBeforePixels = 12}, 8 * 5, 256},
        {"short colour table", 7, 5, 8, {.clrUsed = 20}, 8 * 5, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL dib = DibLoadBmpFile(dir.Put("in.bmp", fixtures::MakeBmp(c.w, c.h, c.bpp, c.o)));
        ASSERT_NE(dib, nullptr);
        EXPECT_TRUE(DibValidateHandle(dib));
        const BITMAPINFOHEADER h = HeaderOf(dib);
        EXPECT_EQ(h.biWidth, c.w);
        EXPECT_EQ(h.biHeight, c.h);
        EXPECT_EQ(h.biSizeImage, c.sizeImage);
        EXPECT_EQ(h.biClrUsed, c.clrUsed);
        ExpectFixturePixels(dib, c.w, c.h, c.bpp);
        EXPECT_EQ(GlobalLockCount(dib), 0u);
        DibFree(dib);
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// A longer information header (as later writers make) and a gap before the pixels: the
// header's own bytes and the pixels each land in the bitmap from where the file has them.
TEST_F(ImageFilesTest, LongerHeadersAndGapsReadStraightIntoTheBitmap) {
    Bytes file = fixtures::MakeBmp(5, 3, 24, {.gapBeforePixels = 7});
    const uint32_t extra = 124 - 40;
    Bytes longer(file.begin(), file.begin() + 54);
    for (uint32_t i = 0; i < extra; ++i)
        longer.push_back(uint8_t(0xA0 + i % 16));
    longer.insert(longer.end(), file.begin() + 54, file.end());
    const auto put32 = [&](size_t at, uint32_t v) { std::memcpy(longer.data() + at, &v, 4); };
    uint32_t off;
    std::memcpy(&off, longer.data() + 10, 4);
    put32(10, off + extra);
    put32(14, 124);
    HGLOBAL dib = DibLoadBmpFile(dir.Put("v5.bmp", longer));
    ASSERT_NE(dib, nullptr);
    const BITMAPINFOHEADER h = HeaderOf(dib);
    EXPECT_EQ(h.biSize, 124u);
    const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
    EXPECT_EQ(p[40], 0xA0);
    EXPECT_EQ(p[123], uint8_t(0xA0 + 83 % 16));
    GlobalUnlock(dib);
    ExpectFixturePixels(dib, 5, 3, 24);
    DibFree(dib);

    // A FIFO named like a bitmap is refused at once, as a file that cannot be read.
    ASSERT_EQ(mkfifo(dir.File("fifo.bmp").c_str(), 0600), 0);
    EXPECT_EQ(DibLoadBmpFile(dir.File("fifo.bmp")), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{kAccessText});
}

TEST_F(ImageFilesTest, DamagedBitmapsGiveNoneWithoutReadingPastTheFile) {
    const Bytes good = fixtures::MakeBmp(8, 8, 8);
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
        return b;
    };
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"53 bytes", Bytes(good.begin(), good.begin() + 53)},
        {"table cut", Bytes(good.begin(), good.begin() + 54 + 100)},
        {"last pixel byte missing", Bytes(good.begin(), good.end() - 1)},
        {"pixel offset past the end", with(10, {0x00, 0x00, 0x01, 0x00})},
        {"width beyond the file", with(18, {0xFF, 0xFF, 0x00, 0x00})},
        {"height beyond the file", with(22, {0xFF, 0xFF, 0xFF, 0x00})},
        {"colour count beyond the file", with(46, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"header size beyond the file", with(14, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"odd depth", with(28, {7, 0})},
        {"RLE", fixtures::MakeBmp(8, 8, 8, {.compression = BI_RLE8})},
        {"top-down", fixtures::MakeBmp(8, 8, 24, {.topDown = true})},
        {"zero width", with(18, {0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DibLoadBmpFile(dir.Put("bad.bmp", c.bytes)), nullptr);
    }
    EXPECT_EQ(boxes.Count(), 0u) << "a bad file is not a read error";
    EXPECT_EQ(DibLoadBmpFile(dir.File("missing.bmp")), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{kAccessText});
}

TEST_F(ImageFilesTest, SavedBitmapsReadBackTheSame) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        HGLOBAL src = DibLoadBmpFile(dir.Put("src.bmp", fixtures::MakeBmp(21, 9, bpp)));
        ASSERT_NE(src, nullptr);
        std::string written;
        ASSERT_EQ(DibSaveBmpFile(dir.File("out.bmp"), src, TRUE, &written), 1);
        EXPECT_EQ(written, dir.File("out.bmp"));
        const Bytes file = codectest::ReadAll(written);
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, file.data(), sizeof fh);
        const WORD type = fh.bfType;
        const DWORD size = fh.bfSize, offBits = fh.bfOffBits;
        EXPECT_EQ(type, 0x4D42);
        EXPECT_EQ(size, file.size());
        EXPECT_EQ(offBits, 14 + 40 + 4 * (bpp <= 8 ? (1u << bpp) : 0));
        HGLOBAL back = DibLoadBmpFile(written);
        ASSERT_NE(back, nullptr);
        ExpectFixturePixels(back, 21, 9, bpp);
        DibFree(back);
        DibFree(src);
    }
}

TEST_F(ImageFilesTest, WithoutOverwriteTheFirstFreeNumberedNameIsTaken) {
    HGLOBAL dib = DibCreate(4, 4, 24);
    const Bytes old = {'o', 'l', 'd'};
    const struct {
        std::vector<const char*> existing;
        const char* chosen;
    } cases[] = {
        {{}, "photo.bmp"},
        {{"photo.bmp"}, "photo(1).bmp"},
        {{"photo.bmp", "photo(1).bmp"}, "photo(2).bmp"},
        {{"photo.bmp", "photo(2).bmp"}, "photo(1).bmp"},
    };
    for (const auto& c : cases) {
        Scratch folder;
        for (const char* e : c.existing)
            folder.Put(e, old);
        std::string written;
        ASSERT_EQ(DibSaveBmpFile(folder.File("photo.bmp"), dib, FALSE, &written), 1);
        EXPECT_EQ(written, folder.File(c.chosen));
        for (const char* e : c.existing)
            EXPECT_EQ(codectest::ReadAll(folder.File(e)), old) << e;
        EXPECT_EQ(folder.Names().size(), c.existing.size() + 1);
    }
    DibFree(dib);
}

TEST_F(ImageFilesTest, FailedWritesKeepTheOldFileAndLeaveNothingBehind) {
    HGLOBAL dib = DibCreate(300, 200, 24);
    const Bytes old = fixtures::MakeBmp(8, 8, 24);
    struct Case {
        const char* name;
        bool overwrite;
        bool fullDisk;
        std::string target;
        const char* message;
    };
    const Case cases[] = {
        {"full disk, overwriting", true, true, "keep.bmp", kDiskFullText},
        {"full disk, new name", false, true, "keep.bmp", kDiskFullText},
        {"missing folder, overwriting", true, false, "no/such/x.bmp", kAccessText},
        {"missing folder, new name", false, false, "no/such/x.bmp", kAccessText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch folder;
        folder.Put("keep.bmp", old);
        boxes.Clear();
        std::string written = "untouched";
        BOOL rc;
        {
            std::unique_ptr<FullDisk> full(c.fullDisk ? new FullDisk(4096) : nullptr);
            rc = DibSaveBmpFile(folder.File(c.target), dib, c.overwrite, &written);
        }
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(written, "untouched");
        EXPECT_EQ(codectest::ReadAll(folder.File("keep.bmp")), old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.bmp"});
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    }
    DibFree(dib);
    // A block that is not a valid bitmap is not written at all.
    HGLOBAL junk = GlobalAlloc(GHND, 16);
    EXPECT_EQ(DibSaveBmpFile(dir.File("junk.bmp"), junk, TRUE, nullptr), 0);
    EXPECT_FALSE(PathExists(dir.File("junk.bmp")));
    GlobalFree(junk);
}

} // namespace
