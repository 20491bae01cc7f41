#include "libs/rotation/RotationCore.h"

#include "platform/base/Memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t kHeaderBytes = 40;

uint64_t StrideOf(int64_t width, int bpp) {
    return ((uint64_t(width) * uint64_t(bpp) + 31) & ~uint64_t(31)) / 8;
}

struct Turn {
    bool exact = false;
    int64_t cosI = 1, sinI = 0; // exact quarter turns
    double cosD = 1.0, sinD = 0.0;
    int quarter = -1; // 0..3 for exact quarter turns, -1 otherwise
};

Turn TurnOf(float angle) {
    Turn t;
    double a = angle;
    // Whole non-negative multiples of 90 get exact values; anything else (negative multiples
    // included) goes through the computed cosine and sine.
    if (std::isfinite(a) && a >= 0 && a == std::floor(a) && std::fmod(a, 90.0) == 0.0) {
        t.exact = true;
        t.quarter = int(std::fmod(a, 360.0) / 90.0);
        static constexpr int64_t kCos[4] = {1, 0, -1, 0};
        static constexpr int64_t kSin[4] = {0, 1, 0, -1};
        t.cosI = kCos[t.quarter];
        t.sinI = kSin[t.quarter];
        t.cosD = double(t.cosI);
        t.sinD = double(t.sinI);
    } else {
        double radians = a * 0.017453292519444445;
        t.cosD = std::cos(radians);
        t.sinD = std::sin(radians);
    }
    return t;
}

// Truncation toward zero, as the picture geometry is defined.
int64_t Trunc(double v) {
    return int64_t(v);
}

struct LockedBlock {
    HGLOBAL handle = nullptr;
    BYTE* bytes = nullptr;
    explicit LockedBlock(HGLOBAL h) : handle(h), bytes(static_cast<BYTE*>(GlobalLock(h))) {}
    ~LockedBlock() {
        if (bytes)
            GlobalUnlock(handle);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
};

} // namespace

HGLOBAL DoRotation(HGLOBAL dib, float angle, COLORREF fill) {
    const uint64_t blockSize = GlobalSize(dib);
    LockedBlock in(dib);
    if (!in.bytes || blockSize < kHeaderBytes)
        return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, in.bytes, sizeof h);
    if (h.biHeight < 0 || h.biWidth < 0 || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return nullptr;

    const int bpp = h.biBitCount;
    const int64_t W = h.biWidth, H = h.biHeight;
    uint64_t colours = h.biClrUsed;
    if (colours == 0)
        colours = bpp < 32 ? (uint64_t(1) << bpp) : 0;
    // A longer header (the later bitmap header versions) is as long as it says, and the table
    // and pixels follow it; taking 40 bytes there would turn header fields into pixels. Only the
    // 40-byte header is followed by the three colour masks of BI_BITFIELDS.
    const uint64_t headerBytes = h.biSize > kHeaderBytes ? uint64_t(h.biSize) : kHeaderBytes;
    const bool masksFollow = h.biCompression == BI_BITFIELDS && headerBytes == kHeaderBytes;
    uint64_t n;
    if (bpp <= 8)
        n = headerBytes + 4 * colours;
    else
        n = headerBytes + 4 * (uint64_t(h.biClrUsed) + (masksFollow ? 3 : 0));
    const uint64_t srcStride = StrideOf(W, bpp);
    // Header, table and every row must lie inside the block, whatever the header claims.
    if (n > blockSize || (H > 0 && srcStride > (blockSize - n) / uint64_t(H)))
        return nullptr;

    const Turn t = TurnOf(angle);
    auto mapX = [&](int64_t x, int64_t y) {
        return t.exact ? x * t.cosI - y * t.sinI : Trunc(x * t.cosD - y * t.sinD);
    };
    auto mapY = [&](int64_t x, int64_t y) {
        return t.exact ? x * t.sinI + y * t.cosI : Trunc(x * t.sinD + y * t.cosD);
    };
    const int64_t xs[3] = {mapX(W, 0), mapX(0, H), mapX(W, H)};
    const int64_t ys[3] = {mapY(W, 0), mapY(0, H), mapY(W, H)};
    const int64_t minX = std::min<int64_t>({0, xs[0], xs[1], xs[2]});
    const int64_t minY = std::min<int64_t>({0, ys[0], ys[1], ys[2]});
    const int64_t maxX = std::max({xs[0], xs[1], xs[2]});
    const int64_t maxY = std::max({ys[0], ys[1], ys[2]});
    const int64_t newW = std::max<int64_t>(0, maxX - minX);
    const int64_t newH = std::max<int64_t>(0, maxY - minY);
    if (newW > INT32_MAX || newH > INT32_MAX)
        return nullptr;
    const uint64_t dstStride = StrideOf(newW, bpp);
    if (newH > 0 && dstStride > UINT32_MAX / uint64_t(newH))
        return nullptr; // the image size would not fit its header field
    const uint64_t image = dstStride * uint64_t(newH);

    HGLOBAL result = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size_t(n + image));
    if (!result)
        return nullptr;
    LockedBlock out(result);
    BYTE* const dst = out.bytes;
    std::memcpy(dst, in.bytes, size_t(n));
    BITMAPINFOHEADER nh = h;
    nh.biWidth = LONG(newW);
    nh.biHeight = LONG(newH);
    nh.biSizeImage = DWORD(image);
    std::memcpy(dst, &nh, sizeof nh);

    const BYTE* const srcBits = in.bytes + n;
    BYTE* const dstBits = dst + n;

    // Background: only the palette depths can show the fill colour.
    if (bpp == 1) {
        if (fill == 0x00FFFFFF)
            std::memset(dstBits, 0xFF, size_t(image));
    } else if (bpp == 4 || bpp == 8) {
        const BYTE* table = in.bytes + headerBytes;
        const uint64_t usable = std::min<uint64_t>(colours, bpp == 4 ? 16 : 256);
        for (uint64_t k = 0; k < usable; ++k) {
            const BYTE* e = table + 4 * k;
            if (e[0] == GetBValue(fill) && e[1] == GetGValue(fill) && e[2] == GetRValue(fill)) {
                std::memset(dstBits, bpp == 8 ? int(k) : int(k * 0x11), size_t(image));
                break;
            }
        }
    }

    const int bytesPerPixel = (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32) ? bpp / 8 : 0;
    if (bpp != 1 && bpp != 4 && bytesPerPixel == 0)
        return result; // unknown depth: background only

    // Exact turns with whole-byte pixels: the source position moves by a fixed step along a
    // destination row, so each pixel is one bounds test and one copy.
    if (t.exact && bytesPerPixel > 0) {
        const int64_t adjQ = (t.quarter == 2 || t.quarter == 3) ? -1 : 0;
        const int64_t adjP = (t.quarter == 1 || t.quarter == 2) ? -1 : 0;
        const int64_t bpp8 = bytesPerPixel;
        for (int64_t r = 0; r < newH; ++r) {
            const int64_t Y = minY + r;
            BYTE* drow = dstBits + uint64_t(r) * dstStride;
            int64_t Q = minX * t.cosI + Y * t.sinI + adjQ;
            int64_t P = Y * t.cosI - minX * t.sinI + adjP;
            for (int64_t i = 0; i < newW; ++i, Q += t.cosI, P -= t.sinI) {
                if (Q < 0 || Q >= W || P < 0 || P >= H)
                    continue;
                const BYTE* sp = srcBits + uint64_t(P) * srcStride + uint64_t(Q) * bpp8;
                BYTE* dp = drow + i * bpp8;
                switch (bytesPerPixel) {
                case 1:
                    dp[0] = sp[0];
                    break;
                case 2:
                    std::memcpy(dp, sp, 2);
                    break;
                case 3:
                    std::memcpy(dp, sp, 3);
                    break;
                default:
                    std::memcpy(dp, sp, 4);
                }
            }
        }
        return result;
    }

    for (int64_t r = 0; r < newH; ++r) {
        const int64_t Y = minY + r;
        BYTE* drow = dstBits + uint64_t(r) * dstStride;
        for (int64_t i = 0; i < newW; ++i) {
            const int64_t X = minX + i;
            int64_t Q = t.exact ? X * t.cosI + Y * t.sinI : Trunc(X * t.cosD + Y * t.sinD);
            int64_t P = t.exact ? Y * t.cosI - X * t.sinI : Trunc(Y * t.cosD - X * t.sinD);
            // The exact turns land one pixel past the picture on the flipped axes.
            if (t.quarter == 1) {
                P -= 1;
            } else if (t.quarter == 2) {
                P -= 1;
                Q -= 1;
            } else if (t.quarter == 3) {
                Q -= 1;
            }
            if (Q < 0 || Q >= W || P < 0 || P >= H)
                continue;
            const BYTE* srow = srcBits + uint64_t(P) * srcStride;
            if (bpp == 1) {
                const int bit = (srow[Q >> 3] >> (7 - (Q & 7))) & 1;
                const BYTE mask = BYTE(0x80 >> (i & 7));
                // Replace the bit: the background may already have it set.
                drow[i >> 3] = BYTE((drow[i >> 3] & ~mask) | (bit ? mask : 0));
            } else if (bpp == 4) {
                const BYTE s = srow[Q >> 1];
                const BYTE nib = (Q & 1) ? BYTE(s & 0x0F) : BYTE(s >> 4);
                BYTE& d = drow[i >> 1];
                d = (i & 1) ? BYTE((d & 0xF0) | nib) : BYTE((d & 0x0F) | (nib << 4));
            } else {
                std::memcpy(drow + i * bytesPerPixel, srow + Q * bytesPerPixel, size_t(bytesPerPixel));
            }
        }
    }
    return result;
}
