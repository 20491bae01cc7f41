// In-memory picture files for tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// The test picture's colour at (x, y) of a w x h picture (top row 0): smooth gradients,
// so lossy coding keeps it within a few levels. Blue, green, red.
void PatternColor(int x, int y, int w, int h, uint8_t bgr[3]);

struct JpegOptions {
    int quality = 90;
    int jfifVersion = 0x0101; // 0: no JFIF header
    int exifVersion = 0;      // 0: no Exif data; 1: "0110"; 2: "0220"; -1: Exif data without a version
    bool exifThumbnail = false;
    int thumbnailWidth = 160;
    int thumbnailHeight = 120;
    bool bigEndianExif = false;
    bool progressive = false;
    bool grayscale = false;
    bool cmyk = false; // Adobe CMYK: C, M, Y hold the pattern's red, green, blue, K is 255
    int noise = 0;     // pseudo-random grain of up to +-noise levels, for camera-like entropy
    bool arithmetic = false; // arithmetic entropy coding instead of Huffman
    const Bytes* thumbnailJpeg = nullptr; // the Exif thumbnail as given, in place of a made one
};

Bytes MakeJpeg(int width, int height, const JpegOptions& options = {});

// The JPEG with the frame header's size changed to width x height (the scan data stays as it
// was): a picture whose data cannot hold what its header claims.
Bytes WithClaimedSize(Bytes jpeg, int width, int height);

// A TIFF file with an Exif IFD (and a tiny strip of pixels).
Bytes MakeExifTiff(bool bigEndian);

struct BmpOptions {
    bool zeroSizeImage = false;   // biSizeImage 0, as some writers leave it
    uint32_t gapBeforePixels = 0; // bytes between the colour table and the pixels (bfOffBits says so)
    uint32_t compression = 0;
    bool topDown = false;
    uint32_t clrUsed = 0;
};

// A .bmp file of the pattern (palette depths use a grey ramp and pattern indices).
Bytes MakeBmp(int width, int height, int bpp, const BmpOptions& options = {});
// The expected palette index / value of a .bmp pixel made by MakeBmp (x, row from the top).
uint32_t BmpPixelValue(int x, int y, int bpp);

// A DV still file: 32-byte header (magic, "1.00", system, big-endian length field) and a
// payload of `payloadBytes` bytes.
Bytes MakeDvStill(const char magic[4], uint32_t lengthField, size_t payloadBytes);

bool WriteFile(const std::string& path, const Bytes& bytes);

} // namespace fixtures
