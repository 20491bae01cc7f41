#include "outside/imagecodec/DibView.h"

#include "platform/base/Memory.h"

#include <algorithm>
#include <cstring>

namespace imagecodec {

size_t DibStride(int width, int bpp) {
    return ((size_t(width) * size_t(bpp) + 31) & ~size_t(31)) / 8;
}

bool ReadDibView(const BYTE* bytes, size_t size, DibView& v) {
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return false;
    std::memcpy(&v.header, bytes, sizeof v.header);
    const BITMAPINFOHEADER& h = v.header;
    if (h.biSize < 40 || h.biSize > size || h.biWidth <= 0 || h.biHeight <= 0 || h.biCompression != BI_RGB)
        return false;
    v.bpp = h.biBitCount;
    if (v.bpp != 1 && v.bpp != 4 && v.bpp != 8 && v.bpp != 16 && v.bpp != 24 && v.bpp != 32)
        return false;
    uint64_t colours = h.biClrUsed ? h.biClrUsed : (v.bpp <= 8 ? (1u << v.bpp) : 0);
    if (v.bpp <= 8 && colours > 256)
        return false;
    v.colours = uint32_t(colours);
    v.width = h.biWidth;
    v.height = h.biHeight;
    v.stride = DibStride(v.width, v.bpp);
    const uint64_t tableEnd = uint64_t(h.biSize) + 4 * colours;
    if (tableEnd > size || v.stride > (size - tableEnd) / uint64_t(v.height))
        return false;
    v.table = reinterpret_cast<const RGBQUAD*>(bytes + h.biSize);
    v.bits = bytes + tableEnd;
    return true;
}

namespace {

void Entry(const DibView& v, unsigned index, BYTE* out) {
    if (index < v.colours) {
        RGBQUAD q;
        std::memcpy(&q, v.table + index, sizeof q);
        out[0] = q.rgbBlue;
        out[1] = q.rgbGreen;
        out[2] = q.rgbRed;
    } else {
        out[0] = out[1] = out[2] = 0;
    }
}

} // namespace

void DibRowToBgr(const DibView& v, int row, BYTE* out) {
    const BYTE* r = v.bits + size_t(v.height - 1 - row) * v.stride;
    switch (v.bpp) {
    case 1:
        for (int x = 0; x < v.width; ++x)
            Entry(v, (r[x >> 3] >> (7 - (x & 7))) & 1, out + 3 * x);
        break;
    case 4:
        for (int x = 0; x < v.width; ++x)
            Entry(v, (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4), out + 3 * x);
        break;
    case 8:
        for (int x = 0; x < v.width; ++x)
            Entry(v, r[x], out + 3 * x);
        break;
    case 16:
        for (int x = 0; x < v.width; ++x) {
            const unsigned p = unsigned(r[2 * x]) | (unsigned(r[2 * x + 1]) << 8);
            out[3 * x] = BYTE((p & 0x1F) << 3);
            out[3 * x + 1] = BYTE(((p >> 5) & 0x1F) << 3);
            out[3 * x + 2] = BYTE(((p >> 10) & 0x1F) << 3);
        }
        break;
    case 24:
        std::memcpy(out, r, size_t(v.width) * 3);
        break;
    case 32:
        for (int x = 0; x < v.width; ++x)
            std::memcpy(out + 3 * x, r + 4 * x, 3);
        break;
    }
}

HGLOBAL NewDib24(int width, int height, BYTE** locked, BYTE** bits) {
    if (width <= 0 || height <= 0)
        return nullptr;
    const uint64_t stride = DibStride(width, 24);
    if (stride > UINT32_MAX / uint64_t(height))
        return nullptr;
    const uint64_t image = stride * uint64_t(height);
    HGLOBAL block = GlobalAlloc(GHND, size_t(40 + image));
    if (!block)
        return nullptr;
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER h{40, width, height, 1, 24, BI_RGB, DWORD(image), 0, 0, 0, 0};
    std::memcpy(p, &h, sizeof h);
    *locked = p;
    *bits = p + 40;
    return block;
}

std::vector<BYTE> FitToBgr(const DibView& v, int width, int height) {
    std::vector<BYTE> out(size_t(width) * height * 3, 0);
    // Fitted size, centred.
    int fw = width, fh = height;
    if (uint64_t(v.width) * height > uint64_t(v.height) * width)
        fh = std::max(1, int(uint64_t(v.height) * width / v.width));
    else
        fw = std::max(1, int(uint64_t(v.width) * height / v.height));
    const int ox = (width - fw) / 2, oy = (height - fh) / 2;
    std::vector<BYTE> row(size_t(v.width) * 3);
    std::vector<uint64_t> sum(size_t(fw) * 3);
    std::vector<uint64_t> count(fw);
    int srcRow = 0;
    for (int y = 0; y < fh; ++y) {
        const int y0 = int(uint64_t(y) * v.height / fh);
        const int y1 = std::max(y0 + 1, int(uint64_t(y + 1) * v.height / fh));
        std::fill(sum.begin(), sum.end(), 0);
        std::fill(count.begin(), count.end(), 0);
        for (srcRow = y0; srcRow < y1; ++srcRow) {
            DibRowToBgr(v, srcRow, row.data());
            for (int x = 0; x < fw; ++x) {
                const int x0 = int(uint64_t(x) * v.width / fw);
                const int x1 = std::max(x0 + 1, int(uint64_t(x + 1) * v.width / fw));
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[3 * x + c] += row[3 * sx + c];
                count[x] += uint64_t(x1 - x0);
            }
        }
        BYTE* o = out.data() + (size_t(oy + y) * width + ox) * 3;
        for (int x = 0; x < fw; ++x)
            for (int c = 0; c < 3; ++c)
                o[3 * x + c] = BYTE(sum[3 * x + c] / count[x]);
    }
    return out;
}

} // namespace imagecodec
