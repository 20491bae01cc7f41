// The slide-show program's picture helpers: conversion, scaling, device bitmaps and the
// JPEG writer, which never loses the file it writes over.
#include "show/SlideImages.h"

#include "browser/images/Dib.h"
#include "browser/images/ImageLibraries.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

HGLOBAL Pattern(int width, int height, WORD bits) {
    HGLOBAL dib = DibCreate(width, height, bits);
    CDib d;
    d.Attach(dib);
    for (DWORD i = 0; i < d.GetStride() * DWORD(height); ++i)
        d.GetBits()[i] = BYTE(i * 7);
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i)
            d.GetPalette()[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    d.Detach();
    return dib;
}

// The file-size limit makes every writer fail the same way, whoever runs the test.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST(SlideImages, ConvertDibTo24MakesAWholeHeaderAndKeepsTheColours) {
    HeadlessDesktop desktop;
    for (WORD bits : {WORD(8), WORD(24), WORD(32)}) {
        HGLOBAL source = Pattern(13, 7, bits);
        HGLOBAL converted = ConvertDibTo24(source);
        ASSERT_NE(converted, nullptr) << bits;
        CDib s, c;
        ASSERT_TRUE(s.Attach(source));
        ASSERT_TRUE(c.Attach(converted));
        EXPECT_EQ(c.GetHeader()->biSize, 40u) << bits;
        EXPECT_EQ(c.GetBitCount(), 24) << bits;
        EXPECT_EQ(c.GetWidth(), 13);
        EXPECT_EQ(c.GetHeight(), 7);
        EXPECT_TRUE(c.IsValid());
        for (int x = 0; x < 13; ++x) {
            const DibColor a = GetPixelColor(s.GetBits() + size_t(x * bits / 8), s);
            const BYTE* p = c.GetBits() + x * 3;
            EXPECT_EQ(p[0], a.blue) << bits << " x " << x;
            EXPECT_EQ(p[2], a.red) << bits << " x " << x;
        }
        s.Detach();
        c.Detach();
        DibFree(source);
        DibFree(converted);
    }
}

TEST(SlideImages, SectionsPalettesAndScaling) {
    HeadlessDesktop desktop;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = CreateDibSection24(dc, 20, 10, &bits);
    ASSERT_NE(section, nullptr);
    BITMAP bm{};
    GetObject(section, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel * bm.bmPlanes, 24);
    EXPECT_NE(bits, nullptr);
    EXPECT_EQ(CreateDibSection24(dc, 0, 10, nullptr), nullptr);
    HGLOBAL back = DibFromBitmap(section, nullptr);
    ASSERT_NE(back, nullptr);
    CDib b;
    ASSERT_TRUE(b.Attach(back));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetWidth(), 20);
    EXPECT_TRUE(b.IsValid());
    b.Detach();
    DibFree(back);
    DeleteObject(section);
    DeleteDC(dc);
    EXPECT_EQ(DibFromBitmap(nullptr, nullptr), nullptr);

    HGLOBAL indexed = Pattern(8, 8, 8);
    HPALETTE palette = CreateDibPalette(indexed);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY e[256];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 256, e), 256u);
    EXPECT_EQ(e[3].peRed, 1);
    EXPECT_EQ(e[3].peGreen, 252);
    EXPECT_EQ(e[3].peBlue, 3);
    DeleteObject(palette);
    HGLOBAL full = Pattern(8, 8, 24);
    EXPECT_EQ(CreateDibPalette(full), nullptr);

    HGLOBAL scaled = ScaleDib(full, 32, 16);
    ASSERT_NE(scaled, nullptr);
    CDib s;
    ASSERT_TRUE(s.Attach(scaled));
    EXPECT_EQ(s.GetWidth(), 32);
    EXPECT_EQ(s.GetHeight(), 16);
    s.Detach();
    DibFree(scaled);
    EXPECT_EQ(ScaleDib(full, 0, 5), nullptr);
    DibFree(indexed);
    DibFree(full);
}

TEST(SlideImages, TheJpegWriterReplacesAFileOnlyWithAWholePicture) {
    HeadlessDesktop desktop;
    TempFolder temp;
    const std::string path = temp / "IM000001.JPG";
    ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(64, 48)));
    const std::string before = ReadAll(path);
    HGLOBAL picture = Pattern(64, 48, 24);

    {
        FileSizeLimit limit(512); // the writer cannot finish
        EXPECT_FALSE(ExifOutputFromDib(path, picture));
    }
    EXPECT_EQ(ReadAll(path), before) << "a failed write leaves the user's file as it was";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1)
        << "no partial file left";
    // The caller still owns its bitmap after a failure and after a success.
    EXPECT_TRUE(DibValidateHandle(picture));

    ASSERT_TRUE(ExifOutputFromDib(path, picture));
    EXPECT_TRUE(DibValidateHandle(picture));
    HGLOBAL read = LoadJpegImage(path, kLoadFullJpeg);
    ASSERT_NE(read, nullptr);
    CDib r;
    ASSERT_TRUE(r.Attach(read));
    EXPECT_EQ(r.GetWidth(), 64);
    EXPECT_EQ(r.GetHeight(), 48);
    r.Detach();
    DibFree(read);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
    // A new file is made where there was none.
    EXPECT_TRUE(ExifOutputFromDib(temp / "new.jpg", picture));
    EXPECT_FALSE(ExifOutputFromDib("", picture));
    EXPECT_FALSE(ExifOutputFromDib(temp / "none.jpg", nullptr));
    DibFree(picture);
}

} // namespace
