// A checked view of a packed bitmap held in memory: header, colour table and rows are
// known to lie inside the bytes given.
#pragma once

#include "platform/base/WinTypes.h"

#include <vector>

namespace imagecodec {

struct DibView {
    BITMAPINFOHEADER header{};
    const RGBQUAD* table = nullptr;
    uint32_t colours = 0;
    const BYTE* bits = nullptr; // bottom row first
    int width = 0;
    int height = 0;
    int bpp = 0;
    size_t stride = 0;
};

// False unless the bytes hold an uncompressed, bottom-up packed bitmap of 1, 4, 8, 16, 24
// or 32 bits whose table and rows fit inside `size`.
bool ReadDibView(const BYTE* bytes, size_t size, DibView& view);

size_t DibStride(int width, int bpp);

// Picture row `row` (0 = top) as width x 3 bytes blue, green, red.
void DibRowToBgr(const DibView& view, int row, BYTE* out);

// A new 24-bit packed bitmap block (GHND) with a zeroed picture; none when the size does
// not fit the header's fields or the allocation fails. `bits` gets the locked pixels.
HGLOBAL NewDib24(int width, int height, BYTE** locked, BYTE** bits);

// The whole picture fitted into width x height (aspect kept, black borders), averaged down
// or repeated up, as top-down blue, green, red rows of width x 3 bytes.
std::vector<BYTE> FitToBgr(const DibView& view, int width, int height);

} // namespace imagecodec
