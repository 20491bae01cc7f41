// The preview program's pictures: JPEG and BMP files, DV stills through the decoder beside
// the program, and files it cannot read.
#include "outside/hollisard/PreviewPicture.h"

#include "platform/base/tests/TempFolder.h"
#include "tools/dvfixtures/DvFixtures.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Average distance of the picture's pixel at (x, y) from `rgb`.
int Distance(GdkPixbuf* p, int x, int y, const int rgb[3]) {
    const guchar* px =
        gdk_pixbuf_get_pixels(p) + y * gdk_pixbuf_get_rowstride(p) + x * gdk_pixbuf_get_n_channels(p);
    return (std::abs(px[0] - rgb[0]) + std::abs(px[1] - rgb[1]) + std::abs(px[2] - rgb[2])) / 3;
}

TEST(PreviewPicture, ReadsPicturesAndDvStillsAndRefusesWhatItCannotRead) {
    TempFolder folder;
    const std::string jpeg = folder.path() + "/A B.JPG", bmp = folder.path() + "/C.bmp",
                      dvf = folder.path() + "/D.DVF", broken = folder.path() + "/E.jpg",
                      badDv = folder.path() + "/F.dvf";
    Write(jpeg, fixtures::MakeJpeg(160, 120));
    Write(bmp, fixtures::MakeBmp(64, 48, 24));
    std::string error;
    const auto frame =
        dvfixtures::EncodeDvFrame(dvfixtures::TestPicture::ColourBars, dvfixtures::DvSystem::Ntsc525, &error);
    ASSERT_FALSE(frame.empty()) << error;
    Write(dvf, dvfixtures::MakeDvf(frame, dvfixtures::DvSystem::Ntsc525));
    Write(broken, {0xFF, 0xD8, 0xFF, 0xE0, 0, 4});
    Write(badDv, {'D', 'V', 'F', 0, 1, 2, 3});

    struct Case {
        std::string path;
        int width, height;
    } readable[] = {{jpeg, 160, 120}, {bmp, 64, 48}, {dvf, 720, 480}};
    for (const Case& c : readable) {
        SCOPED_TRACE(c.path);
        error.clear();
        GdkPixbuf* p = LoadPreviewPicture(c.path, error);
        ASSERT_NE(p, nullptr) << error;
        EXPECT_EQ(gdk_pixbuf_get_width(p), c.width);
        EXPECT_EQ(gdk_pixbuf_get_height(p), c.height);
        if (c.path == dvf) {
            // Top-down and red-green-blue: the first bar at the top left is the fixture's.
            const dvfixtures::Rgb want = dvfixtures::PictureColour(dvfixtures::TestPicture::ColourBars,
                                                                   dvfixtures::DvSystem::Ntsc525, 20, 20);
            const int rgb[3] = {want.r, want.g, want.b};
            EXPECT_LT(Distance(p, 20, 20, rgb), 24);
        }
        g_object_unref(p);
    }
    for (const std::string& path : {broken, badDv, folder.path() + "/missing.jpg"}) {
        SCOPED_TRACE(path);
        error.clear();
        EXPECT_EQ(LoadPreviewPicture(path, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
