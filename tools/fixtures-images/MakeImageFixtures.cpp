// Writes the picture fixtures into a folder, for looking at them or for runs by hand:
//   make-image-fixtures <folder> [camera]    ("camera" adds a 4000 x 3000 Exif JPEG)
#include "tools/fixtures-images/ImageFixtures.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [camera]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    using namespace fixtures;
    bool ok = true;
    JpegOptions jfif;
    ok &= WriteFile(dir + "/jfif.jpg", MakeJpeg(320, 240, jfif));
    JpegOptions exif;
    exif.jfifVersion = 0;
    exif.exifVersion = 2;
    exif.exifThumbnail = true;
    ok &= WriteFile(dir + "/exif2-thumb.jpg", MakeJpeg(640, 480, exif));
    exif.exifVersion = 1;
    exif.exifThumbnail = false;
    ok &= WriteFile(dir + "/exif1.jpg", MakeJpeg(640, 480, exif));
    ok &= WriteFile(dir + "/exif-le.tif", MakeExifTiff(false));
    for (int bpp : {1, 4, 8, 16, 24, 32})
        ok &= WriteFile(dir + "/depth" + std::to_string(bpp) + ".bmp", MakeBmp(33, 17, bpp));
    if (argc > 2 && std::strcmp(argv[2], "camera") == 0) {
        JpegOptions cam;
        cam.jfifVersion = 0;
        cam.exifVersion = 2;
        cam.exifThumbnail = true;
        ok &= WriteFile(dir + "/camera-4000x3000.jpg", MakeJpeg(4000, 3000, cam));
    }
    return ok ? 0 : 1;
}
