#include "tools/fixtures-images/ImageFixtures.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace fixtures {

void PatternColor(int x, int y, int w, int h, uint8_t bgr[3]) {
    bgr[0] = uint8_t(w > 1 ? 255 * x / (w - 1) : 0);
    bgr[1] = uint8_t(h > 1 ? 255 * y / (h - 1) : 0);
    bgr[2] = uint8_t(128 + (w + h > 2 ? 100 * (x + y) / (w + h - 2) : 0) - 50);
}

namespace {

// Little TIFF writer: offsets are relative to the TIFF header.
class TiffWriter {
  public:
    explicit TiffWriter(bool big) : big_(big) {}
    void U16(Bytes& b, uint32_t v) const {
        if (big_) {
            b.push_back(uint8_t(v >> 8));
            b.push_back(uint8_t(v));
        } else {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        }
    }
    void U32(Bytes& b, uint32_t v) const {
        if (big_) {
            for (int s = 24; s >= 0; s -= 8)
                b.push_back(uint8_t(v >> s));
        } else {
            for (int s = 0; s <= 24; s += 8)
                b.push_back(uint8_t(v >> s));
        }
    }
    void Entry(Bytes& b, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) const {
        U16(b, tag);
        U16(b, type);
        U32(b, count);
        if (type == 3 && count == 1) {
            U16(b, value);
            U16(b, 0);
        } else {
            U32(b, value);
        }
    }
    void EntryBytes(Bytes& b, uint16_t tag, uint16_t type, const char v[4]) const {
        U16(b, tag);
        U16(b, type);
        U32(b, 4);
        b.insert(b.end(), v, v + 4);
    }
    bool big_;
};

// TIFF structure with IFD0 -> Exif IFD (version), optional IFD1 with a JPEG thumbnail.
Bytes ExifTiff(bool big, int exifVersion, const Bytes& thumbnail) {
    TiffWriter t(big);
    Bytes b;
    b.push_back(big ? 'M' : 'I');
    b.push_back(big ? 'M' : 'I');
    t.U16(b, 42);
    t.U32(b, 8);
    // IFD0 at 8: 2 entries (orientation, Exif IFD pointer) + next IFD.
    const uint32_t ifd0 = 8, ifd0Size = 2 + 2 * 12 + 4;
    const uint32_t exifIfd = ifd0 + ifd0Size;
    const uint32_t exifEntries = exifVersion != -1 ? 1 : 0;
    const uint32_t exifSize = 2 + exifEntries * 12 + 4;
    const uint32_t ifd1 = exifIfd + exifSize;
    const uint32_t ifd1Size = 2 + 3 * 12 + 4;
    const uint32_t thumbAt = ifd1 + ifd1Size;
    t.U16(b, 2);
    t.Entry(b, 0x0112, 3, 1, 1);
    t.Entry(b, 0x8769, 4, 1, exifIfd);
    t.U32(b, thumbnail.empty() ? 0 : ifd1);
    t.U16(b, uint16_t(exifEntries));
    if (exifEntries)
        t.EntryBytes(b, 0x9000, 7, exifVersion == 1 ? "0110" : "0220");
    t.U32(b, 0);
    if (!thumbnail.empty()) {
        t.U16(b, 3);
        t.Entry(b, 0x0103, 3, 1, 6);
        t.Entry(b, 0x0201, 4, 1, thumbAt);
        t.Entry(b, 0x0202, 4, 1, uint32_t(thumbnail.size()));
        t.U32(b, 0);
        b.insert(b.end(), thumbnail.begin(), thumbnail.end());
    }
    return b;
}

Bytes Encode(int width, int height, const JpegOptions& o, const Bytes* app1) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = o.grayscale ? 1 : (o.cmyk ? 4 : 3);
    c.in_color_space = o.grayscale ? JCS_GRAYSCALE : (o.cmyk ? JCS_CMYK : JCS_EXT_BGR);
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.quality, TRUE);
    if (o.progressive)
        jpeg_simple_progression(&c);
    c.arith_code = o.arithmetic ? TRUE : FALSE;
    c.write_JFIF_header = o.jfifVersion != 0;
    if (o.jfifVersion) {
        c.JFIF_major_version = uint8_t(o.jfifVersion >> 8);
        c.JFIF_minor_version = uint8_t(o.jfifVersion);
    }
    jpeg_start_compress(&c, TRUE);
    if (app1)
        jpeg_write_marker(&c, JPEG_APP0 + 1, app1->data(), unsigned(app1->size()));
    std::vector<uint8_t> row(size_t(width) * 4);
    uint32_t seed = 12345;
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            PatternColor(x, y, width, height, &row[3 * x]);
            if (o.noise) {
                for (int c = 0; c < 3; ++c) {
                    seed = seed * 1664525u + 1013904223u;
                    const int v =
                        int(row[3 * x + c]) + int((seed >> 16) % uint32_t(2 * o.noise + 1)) - o.noise;
                    row[3 * x + c] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
                }
            }
            if (o.grayscale)
                row[x] = row[3 * x + 1];
        }
        if (o.cmyk) {
            for (int x = width - 1; x >= 0; --x) { // widening in place, from the right
                const uint8_t b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
                row[4 * x] = r;
                row[4 * x + 1] = g;
                row[4 * x + 2] = b;
                row[4 * x + 3] = 255;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(buf, buf + size);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

} // namespace

Bytes MakeJpeg(int width, int height, const JpegOptions& o) {
    if (o.exifVersion == 0)
        return Encode(width, height, o, nullptr);
    Bytes thumb;
    if (o.thumbnailJpeg) {
        thumb = *o.thumbnailJpeg;
    } else if (o.exifThumbnail) {
        JpegOptions t;
        t.jfifVersion = 0;
        t.quality = 80;
        thumb = Encode(o.thumbnailWidth, o.thumbnailHeight, t, nullptr);
    }
    Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes tiff = ExifTiff(o.bigEndianExif, o.exifVersion, thumb);
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    return Encode(width, height, o, &app1);
}

Bytes WithClaimedSize(Bytes jpeg, int width, int height) {
    // Markers from the start: each segment's length follows its marker, up to the frame header
    // (SOF0 to SOF15 but DHT, JPG and DAC), whose height and width follow its precision byte.
    size_t at = 2;
    while (at + 9 < jpeg.size() && jpeg[at] == 0xFF) {
        const uint8_t m = jpeg[at + 1];
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            jpeg[at + 5] = uint8_t(height >> 8);
            jpeg[at + 6] = uint8_t(height);
            jpeg[at + 7] = uint8_t(width >> 8);
            jpeg[at + 8] = uint8_t(width);
            return jpeg;
        }
        at += 2 + length;
    }
    return jpeg;
}

Bytes MakeExifTiff(bool bigEndian) {
    Bytes b = ExifTiff(bigEndian, 2, {});
    b.insert(b.end(), 16, 0x80);
    return b;
}

uint32_t BmpPixelValue(int x, int y, int bpp) {
    const uint32_t v = uint32_t(x * 7 + y * 13 + (x ^ y));
    switch (bpp) {
    case 1:
        return (x + y) & 1;
    case 4:
        return v & 15;
    case 8:
        return v & 255;
    case 16:
        return (v * 977) & 0x7FFF;
    case 24:
        return (v * 40503u) & 0xFFFFFF;
    default:
        return (v * 2654435761u) & 0xFFFFFF;
    }
}

namespace {
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
} // namespace

Bytes MakeBmp(int width, int height, int bpp, const BmpOptions& o) {
    const uint32_t colours = o.clrUsed ? o.clrUsed : (bpp <= 8 ? (1u << bpp) : 0);
    const uint32_t stride = ((uint32_t(width) * bpp + 31) & ~31u) / 8;
    const uint32_t image = stride * uint32_t(height);
    const uint32_t offBits = 14 + 40 + 4 * colours + o.gapBeforePixels;
    Bytes b(offBits + image, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, offBits);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(o.topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(bpp));
    Put32(b, 30, o.compression);
    Put32(b, 34, o.zeroSizeImage ? 0 : image);
    Put32(b, 46, o.clrUsed);
    for (uint32_t k = 0; k < colours; ++k) {
        const uint8_t g = uint8_t(colours > 1 ? 255 * k / (colours - 1) : 0);
        b[54 + 4 * k] = g;
        b[54 + 4 * k + 1] = uint8_t(255 - g);
        b[54 + 4 * k + 2] = uint8_t(k);
    }
    for (int y = 0; y < height; ++y) {
        // Memory row r holds picture row (height - 1 - r) for bottom-up files.
        const int memRow = o.topDown ? y : height - 1 - y;
        uint8_t* row = b.data() + offBits + size_t(memRow) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = BmpPixelValue(x, y, bpp);
            switch (bpp) {
            case 1:
                row[x / 8] |= uint8_t(v << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= uint8_t((x % 2) ? v : v << 4);
                break;
            default:
                for (int i = 0; i < bpp / 8; ++i)
                    row[x * (bpp / 8) + i] = uint8_t(v >> (8 * i));
            }
        }
    }
    return b;
}

Bytes MakeDvStill(const char magic[4], uint32_t lengthField, size_t payloadBytes) {
    Bytes b(32 + payloadBytes, 0);
    std::memcpy(b.data(), magic, 4);
    std::memcpy(b.data() + 4, "1.00", 4);
    std::memcpy(b.data() + 8, "SD5", 4);
    b[12] = uint8_t(lengthField >> 24);
    b[13] = uint8_t(lengthField >> 16);
    b[14] = uint8_t(lengthField >> 8);
    b[15] = uint8_t(lengthField);
    for (size_t i = 32; i < b.size(); ++i)
        b[i] = uint8_t(i * 31);
    return b;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace fixtures
