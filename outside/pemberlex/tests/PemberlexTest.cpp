#include "outside/include/Pemberlex.h"
#include "outside/imagecodec/tests/DibChecks.h"
#include "outside/imagecodec/tests/LibraryUnderTest.h"

#include <fstream>
#include <iterator>
#include <libexif/exif-data.h>
#include <sys/stat.h>

namespace {

using fixtures::Bytes;

class PemberlexTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lib.Loaded());
        thumb = lib.Get<ExifGetThumbnailProc>(kExifGetThumbnailName);
        primary = lib.Get<ExifGetPrimaryImageProc>(kExifGetPrimaryImageName);
        output = lib.Get<ExifOutputFromDibProc>(kExifOutputFromDibName);
        ASSERT_TRUE(thumb && primary && output);
    }
    std::string Write(const Bytes& b) {
        const std::string p = dir.File("in.jpg");
        EXPECT_TRUE(fixtures::WriteFile(p, b));
        return p;
    }
    testlib::Library lib{"Pemberlex.dll"};
    testlib::TempFolder dir;
    ExifGetThumbnailProc thumb = nullptr;
    ExifGetPrimaryImageProc primary = nullptr;
    ExifOutputFromDibProc output = nullptr;
};

Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

fixtures::JpegOptions Exif(bool thumbnail, bool big = false) {
    fixtures::JpegOptions o;
    o.jfifVersion = 0;
    o.exifVersion = 2;
    o.exifThumbnail = thumbnail;
    o.bigEndianExif = big;
    return o;
}

fixtures::JpegOptions Sized(int w, int h) {
    fixtures::JpegOptions o = Exif(true);
    o.thumbnailWidth = w;
    o.thumbnailHeight = h;
    return o;
}

// The offset of the thumbnail-length entry's value in a fixture made with Exif(true).
size_t ThumbLengthValue(const Bytes& b, bool big) {
    for (size_t i = 12; i + 12 < b.size(); ++i) {
        const bool hit = big ? (b[i] == 0x02 && b[i + 1] == 0x02 && b[i + 2] == 0 && b[i + 3] == 4)
                             : (b[i] == 0x02 && b[i + 1] == 0x02 && b[i + 2] == 4 && b[i + 3] == 0);
        if (hit)
            return i + 8;
    }
    return 0;
}

TEST_F(PemberlexTest, ThumbnailComesFromTheExifDataAndFillsOnlyItsHandle) {
    const struct {
        const char* name;
        Bytes file;
        int code;
        int w, h;
    } cases[] = {
        {"little-endian", fixtures::MakeJpeg(640, 480, Exif(true)), kExifOk, 160, 120},
        {"big-endian", fixtures::MakeJpeg(640, 480, Exif(true, true)), kExifOk, 160, 120},
        {"turned", fixtures::MakeJpeg(480, 640, Sized(120, 160)), kExifOk, 120, 160},
        {"twice the format's size", fixtures::MakeJpeg(640, 480, Sized(320, 240)), kExifOk, 320, 240},
        {"no thumbnail", fixtures::MakeJpeg(640, 480, Exif(false)), kExifNoPicture, 0, 0},
        {"JFIF only", fixtures::MakeJpeg(64, 48), kExifNoPicture, 0, 0},
        {"not a JPEG", fixtures::MakeBmp(8, 8, 24), kExifNoPicture, 0, 0},
        {"empty", {}, kExifNoPicture, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifExchangeRecord r;
        EXPECT_EQ(thumb(Write(c.file).c_str(), &r, 0), c.code);
        EXPECT_EQ(r.primary, nullptr);
        if (c.code == kExifOk) {
            testlib::ExpectPatternDib(r.thumbnail, c.w, c.h, 24);
            GlobalFree(r.thumbnail);
        } else {
            EXPECT_EQ(r.thumbnail, nullptr);
        }
    }
}

TEST_F(PemberlexTest, DamagedThumbnailsGiveNone) {
    const Bytes good = fixtures::MakeJpeg(320, 240, Exif(true));
    const size_t lengthAt = ThumbLengthValue(good, false);
    ASSERT_NE(lengthAt, 0u);
    Bytes tooLong = good;
    tooLong[lengthAt + 2] = 0x7F; // thumbnail length far past the segment
    Bytes shortened = good;
    shortened[lengthAt] = 40; // cuts the thumbnail's JPEG data short
    shortened[lengthAt + 1] = 0;
    fixtures::JpegOptions arith;
    arith.arithmetic = true;
    arith.jfifVersion = 0;
    const Bytes hugeThumb = fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16, arith), 37800, 37800);
    fixtures::JpegOptions withHuge = Exif(true);
    withHuge.thumbnailJpeg = &hugeThumb;
    const Bytes bomb = fixtures::MakeJpeg(64, 48, withHuge);
    fixtures::JpegOptions small;
    small.jfifVersion = 0;
    small.quality = 20;
    const Bytes bigThumb = fixtures::MakeJpeg(640, 480, small); // a whole picture, not a thumbnail
    fixtures::JpegOptions withBig = Exif(true);
    withBig.thumbnailJpeg = &bigThumb;
    const Bytes tooLarge = fixtures::MakeJpeg(64, 48, withBig);
    ASSERT_LT(bigThumb.size(), 60000u);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"length past the segment", tooLong},
        {"thumbnail cut short", shortened},
        {"file cut in the Exif segment", Bytes(good.begin(), good.begin() + 200)},
        {"file cut after the SOI", Bytes(good.begin(), good.begin() + 2)},
        {"thumbnail claiming 37800 x 37800", bomb},
        {"thumbnail larger than the format allows", tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifExchangeRecord r;
        EXPECT_NE(thumb(Write(c.file).c_str(), &r, 0), kExifOk);
        EXPECT_EQ(r.thumbnail, nullptr);
        EXPECT_EQ(r.primary, nullptr);
    }
}

TEST_F(PemberlexTest, PrimaryPictureAndArgumentChecks) {
    ExifExchangeRecord r;
    const std::string path = Write(fixtures::MakeJpeg(200, 150, Exif(true)));
    EXPECT_EQ(primary(path.c_str(), &r, 0), kExifOk);
    EXPECT_EQ(r.thumbnail, nullptr);
    testlib::ExpectPatternDib(r.primary, 200, 150);
    GlobalFree(r.primary);

    ExifExchangeRecord cut;
    const Bytes whole = fixtures::MakeJpeg(200, 150, Exif(false));
    EXPECT_EQ(primary(Write(Bytes(whole.begin(), whole.begin() + whole.size() / 2)).c_str(), &cut, 0),
              kExifNoPicture);
    EXPECT_EQ(cut.primary, nullptr);

    ExifExchangeRecord small;
    small.size = 8;
    EXPECT_EQ(primary(path.c_str(), &small, 0), kExifBadArguments);
    EXPECT_EQ(thumb(path.c_str(), &small, 0), kExifBadArguments);
    EXPECT_EQ(small.primary, nullptr);
    EXPECT_EQ(primary(path.c_str(), nullptr, 0), kExifBadArguments);
    EXPECT_EQ(primary(dir.File("missing.jpg").c_str(), &r, 0), kExifNoFile);
    EXPECT_EQ(thumb(dir.File("missing.jpg").c_str(), &r, 0), kExifNoFile);
    ASSERT_EQ(mkfifo(dir.File("fifo.jpg").c_str(), 0600), 0);
    EXPECT_EQ(thumb(dir.File("fifo.jpg").c_str(), &r, 0), kExifNoFile);
    EXPECT_EQ(primary(dir.File("fifo.jpg").c_str(), &r, 0), kExifNoFile);
}

TEST_F(PemberlexTest, OutputWritesAnExifJpegWithDateOrientationAndThumbnail) {
    for (int bpp : {8, 24, 32}) {
        SCOPED_TRACE(bpp);
        ExifExchangeRecord r;
        r.primary = testlib::PatternDib(300, 200, bpp);
        const std::string path = dir.File("out.jpg");
        DWORD result = 77;
        ASSERT_EQ(output(&r, path.c_str(), &result), kExifOk);
        EXPECT_EQ(result, DWORD(kExifOk));
        EXPECT_EQ(GlobalLockCount(r.primary), 0u);

        ExifData* ed = exif_data_new_from_file(path.c_str());
        ASSERT_NE(ed, nullptr);
        ExifEntry* orientation = exif_content_get_entry(ed->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
        ASSERT_NE(orientation, nullptr);
        EXPECT_EQ(exif_get_short(orientation->data, exif_data_get_byte_order(ed)), 1);
        ExifEntry* date = exif_content_get_entry(ed->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
        ASSERT_NE(date, nullptr);
        ASSERT_EQ(date->size, 20u);
        EXPECT_EQ(date->data[4], ':');
        EXPECT_EQ(date->data[10], ' ');
        EXPECT_NE(exif_content_get_entry(ed->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME), nullptr);
        exif_data_unref(ed);

        ExifExchangeRecord back;
        ASSERT_EQ(thumb(path.c_str(), &back, 0), kExifOk);
        testlib::ExpectPatternDib(back.thumbnail, kExifThumbnailWidth, kExifThumbnailHeight,
                                  255); // size only
        GlobalFree(back.thumbnail);
        ASSERT_EQ(primary(path.c_str(), &back, 0), kExifOk);
        if (bpp != 8)
            testlib::ExpectPatternDib(back.primary, 300, 200, 20);
        GlobalFree(back.primary);
        GlobalFree(r.primary);
    }
}

TEST_F(PemberlexTest, OutputFailuresLeaveTheOldFile) {
    const std::string path = dir.File("keep.jpg");
    const Bytes original = fixtures::MakeJpeg(64, 48);
    ASSERT_TRUE(fixtures::WriteFile(path, original));
    ExifExchangeRecord r;
    DWORD result = 0;
    EXPECT_EQ(output(&r, path.c_str(), &result), kExifBadArguments) << "no picture in the record";
    EXPECT_EQ(result, DWORD(kExifBadArguments));
    r.primary = testlib::PatternDib(16, 16, 24);
    static_cast<BITMAPINFOHEADER*>(GlobalLock(r.primary))->biHeight = 5000;
    GlobalUnlock(r.primary);
    EXPECT_EQ(output(&r, path.c_str(), &result), kExifBadBitmap);
    GlobalFree(r.primary);
    r.primary = testlib::PatternDib(640, 480, 24);
    {
        testlib::FullDisk full(8192);
        EXPECT_EQ(output(&r, path.c_str(), &result), kExifDiskFull);
    }
    EXPECT_EQ(ReadAll(path), original);
    GlobalFree(r.primary);
}

} // namespace
