#include "platform/gfx/DibFunctions.h"

#include "platform/gfx/DibLayout.h"
#include "platform/gfx/Raster.h"

#include <algorithm>
#include <cstring>

using namespace gfx;

namespace {

Bitmap* findBitmap(HBITMAP h) {
    return HandleTable::instance().get<Bitmap>(h, ObjectKind::Bitmap);
}

HBITMAP keep(Bitmap* bm) {
    if (!bm->valid()) {
        delete bm;
        return nullptr;
    }
    return toHandle<HBITMAP>(bm);
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return keep(new Bitmap(1, 1, 1));
    // A memory context that holds a monochrome bitmap of its own makes monochrome bitmaps;
    // every other context (its initial 1 x 1 bitmap included) makes colour ones.
    const Bitmap* current = dc->attrs().bitmap;
    const bool mono = dc->type() == DeviceContext::Type::Memory && current && current != stockBitmap() &&
                      current->monochrome() && !current->isSection();
    return keep(new Bitmap(width, height, mono ? 1 : 32));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    auto* bm = new Bitmap(width, height, bitsPerPixel == 1 ? 1 : 32);
    if (!bm->valid()) {
        delete bm;
        return nullptr;
    }
    if (bits) {
        const size_t stride = ((size_t(width) * bitsPerPixel + 15) / 16) * 2;
        const auto* src = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            const uint8_t* r = src + size_t(y) * stride;
            uint32_t* out = bm->row(y);
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1) {
                    out[x] = ((r[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
                } else {
                    const uint8_t* p = r + size_t(x) * (bitsPerPixel / 8);
                    out[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                }
            }
        }
        cairo_surface_mark_dirty(bm->surface());
    } else if (bitsPerPixel == 1) {
        // Unset monochrome bits are black as well; the surface already is.
    }
    return toHandle<HBITMAP>(bm);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD) {
    if (bits)
        *bits = nullptr;
    // Sections on file mappings are not made: nothing here hands one in.
    if (usage != DIB_RGB_COLORS || section)
        return nullptr;
    DibLayout layout(info);
    if (!layout.ok())
        return nullptr;
    auto* bm = new Bitmap(layout.width(), layout.height(), layout.bitCount());
    if (!bm->valid() || !bm->makeSection(info)) {
        delete bm;
        return nullptr;
    }
    if (bits)
        *bits = bm->sectionBits();
    return toHandle<HBITMAP>(bm);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !bits || usage != DIB_RGB_COLORS)
        return 0;
    DibLayout layout(info);
    if (!layout.ok())
        return 0;
    DrawScope scope(dc);
    const POINT d0 = dc->toDevice(POINT{xDest, yDest});
    const POINT d1 = dc->toDevice(POINT{xDest + destWidth, yDest + destHeight});
    const POINT o = dc->origin();
    // Source rows counted from the top of the picture.
    const int top = layout.topDown() ? ySrc : layout.height() - ySrc - srcHeight;
    StretchGeometry g{d0.x + o.x, d0.y + o.y, d1.x - d0.x, d1.y - d0.y,    xSrc,
                      top,        srcWidth,   srcHeight,   layout.width(), layout.height()};
    const auto* base = static_cast<const uint8_t*>(bits);
    SourceFetch fetch = [&](int row, int x0, int count, uint32_t* out) {
        layout.readRow(base + layout.rowOffset(row), x0, count, out);
    };
    if (!composeSource(*dc, g, fetch, rop, dc->attrs().stretchMode == HALFTONE))
        return 0;
    return std::abs(srcHeight);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !bits || usage != DIB_RGB_COLORS || width > 65535 || height > 65535)
        return 0;
    DibLayout layout(info);
    if (!layout.ok() || startScan >= UINT(layout.height()))
        return 0;
    const int h = layout.height();
    const int lines = int(std::min<UINT>(scanLines, UINT(h) - startScan));
    // The buffer holds the scan lines [startScan, startScan + lines) in the picture's order;
    // as picture rows from the top that is [first, first + lines).
    const int first = layout.topDown() ? int(startScan) : h - int(startScan) - lines;
    int top = layout.topDown() ? ySrc : h - ySrc - int(height);
    int rows = int(height);
    int destY = yDest;
    if (top < first) {
        rows -= first - top;
        destY += first - top;
        top = first;
    }
    rows = std::min(rows, first + lines - top);
    if (rows <= 0)
        return 0;
    DrawScope scope(dc);
    const POINT d0 = dc->toDevice(POINT{xDest, destY});
    const POINT d1 = dc->toDevice(POINT{xDest + int(width), destY + rows});
    const POINT o = dc->origin();
    StretchGeometry g{d0.x + o.x, d0.y + o.y, d1.x - d0.x, d1.y - d0.y,    xSrc,
                      top,        int(width), rows,        layout.width(), h};
    const auto* base = static_cast<const uint8_t*>(bits);
    SourceFetch fetch = [&](int row, int x0, int count, uint32_t* out) {
        // Rows of the buffer in memory order, whatever the orientation.
        const int index = layout.topDown() ? row - first : (first + lines - 1 - row);
        layout.readRow(base + size_t(index) * layout.stride(), x0, count, out);
    };
    composeSource(*dc, g, fetch, SRCCOPY, false);
    return lines;
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage) {
    Bitmap* bm = findBitmap(hbm);
    if (!bm || !bm->valid() || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    if (h.biBitCount == 0) {
        // Only the format is asked for.
        h.biWidth = bm->width();
        h.biHeight = bm->height();
        h.biPlanes = 1;
        h.biBitCount = WORD(bm->bitsPerPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(((size_t(bm->width()) * h.biBitCount + 31) / 32) * 4 * size_t(bm->height()));
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return bm->height();
    }
    h.biWidth = bm->width();
    h.biHeight = h.biHeight < 0 ? -bm->height() : bm->height();
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biClrUsed = 0;
    std::vector<RGBQUAD> table;
    if (h.biBitCount <= 8) {
        const int entries = 1 << h.biBitCount;
        DeviceContext* dc = findDc(hdc);
        if (bm->isSection() && bm->bitsPerPixel() == h.biBitCount) {
            table = bm->sectionColors();
        } else if (bm->monochrome() && h.biBitCount == 1) {
            table = standardColorTable(1);
        } else if (dc && dc->attrs().palette) {
            // A palette selected into the context gives the colours to map to.
            for (const PALETTEENTRY& e : dc->attrs().palette->entries)
                table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
            table.resize(std::min(table.size(), size_t(entries)));
        } else {
            table = standardColorTable(h.biBitCount);
        }
        table.resize(size_t(entries), RGBQUAD{0, 0, 0, 0});
        std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    }
    DibLayout layout(info);
    if (!layout.ok())
        return 0;
    h.biSizeImage = DWORD(layout.imageSize());
    if (!bits)
        return bm->height();
    if (startScan >= UINT(bm->height()))
        return 0;
    BitmapAccess access(bm, false);
    cairo_surface_flush(bm->surface());
    const int end =
        int(std::min<UINT>(UINT(bm->height()), startScan + std::min<UINT>(scanLines, UINT(bm->height()))));
    auto* out = static_cast<uint8_t*>(bits);
    for (int line = int(startScan); line < end; ++line) {
        // Scan line numbers run in the packed bitmap's own order.
        const int row = layout.topDown() ? line : bm->height() - 1 - line;
        layout.writeRow(out + size_t(line - int(startScan)) * layout.stride(), bm->row(row), bm->width(),
                        table);
    }
    return end - int(startScan);
}

int SetDIBits(HDC, HBITMAP hbm, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    Bitmap* bm = findBitmap(hbm);
    if (!bm || !bm->valid() || !bits || usage != DIB_RGB_COLORS)
        return 0;
    DibLayout layout(info);
    if (!layout.ok() || startScan >= UINT(layout.height()))
        return 0;
    BitmapAccess access(bm, true);
    cairo_surface_flush(bm->surface());
    const int h = layout.height();
    const int end = int(std::min<UINT>(UINT(h), startScan + std::min<UINT>(scanLines, UINT(h))));
    const auto* in = static_cast<const uint8_t*>(bits);
    const int w = std::min(layout.width(), bm->width());
    for (int line = int(startScan); line < end; ++line) {
        const int row = layout.topDown() ? line : h - 1 - line;
        if (row >= bm->height())
            continue;
        layout.readRow(in + size_t(line - int(startScan)) * layout.stride(), 0, w, bm->row(row));
    }
    cairo_surface_mark_dirty(bm->surface());
    return end - int(startScan);
}
