#include "outside/include/Trellic.h"
#include "outside/imagecodec/JpegCodec.h"
#include "outside/imagecodec/tests/DibChecks.h"
#include "outside/imagecodec/tests/LibraryUnderTest.h"
#include "outside/include/Ulmeric32.h"

#include "platform/base/Files.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <fstream>
#include <iterator>
#include <libexif/exif-data.h>

namespace {

using fixtures::Bytes;

Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Width and height of a converted file, read back as the target format says.
bool SizeOfOutput(const std::string& path, int format, int& w, int& h) {
    if (format == kConvertToBmp) {
        const Bytes b = ReadAll(path);
        if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
            return false;
        BITMAPINFOHEADER hdr;
        std::memcpy(&hdr, b.data() + 14, 40);
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, b.data(), 14);
        w = hdr.biWidth;
        h = hdr.biHeight;
        return hdr.biBitCount == 24 && fh.bfSize == b.size() && fh.bfOffBits == 54 &&
               b.size() == 54 + size_t(testlib::Stride24(w)) * h;
    }
    HGLOBAL dib = imagecodec::DecodeJpegFile(path.c_str(), &w, &h);
    if (!dib)
        return false;
    GlobalFree(dib);
    if (format == kConvertToExifJpeg) {
        ExifData* ed = exif_data_new_from_file(path.c_str());
        const bool thumb = ed && ed->data && ed->size > 0;
        if (ed)
            exif_data_unref(ed);
        return thumb;
    }
    return true;
}

class TrellicTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lib.Loaded());
        convert = lib.Get<ImageConvertProc>(kImageConvertName);
        setFilter = lib.Get<SetDvFilterProc>(kSetDvFilterName);
        ASSERT_TRUE(convert && setFilter);
        SetLibrarySearchFolder(MQ_CODEC_FAKES_DIR); // the DV and title decoders are fakes
    }
    void TearDown() override { SetLibrarySearchFolder(""); }

    WORD Run(const std::string& src, std::string& dst, int format) {
        char buf[kTrellicPathBytes] = {};
        std::memcpy(buf, dst.c_str(), dst.size() + 1);
        const WORD rc = convert(src.c_str(), buf, format);
        EXPECT_NE(std::memchr(buf, 0, sizeof buf), nullptr);
        dst = buf;
        return rc;
    }
    std::string Put(const std::string& name, const Bytes& b) {
        const std::string p = dir.File(name);
        EXPECT_TRUE(fixtures::WriteFile(p, b));
        return p;
    }

    testlib::Library lib{"Trellic"};
    testlib::TempFolder dir;
    ImageConvertProc convert = nullptr;
    SetDvFilterProc setFilter = nullptr;
};

Bytes DvStill() {
    return fixtures::MakeDvStill("DVF ", 32 + 64, 64);
}
Bytes TitleFile() {
    return Bytes{'T', 'T', 'L', 1, 2, 3};
}

TEST_F(TrellicTest, ConvertsEverySourceKindToEveryFormat) {
    const struct {
        const char* name;
        Bytes bytes;
        int w, h;
    } sources[] = {
        {"a.jpg", fixtures::MakeJpeg(64, 48), 64, 48},
        {"b.JPG", fixtures::MakeJpeg(20, 10, {.jfifVersion = 0, .exifVersion = 2, .exifThumbnail = true}), 20,
         10},
        {"c1.bmp", fixtures::MakeBmp(13, 7, 1), 13, 7},
        {"c4.bmp", fixtures::MakeBmp(13, 7, 4), 13, 7},
        {"c8.bmp", fixtures::MakeBmp(13, 7, 8), 13, 7},
        {"c16.bmp", fixtures::MakeBmp(13, 7, 16), 13, 7},
        {"c24.bmp", fixtures::MakeBmp(13, 7, 24), 13, 7},
        {"c32.bmp", fixtures::MakeBmp(13, 7, 32), 13, 7},
        {"gap.bmp", fixtures::MakeBmp(9, 5, 8, {.gapBeforePixels = 6}), 9, 5},
        {"zero-size.bmp", fixtures::MakeBmp(9, 5, 24, {.zeroSizeImage = true}), 9, 5},
        {"still.dvf", DvStill(), 8, 6},
        {"title.ttl", TitleFile(), 10, 4},
    };
    const char* exts[] = {".bmp", ".jpg", ".jpg"};
    for (const auto& s : sources)
        for (int format : {kConvertToBmp, kConvertToJpeg, kConvertToExifJpeg}) {
            SCOPED_TRACE(testing::Message() << s.name << " to format " << format);
            const std::string src = Put(s.name, s.bytes);
            std::string dst = dir.File(std::string("out") + std::to_string(format) + exts[format]);
            ASSERT_EQ(Run(src, dst, format), kConvertOk);
            int w = 0, h = 0;
            EXPECT_TRUE(SizeOfOutput(dst, format, w, h));
            EXPECT_EQ(w, s.w);
            EXPECT_EQ(h, s.h);
            EXPECT_EQ(ReadAll(src), s.bytes) << "the source is never changed";
            std::remove(dst.c_str());
        }
}

TEST_F(TrellicTest, BmpPixelsSurviveTheTripIntoABmp) {
    // A bitmap whose pixels start after a gap must be read from its offset.
    const Bytes src = fixtures::MakeBmp(5, 3, 24, {.gapBeforePixels = 10});
    std::string dst = dir.File("copy.bmp");
    ASSERT_EQ(Run(Put("gap.bmp", src), dst, kConvertToBmp), kConvertOk);
    const Bytes out = ReadAll(dst);
    ASSERT_EQ(out.size(), 54u + 16 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint32_t got = 0;
            std::memcpy(&got, out.data() + 54 + (2 - y) * 16 + 3 * x, 3);
            EXPECT_EQ(got, fixtures::BmpPixelValue(x, y, 24)) << x << "," << y;
        }
}

TEST_F(TrellicTest, BadSourcesAndArgumentsFailWithoutWritingAnything) {
    const Bytes jpeg = fixtures::MakeJpeg(64, 48);
    const Bytes bmp = fixtures::MakeBmp(8, 8, 24);
    Bytes wildOffset = bmp;
    wildOffset[10] = 0xF0; // pixels past the end of the file
    Bytes bigClrUsed = fixtures::MakeBmp(8, 8, 8);
    bigClrUsed[46] = 0xFF;
    bigClrUsed[47] = 0xFF; // 65535 table entries
    Bytes undecodable = DvStill();
    undecodable[16] = 0xEE;
    const struct {
        const char* name;
        Bytes bytes;
        WORD rc;
    } cases[] = {
        {"picture.png", Bytes(100, 1), kConvertUnknownSource},
        {"noextension", jpeg, kConvertUnknownSource},
        {"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), kConvertBadSource},
        {"bitmap-inside.jpg", bmp, kConvertBadSource},
        {"short.bmp", Bytes(bmp.begin(), bmp.begin() + 53), kConvertBadSource},
        {"cut.bmp", Bytes(bmp.begin(), bmp.end() - 1), kConvertBadSource},
        {"offset.bmp", wildOffset, kConvertBadSource},
        {"table.bmp", bigClrUsed, kConvertBadSource},
        {"rle.bmp", fixtures::MakeBmp(8, 8, 8, {.compression = BI_RLE8}), kConvertBadSource},
        {"topdown.bmp", fixtures::MakeBmp(8, 8, 24, {.topDown = true}), kConvertBadSource},
        {"short.dvf", Bytes(20, 0), kConvertBadSource},
        {"magic.dvf", fixtures::MakeDvStill("DCF ", 96, 64), kConvertBadSource},
        {"broken.dvf", undecodable, kConvertBadSource},
        {"bad.ttl", Bytes{'X', 'Y', 'Z'}, kConvertBadSource},
        {"empty.ttl", {}, kConvertBadSource},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string src = Put(c.name, c.bytes);
        std::string dst = dir.File("never.bmp");
        EXPECT_EQ(Run(src, dst, kConvertToBmp), c.rc);
        EXPECT_EQ(dst, dir.File("never.bmp"));
        EXPECT_FALSE(PathExists(dst));
        std::remove(src.c_str());
    }
    const std::string src = Put("ok.jpg", jpeg);
    std::string dst = dir.File("x.bmp");
    EXPECT_EQ(Run(dir.File("missing.jpg"), dst, 0), kConvertBadSource);
    EXPECT_EQ(Run(src, dst, 3), kConvertBadArguments);
    EXPECT_EQ(Run(src, dst, -1), kConvertBadArguments);
    std::string empty;
    EXPECT_EQ(Run(src, empty, 0), kConvertBadArguments);
    char unterminated[kTrellicPathBytes];
    std::memset(unterminated, 'a', sizeof unterminated);
    EXPECT_EQ(convert(src.c_str(), unterminated, 0), kConvertBadArguments);
    EXPECT_EQ(convert(nullptr, unterminated, 0), kConvertBadArguments);
    EXPECT_EQ(convert(src.c_str(), nullptr, 0), kConvertBadArguments);
    std::string noFolder = dir.File("no/such/folder.bmp");
    EXPECT_EQ(Run(src, noFolder, 0), kConvertWriteFailed);
}

TEST_F(TrellicTest, MissingDecodersAreReportedAsSuch) {
    testlib::TempFolder nothing;
    SetLibrarySearchFolder(nothing.Path());
    for (const char* name : {"still.dvf", "title.ttl"}) {
        SCOPED_TRACE(name);
        const std::string src = Put(name, std::string(name).ends_with(".dvf") ? DvStill() : TitleFile());
        std::string dst = dir.File("out.bmp");
        EXPECT_EQ(Run(src, dst, 0), kConvertNoDecoder);
        EXPECT_FALSE(PathExists(dst));
    }
}

TEST_F(TrellicTest, ExistingTargetsAreKeptAndAnotherNameIsChosen) {
    const Bytes jpeg = fixtures::MakeJpeg(32, 24);
    const std::string src = Put("p.jpg", jpeg);
    const Bytes taken = {'k', 'e', 'e', 'p'};
    Put("p.bmp", taken);
    Put("p(1).bmp", taken);
    const struct {
        const char* wanted;
        int format;
        const char* chosen;
    } cases[] = {
        {"p.bmp", kConvertToBmp, "p(2).bmp"},
        {"p.jpg", kConvertToJpeg, "p(1).jpg"}, // the source itself
        {"p.jpg", kConvertToExifJpeg, "p(2).jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::string dst = dir.File(c.wanted);
        EXPECT_EQ(Run(src, dst, c.format), kConvertOtherName);
        EXPECT_EQ(dst, dir.File(c.chosen));
        int w = 0, h = 0;
        EXPECT_TRUE(SizeOfOutput(dst, c.format, w, h));
        EXPECT_EQ(w, 32);
    }
    EXPECT_EQ(ReadAll(dir.File("p.bmp")), taken);
    EXPECT_EQ(ReadAll(dir.File("p(1).bmp")), taken);
    EXPECT_EQ(ReadAll(src), jpeg);
}

TEST_F(TrellicTest, FullDiskLeavesNoTarget) {
    const std::string src = Put("big.bmp", fixtures::MakeBmp(300, 200, 24));
    std::string dst = dir.File("out.bmp");
    {
        testlib::FullDisk full(20000);
        EXPECT_EQ(Run(src, dst, kConvertToBmp), kConvertDiskFull);
    }
    EXPECT_FALSE(PathExists(dst));
    std::vector<FindData> left;
    ListFolder(dir.Path(), left);
    EXPECT_EQ(left.size(), 1u) << "no temporary file is left behind";
}

TEST_F(TrellicTest, DvFilterReachesTheDecoder) {
    testlib::Library fake("Ulmeric32");
    ASSERT_TRUE(fake.Loaded());
    auto lastFlags = fake.Get<DWORD (*)()>("FakeLastFlags");
    auto lastCrop = fake.Get<const SHORT* (*)()>("FakeLastCrop");
    ASSERT_TRUE(lastFlags && lastCrop);
    const std::string src = Put("s.dvf", DvStill());
    const struct {
        int32_t mode;
        DWORD flags;
    } cases[] = {
        {1, DV_MODE_43}, {2, DV_MODE_LETTERBOX}, {3, DV_MODE_SQUEEZE}, {0, DV_MODE_FULL}, {9, DV_MODE_FULL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        setFilter(c.mode, 0, 3, 1, 4, 2);
        std::string dst = dir.File("f.bmp");
        std::remove(dst.c_str());
        ASSERT_EQ(Run(src, dst, kConvertToBmp), kConvertOk);
        EXPECT_EQ(lastFlags() & DV_MODE_MASK, c.flags);
        const SHORT* crop = lastCrop();
        EXPECT_EQ(crop[0], 1); // top
        EXPECT_EQ(crop[1], 2); // bottom
        EXPECT_EQ(crop[2], 3); // left
        EXPECT_EQ(crop[3], 4); // right
    }
}

} // namespace

namespace {

// The real DV and title decoders beside the converter.
TEST(TrellicWithDecoders, ConvertsRealStillsAndTitles) {
    testlib::Library lib("Trellic");
    ASSERT_TRUE(lib.Loaded());
    auto convert = lib.Get<ImageConvertProc>(kImageConvertName);
    auto setFilter = lib.Get<SetDvFilterProc>(kSetDvFilterName);
    ASSERT_TRUE(convert && setFilter);
    testlib::TempFolder dir;
    const fixtures::Bytes frame =
        dvfixtures::EncodeDvFrame(dvfixtures::TestPicture::ColourBars, dvfixtures::DvSystem::Ntsc525);
    ASSERT_FALSE(frame.empty());
    const struct {
        const char* name;
        fixtures::Bytes bytes;
        int32_t mode;
        int w, h;
    } cases[] = {
        {"bars.dvf", dvfixtures::MakeDvf(frame, dvfixtures::DvSystem::Ntsc525), 0, 720, 480},
        {"bars43.dvf", dvfixtures::MakeDvf(frame, dvfixtures::DvSystem::Ntsc525), 1, 630, 480},
        {"bars.ttl", dvfixtures::MakeBarsTitle(64, 32), 0, 64, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFilter(c.mode, 0, 5, 0, 5, 0);
        const std::string src = dir.File(c.name);
        ASSERT_TRUE(fixtures::WriteFile(src, c.bytes));
        char dst[kTrellicPathBytes] = {};
        std::snprintf(dst, sizeof dst, "%s/%s.bmp", dir.Path().c_str(), c.name);
        ASSERT_EQ(convert(src.c_str(), dst, kConvertToBmp), kConvertOk);
        int w = 0, h = 0;
        EXPECT_TRUE(SizeOfOutput(dst, kConvertToBmp, w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

} // namespace
