#include "outside/include/Sorvain.h"
#include "outside/imagecodec/tests/LibraryUnderTest.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <functional>
#include <sys/stat.h>

namespace {

using fixtures::Bytes;

Bytes Jpeg(int jfif, int exif, bool big = false, bool thumb = false) {
    fixtures::JpegOptions o;
    o.jfifVersion = jfif;
    o.exifVersion = exif;
    o.bigEndianExif = big;
    o.exifThumbnail = thumb;
    return fixtures::MakeJpeg(48, 32, o);
}

Bytes Cut(Bytes b, size_t n) {
    b.resize(std::min(n, b.size()));
    return b;
}

// Corrupts the length of the first marker segment after SOI.
Bytes HugeFirstSegment(Bytes b) {
    b[4] = 0xFF;
    b[5] = 0xFF;
    return b;
}

// Points the Exif IFD far outside the segment.
Bytes WildExifPointer(Bytes b) {
    // APP1 at 2; "Exif\0\0" at 6; TIFF at 12; IFD0 at 12 + 8; second entry's value at +2+12+8.
    const size_t value = 12 + 8 + 2 + 12 + 8;
    b[value] = b[value + 1] = b[value + 2] = 0xF0;
    b[value + 3] = 0x7F;
    return b;
}

TEST(Sorvain, ProbeGivesTheFormatCodeOfEachKind) {
    testlib::Library lib("Sorvain");
    ASSERT_TRUE(lib.Loaded());
    auto probe = lib.Get<GetImageFormatProc>(kGetImageFormatName);
    ASSERT_NE(probe, nullptr);
    testlib::TempFolder dir;
    const struct {
        const char* name;
        Bytes bytes;
        WORD code;
    } cases[] = {
        {"JFIF 1.01", Jpeg(0x0101, 0), kImageFormatJfif100},
        {"JFIF 1.00", Jpeg(0x0100, 0), kImageFormatJfif100},
        {"JFIF 1.02", Jpeg(0x0102, 0), kImageFormatJfif102},
        {"Exif 1", Jpeg(0, 1), kImageFormatExif1Jpeg},
        {"Exif 2", Jpeg(0, 2), kImageFormatExif2Jpeg},
        {"Exif 2 big-endian with thumbnail", Jpeg(0, 2, true, true), kImageFormatExif2Jpeg},
        {"Exif without a version", Jpeg(0, -1), kImageFormatExif2Jpeg},
        {"JFIF and Exif: Exif wins", Jpeg(0x0102, 1), kImageFormatExif1Jpeg},
        {"JPEG without headers", Jpeg(0, 0), kImageFormatPlainJpeg},
        {"Exif TIFF II", fixtures::MakeExifTiff(false), kImageFormatExif2TiffLE},
        {"Exif TIFF MM", fixtures::MakeExifTiff(true), kImageFormatExif2TiffBE},
        {"bitmap", fixtures::MakeBmp(4, 4, 24), kImageFormatUnknown},
        {"empty file", {}, kImageFormatUnknown},
        {"SOI only", {0xFF, 0xD8}, kImageFormatUnknown},
        {"cut inside the Exif segment", Cut(Jpeg(0, 2), 30), kImageFormatPlainJpeg},
        {"segment longer than the file", HugeFirstSegment(Jpeg(0, 2)), kImageFormatPlainJpeg},
        {"Exif IFD pointer outside the segment", WildExifPointer(Jpeg(0, 1)), kImageFormatExif2Jpeg},
        {"TIFF cut after its header", Cut(fixtures::MakeExifTiff(false), 10), kImageFormatUnknown},
        {"random bytes", Bytes(300, 0xA5), kImageFormatUnknown},
        {"markers without end", Bytes{0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kImageFormatPlainJpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("probe.bin");
        ASSERT_TRUE(fixtures::WriteFile(path, c.bytes));
        struct {
            WORD code = 0xBEEF;
            WORD after = 0x1234;
        } record;
        EXPECT_EQ(probe(path.c_str(), &record), c.code);
        EXPECT_EQ(record.code, c.code) << "the code is stored in the first 16 bits";
        EXPECT_EQ(record.after, 0x1234) << "nothing past them is written";
    }
    EXPECT_EQ(probe(dir.File("missing.jpg").c_str(), nullptr), kImageFormatUnreadable);
    EXPECT_EQ(probe(dir.Path().c_str(), nullptr), kImageFormatUnreadable) << "a folder is not a file";
    EXPECT_EQ(probe(nullptr, nullptr), kImageFormatUnreadable);
    ASSERT_EQ(mkfifo(dir.File("fifo.jpg").c_str(), 0600), 0);
    EXPECT_EQ(probe(dir.File("fifo.jpg").c_str(), nullptr), kImageFormatUnreadable) << "no wait for a writer";
}

} // namespace
