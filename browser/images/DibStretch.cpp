#include "browser/images/Dib.h"

#include <vector>

namespace {

// A 24-bit bitmap four times the destination's size in both directions, with a copy of
// the destination's header.
HGLOBAL CreateSupersampleDib(const CDib& destination) {
    const BITMAPINFOHEADER* dh = destination.GetHeader();
    const uint64_t width = uint64_t(dh->biWidth) * 4;
    const uint64_t height = uint64_t(dh->biHeight) * 4;
    if (width > INT32_MAX || height > INT32_MAX)
        return nullptr;
    const uint64_t stride = (width * 3 + 3) & ~uint64_t(3);
    const uint64_t image = stride * height;
    if (image > UINT32_MAX)
        return nullptr;
    const DWORD palBytes = DibGetPaletteSize(dh);
    HGLOBAL h = GlobalAlloc(GHND, size_t(sizeof(BITMAPINFOHEADER) + palBytes + image));
    auto* nh = static_cast<BITMAPINFOHEADER*>(GlobalLock(h));
    if (!nh) {
        if (h)
            GlobalFree(h);
        return nullptr;
    }
    *nh = *dh;
    nh->biSize = 40;
    nh->biWidth = LONG(width);
    nh->biHeight = LONG(height);
    nh->biSizeImage = DWORD(image);
    GlobalUnlock(h);
    return h;
}

// Every destination pixel of the clip becomes the average of its 4 x 4 block.
void ReduceBy4(CDib& destination, const CDib& intermediate, const DibClip& clip) {
    const DWORD dStride = destination.GetStride();
    const DWORD iStride = intermediate.GetStride();
    const int64_t iw = intermediate.GetWidth(), ih = intermediate.GetHeight();
    const BYTE* ibits = intermediate.GetBits();
    for (int32_t r = 0; r < clip.height; ++r) {
        const int64_t y = int64_t(clip.destY) + r;
        BYTE* d = destination.GetBits() + size_t(y) * dStride + size_t(clip.destX) * 3;
        for (int32_t c = 0; c < clip.width; ++c, d += 3) {
            const int64_t x = int64_t(clip.destX) + c;
            const int64_t bx = 4 * x, by = 4 * y;
            if (bx >= iw || by >= ih)
                continue;
            const BYTE* first = ibits + size_t(by) * iStride + size_t(bx) * 3;
            unsigned sum[3] = {0, 0, 0};
            for (int64_t j = 0; j < 4; ++j) {
                for (int64_t i = 0; i < 4; ++i) {
                    const BYTE* s = (by + j < ih && bx + i < iw)
                                        ? ibits + size_t(by + j) * iStride + size_t(bx + i) * 3
                                        : first;
                    sum[0] += s[0];
                    sum[1] += s[1];
                    sum[2] += s[2];
                }
            }
            d[0] = BYTE(sum[0] >> 4);
            d[1] = BYTE(sum[1] >> 4);
            d[2] = BYTE(sum[2] >> 4);
        }
    }
}

} // namespace

int DibStretch(CDib& destination, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
               const CDib& source, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
               BOOL supersample) {
    (void)srcX;
    (void)srcY;
    if (!destination.IsAttached() || !source.IsAttached() || srcWidth == 0 || srcHeight == 0)
        return 1;
    if (source.GetHeader()->biCompression != BI_RGB)
        return 1;
    // Only a well-formed 24-bit destination is written, and only inside its block; the
    // source is read only inside its own.
    if (destination.GetBitCount() != 24 || !destination.IsValid() || !source.IsValid())
        return 1;
    if (destWidth <= 0 || destHeight <= 0)
        return 1;

    const int64_t sw = source.GetWidth(), sh = source.GetHeight();
    double stepX = double(sw) / double(destWidth);
    double stepY = double(sh) / double(destHeight);

    const CDib* src = &source;
    CDib expanded;
    if (source.GetBitCount() == 1 || source.GetBitCount() == 4) {
        if (!expanded.ExpandTo8Bit(source))
            return 1;
        src = &expanded;
    }
    auto freeExpanded = [&] {
        if (expanded.IsAttached())
            DibFree(expanded.Detach());
    };
    const WORD depth = src->GetBitCount();
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        freeExpanded();
        return 1;
    }

    const int64_t dw = destination.GetWidth(), dh = destination.GetHeight();
    CDib intermediate;
    CDib* target = &destination;
    int64_t reqW = destWidth, reqH = destHeight;
    const bool useSupersample = supersample && dw < sw && dh < sh;
    if (useSupersample) {
        HGLOBAL h = CreateSupersampleDib(destination);
        if (!h || !intermediate.Attach(h)) {
            if (h)
                GlobalFree(h);
            freeExpanded();
            return 1;
        }
        target = &intermediate;
        reqW = 4 * dw;
        reqH = 4 * dh;
        stepX = double(sw) / double(4 * dw);
        stepY = double(sh) / double(4 * dh);
    }
    auto cleanup = [&] {
        if (intermediate.IsAttached())
            DibFree(intermediate.Detach());
        freeExpanded();
    };

    // The area written is the requested size, but never more than the target holds.
    const SIZE placed{LONG(reqW), LONG(reqH)};
    const SIZE area{LONG(reqW < target->GetWidth() ? reqW : target->GetWidth()),
                    LONG(reqH < target->GetHeight() ? reqH : target->GetHeight())};
    DibClip clip;
    if (!SetClipRects(destX, destY, *target, &area, *src, &placed, &clip)) {
        cleanup();
        return 1;
    }

    // Source column of every clipped destination column, by the same repeated addition
    // for every row. 8- and 16-bit sources add the clip's source offset; every index is
    // kept inside the source row.
    const int64_t srcOffset = (depth == 8 || depth == 16) ? clip.srcX : 0;
    std::vector<int64_t> cols(size_t(clip.width));
    double fx = double(clip.destX) * stepX;
    for (int32_t c = 0; c < clip.width; ++c, fx += stepX) {
        int64_t col = int64_t(fx) + srcOffset;
        cols[size_t(c)] = col < 0 ? 0 : col >= sw ? sw - 1 : col;
    }
    DibColor table[256];
    if (depth == 8)
        for (int i = 0; i < 256; ++i)
            table[i] = GetPaletteColor(i, *src);

    const DWORD tStride = target->GetStride();
    const DWORD sStride = src->GetStride();
    const unsigned bpp = depth / 8;
    double fy = double(clip.destY) * stepY;
    for (int32_t r = 0; r < clip.height; ++r, fy += stepY) {
        int64_t row = int64_t(fy);
        row = row < 0 ? 0 : row >= sh ? sh - 1 : row;
        const BYTE* srow = src->GetBits() + size_t(row) * sStride;
        BYTE* d = target->GetBits() + size_t(int64_t(clip.destY) + r) * tStride + size_t(clip.destX) * 3;
        for (int32_t c = 0; c < clip.width; ++c, d += 3) {
            const BYTE* s = srow + size_t(cols[size_t(c)]) * bpp;
            DibColor px;
            if (depth == 8) {
                px = table[s[0]];
            } else if (depth == 16) {
                px = GetPixelColor(s, *src);
            } else {
                px = DibColor{s[0], s[1], s[2]};
            }
            d[0] = px.blue;
            d[1] = px.green;
            d[2] = px.red;
        }
    }

    if (useSupersample) {
        BlitRequest back;
        back.area.right = LONG(dw);
        back.area.bottom = LONG(dh);
        back.placed.right = intermediate.GetWidth();
        back.placed.bottom = intermediate.GetHeight();
        DibClip clip2;
        if (ClipBlitRects(back, &clip2))
            ReduceBy4(destination, intermediate, clip2);
    }
    cleanup();
    return 0;
}
