#include "platform/gfx/DibLayout.h"

#include <bit>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <climits>
#include <cstring>

namespace gfx {

namespace {

#if defined(__x86_64__)
// Sixteen pixels at a time with byte shuffles where the processor has them (48 bytes in,
// 64 out); the number of pixels done.
__attribute__((target("ssse3"))) int readRow24Shuffled(const uint8_t* p, int count, uint32_t* out) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 16 <= count; i += 16, p += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i p0 = a;                         // pixels 0-3 in bytes 0-11
        const __m128i p1 = _mm_alignr_epi8(b, a, 12); // pixels 4-7
        const __m128i p2 = _mm_alignr_epi8(c, b, 8);  // pixels 8-11
        const __m128i p3 = _mm_srli_si128(c, 4);      // pixels 12-15
        auto* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_or_si128(_mm_shuffle_epi8(p0, spread), opaque));
        _mm_storeu_si128(o + 1, _mm_or_si128(_mm_shuffle_epi8(p1, spread), opaque));
        _mm_storeu_si128(o + 2, _mm_or_si128(_mm_shuffle_epi8(p2, spread), opaque));
        _mm_storeu_si128(o + 3, _mm_or_si128(_mm_shuffle_epi8(p3, spread), opaque));
    }
    return i;
}

bool hasShuffle() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}
#endif

} // namespace

DibLayout::DibLayout(const BITMAPINFO* info) {
    if (!info)
        return;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096)
        return;
    if (h.biCompression != BI_RGB)
        return;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return;
    }
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return;
    if (h.biWidth > 65535 || h.biHeight > 65535 || h.biHeight < -65535)
        return;
    width_ = h.biWidth;
    height_ = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    topDown_ = h.biHeight < 0;
    bitCount_ = h.biBitCount;
    stride_ = ((size_t(width_) * size_t(bitCount_) + 31) / 32) * 4;
    if (bitCount_ <= 8) {
        const DWORD maxColors = 1u << bitCount_;
        const DWORD used = h.biClrUsed ? h.biClrUsed : maxColors;
        if (used > maxColors)
            return;
        colorCount_ = int(used);
        colors_ = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
        // Indexes past the table read as black instead of past the end of the table.
        for (int i = 0; i < colorCount_; ++i)
            palette_[i] = 0xFF000000u | (uint32_t(colors_[i].rgbRed) << 16) |
                          (uint32_t(colors_[i].rgbGreen) << 8) | colors_[i].rgbBlue;
        for (int i = colorCount_; i < 256; ++i)
            palette_[i] = 0xFF000000u;
    }
    ok_ = true;
}

uint32_t DibLayout::read(const uint8_t* row, int x) const {
    switch (bitCount_) {
    case 1:
        return palette_[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
        return palette_[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case 8:
        return palette_[row[x]];
    case 16: {
        const unsigned v = unsigned(row[2 * x]) | (unsigned(row[2 * x + 1]) << 8);
        return 0xFF000000u | (((v >> 10) & 0x1F) << 19) | (((v >> 5) & 0x1F) << 11) | ((v & 0x1F) << 3);
    }
    case 24: {
        const uint8_t* p = row + 3 * size_t(x);
        return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    case 32: {
        const uint8_t* p = row + 4 * size_t(x);
        return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    default:
        return 0xFF000000u;
    }
}

void DibLayout::readRow(const uint8_t* row, int x0, int count, uint32_t* out) const {
    if (bitCount_ == 24) {
        const uint8_t* p = row + 3 * size_t(x0);
        int i = 0;
#if defined(__x86_64__)
        if (hasShuffle()) {
            i = readRow24Shuffled(p, count, out);
            p += 3 * size_t(i);
        }
#endif
        if constexpr (std::endian::native == std::endian::little) {
            // Four pixels from three words: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
            for (; i + 4 <= count; i += 4, p += 12) {
                uint32_t w0, w1, w2;
                std::memcpy(&w0, p, 4);
                std::memcpy(&w1, p + 4, 4);
                std::memcpy(&w2, p + 8, 4);
                out[i] = 0xFF000000u | (w0 & 0xFFFFFFu);
                out[i + 1] = 0xFF000000u | (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
                out[i + 2] = 0xFF000000u | (w1 >> 16) | ((w2 & 0xFFu) << 16);
                out[i + 3] = 0xFF000000u | (w2 >> 8);
            }
        }
        for (; i < count; ++i, p += 3)
            out[i] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        return;
    }
    if (bitCount_ == 32 && std::endian::native == std::endian::little) {
        // Blue, green, red, unused: one little-endian word, the fourth byte replaced.
        const uint8_t* p = row + 4 * size_t(x0);
        for (int i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, p + 4 * size_t(i), 4);
            out[i] = v | 0xFF000000u;
        }
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = read(row, x0 + i);
}

void DibLayout::writeRow(uint8_t* row, const uint32_t* pixels, int count,
                         const std::vector<RGBQUAD>& table) const {
    int lastIndex = -1;
    uint32_t lastPixel = 0;
    auto index = [&](uint32_t p) {
        p &= 0xFFFFFFu;
        if (lastIndex < 0 || p != lastPixel) {
            lastIndex = nearestColor(table, p);
            lastPixel = p;
        }
        return lastIndex;
    };
    for (int x = 0; x < count; ++x) {
        const uint32_t p = pixels[x];
        switch (bitCount_) {
        case 1: {
            const int bit = 7 - (x & 7);
            row[x >> 3] = uint8_t((row[x >> 3] & ~(1 << bit)) | ((index(p) & 1) << bit));
            break;
        }
        case 4: {
            const int shift = (x & 1) ? 0 : 4;
            row[x >> 1] = uint8_t((row[x >> 1] & ~(15 << shift)) | ((index(p) & 15) << shift));
            break;
        }
        case 8:
            row[x] = uint8_t(index(p));
            break;
        case 16: {
            const unsigned v = (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F);
            row[2 * x] = uint8_t(v);
            row[2 * x + 1] = uint8_t(v >> 8);
            break;
        }
        case 24: {
            uint8_t* q = row + 3 * size_t(x);
            q[0] = uint8_t(p);
            q[1] = uint8_t(p >> 8);
            q[2] = uint8_t(p >> 16);
            break;
        }
        case 32: {
            uint8_t* q = row + 4 * size_t(x);
            q[0] = uint8_t(p);
            q[1] = uint8_t(p >> 8);
            q[2] = uint8_t(p >> 16);
            q[3] = 0;
            break;
        }
        default:
            break;
        }
    }
}

std::vector<RGBQUAD> standardColorTable(int bitCount) {
    std::vector<RGBQUAD> t;
    auto add = [&](int r, int g, int b) { t.push_back(RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0}); };
    if (bitCount == 1) {
        add(0, 0, 0);
        add(255, 255, 255);
        return t;
    }
    if (bitCount != 4 && bitCount != 8)
        return t;
    // The sixteen colours of the classic display, in their usual order.
    const int vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto& c : vga)
        add(c[0], c[1], c[2]);
    if (bitCount == 4)
        return t;
    // Then a 6 x 6 x 6 colour cube and a grey ramp.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                add(r * 51, g * 51, b * 51);
    for (int i = 0; i < 24; ++i)
        add(8 + i * 10, 8 + i * 10, 8 + i * 10);
    return t;
}

int nearestColor(const std::vector<RGBQUAD>& table, uint32_t pixel) {
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    int best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < table.size(); ++i) {
        const int dr = r - table[i].rgbRed, dg = g - table[i].rgbGreen, db = b - table[i].rgbBlue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace gfx
