// Small packed bitmaps made by the tests.
#pragma once

#include "browser/images/Dib.h"

#include <cstring>
#include <vector>

// A bitmap of the size and depth whose pixel bytes are filled by fn(row, byteInRow) (rows
// in memory order) and whose colour table entry i is (i, 255 - i, i / 2).
template <typename Fn> HGLOBAL MakeDib(int32_t width, int32_t height, WORD bits, Fn fn) {
    HGLOBAL h = DibCreate(width, height, bits);
    CDib d;
    if (!d.Attach(h))
        return h;
    const WORD colors = DibGetColorCount(d.GetHeader());
    for (int i = 0; i < colors; ++i)
        d.GetPalette()[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    for (int32_t y = 0; y < height; ++y)
        for (DWORD x = 0; x < d.GetStride(); ++x)
            d.GetBits()[size_t(y) * d.GetStride() + x] = BYTE(fn(y, int(x)));
    d.Detach();
    return h;
}

inline HGLOBAL MakeDib(int32_t width, int32_t height, WORD bits) {
    return MakeDib(width, height, bits, [](int, int) { return 0; });
}

// The 24-bit pixel (x, y in memory order) of an attached bitmap.
inline DibColor Pixel24(const CDib& d, int x, int y) {
    const BYTE* p = d.GetBits() + size_t(y) * d.GetStride() + size_t(x) * 3;
    return DibColor{p[0], p[1], p[2]};
}

inline bool operator==(const DibColor& a, const DibColor& b) {
    return a.blue == b.blue && a.green == b.green && a.red == b.red;
}

// A raw block holding the given header fields and `extra` bytes after the header.
inline std::vector<uint8_t> RawDib(DWORD size, LONG w, LONG h, WORD bits, DWORD compression, DWORD clrUsed,
                                   size_t extra) {
    std::vector<uint8_t> b(sizeof(BITMAPINFOHEADER) + extra, 0);
    BITMAPINFOHEADER hdr{};
    hdr.biSize = size;
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biPlanes = 1;
    hdr.biBitCount = bits;
    hdr.biCompression = compression;
    hdr.biClrUsed = clrUsed;
    std::memcpy(b.data(), &hdr, sizeof hdr);
    return b;
}
