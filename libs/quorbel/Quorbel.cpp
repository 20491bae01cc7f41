// Small pictures from DV stills without decoding them: one pixel per 8 x 8 block, taken from
// the block's DC coefficient, placed by the DIF shuffling of the two DV systems.
#include "outside/include/Quorbel.h"
#include "outside/dibsupport/Dib24.h"
#include "outside/include/StillHeader.h"

#include "platform/base/Memory.h"

#include <algorithm>
#include <cstring>

#define QB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kBlocksPerSequence = 150;
constexpr int kVideoBlocksPerSequence = 135;
constexpr int kDcfBytesPerVideoBlock = 6;
constexpr int kDifBlockBytes = 80;
constexpr int kDvfBlocksPerSequence = 149; // block 0 of each sequence is not stored
constexpr int kInnerWidth = 90;
constexpr int kInnerStride = kInnerWidth * 3;
constexpr int kMidWidth = 80;
constexpr int kMidHeight = 60;
constexpr int kMidStride = kMidWidth * 3;
constexpr int kDvfDcOffsets[6] = {4, 18, 32, 46, 60, 70};

enum class Layout { Dcf, Dvf };

struct Picture {
    HGLOBAL block = nullptr;
    BYTE* bytes = nullptr;

    bool Allocate(size_t size) {
        block = GlobalAlloc(GHND, size);
        if (block)
            bytes = static_cast<BYTE*>(GlobalLock(block));
        return bytes != nullptr;
    }
    ~Picture() {
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
};

BYTE Clamp(int v) {
    return BYTE(std::clamp(v, 0, 255));
}

BYTE Saturated(int c, int o1, int o2) {
    const double v = (4.0 * c - 0.5 * o1 - 0.5 * o2) / 3.0;
    if (v > 255.0)
        return 255;
    if (v < 0.0)
        return 0;
    return BYTE(v);
}

// One pixel in blue, green, red order from a luminance byte and the macroblock's chroma.
void ToPixel(BYTE yByte, int cr, int cb, BYTE* out) {
    const int y = yByte ^ 0x80;
    const int r = Clamp(y + cr);
    const int b = Clamp(y + cb);
    const int g = Clamp((1024 * y - 521 * cr - 198 * cb) >> 10);
    out[0] = Saturated(b, g, r);
    out[1] = Saturated(g, r, b);
    out[2] = Saturated(r, g, b);
}

int ZigZag(int t) {
    t %= 12;
    return t < 6 ? t : 11 - t;
}

// Writes the four luminance pixels of video block c of sequence i into the internal picture.
void PlaceMacroblock(BYTE* picture, bool is525, int sequences, int i, int c, const BYTE dc[6]) {
    static constexpr int kColumn[5] = {2, 1, 3, 0, 4};
    static constexpr int kRow[5] = {2, 6, 8, 0, 4};
    const int s = c / 5;
    const int k = c % 5;
    const int col = kColumn[k];
    const int superRow = (kRow[k] + i) % sequences;
    const int cr = int8_t(dc[4]);
    const int cb = int8_t(dc[5]);
    for (int p = 0; p < 4; ++p) {
        int row = 0;
        int column = 0;
        if (is525) {
            int x = (27 * col + s) / 6;
            int y = (col % 2 == 0) ? ZigZag(s) : ZigZag(s + 3);
            if (col == 4 && s >= 24) {
                x = 22;
                y = (s - 24) * 2;
            }
            row = y + 6 * superRow;
            column = 4 * x + p;
            if (x == 22 && p >= 2) {
                row += 1;
                column = 88 + (p - 2);
            }
        } else {
            const int x = 9 * col + s / 3;
            const int y = (s % 6 < 3) ? s % 6 : 5 - s % 6;
            row = 2 * y + 6 * superRow + p / 2;
            column = 2 * x + p % 2;
        }
        ToPixel(dc[p], cr, cb, picture + row * kInnerStride + column * 3);
    }
}

size_t PayloadBytes(Layout layout, int sequences) {
    if (layout == Layout::Dcf)
        return size_t(sequences) * kVideoBlocksPerSequence * kDcfBytesPerVideoBlock;
    return size_t(sequences) * kDvfBlocksPerSequence * kDifBlockBytes;
}

void WalkPayload(Layout layout, const BYTE* payload, bool is525, int sequences, BYTE* picture) {
    for (int i = 0; i < sequences; ++i) {
        int c = 0;
        for (int j = 6; j < kBlocksPerSequence; ++j) {
            if ((j - 6) % 16 == 0)
                continue; // audio block
            BYTE dc[6];
            if (layout == Layout::Dcf) {
                std::memcpy(dc, payload + (size_t(i) * kVideoBlocksPerSequence + c) * kDcfBytesPerVideoBlock,
                            6);
            } else {
                const BYTE* block = payload + (size_t(i) * kDvfBlocksPerSequence + (j - 1)) * kDifBlockBytes;
                for (int b = 0; b < 6; ++b)
                    dc[b] = block[kDvfDcOffsets[b]];
            }
            PlaceMacroblock(picture, is525, sequences, i, c, dc);
            ++c;
        }
    }
}

using dibsupport::Stride24;

void WriteHeader(BYTE* destination, int width, int height) {
    const BITMAPINFOHEADER h = dibsupport::Header24(width, height);
    std::memcpy(destination, &h, sizeof h);
}

// Copies `width` pixels from column `left` of a source row into the next output row.
BYTE* WriteRow(BYTE* out, const BYTE* sourceRow, int left, int width) {
    const int stride = Stride24(width);
    std::memcpy(out, sourceRow + left * 3, size_t(width) * 3);
    std::memset(out + width * 3, 0, size_t(stride - width * 3));
    return out + stride;
}

bool IsDarkRow(const BYTE* row) {
    for (int column : {10, 30, 50, 70}) {
        const BYTE* p = row + column * 3;
        if (p[0] > 21 || p[1] > 21 || p[2] > 21)
            return false;
    }
    return true;
}

// The first row of the 44-row letterbox window (the window runs from it upwards).
int LetterboxStart(const BYTE* mid) {
    int row = kMidHeight - 1;
    while (row >= 0 && IsDarkRow(mid + row * kMidStride))
        --row;
    int start = row - 1;
    // The window must stay inside the picture: it may start no higher than row 43.
    return std::max(start, 43);
}

SHORT MakeBitmap(QuorbelParam* param, Layout layout) {
    if (!param || !param->source)
        return QB_ERR_FORMAT;
    if (param->sourceLength < QB_STILL_HEADER_BYTES)
        return QB_ERR_SHORT_SOURCE;
    const BYTE* header = param->source;
    const char* magic = layout == Layout::Dcf ? "DCF " : "DVF ";
    if (std::memcmp(header, magic, 4) != 0 || std::memcmp(header + 4, "1.00", 4) != 0)
        return QB_ERR_FORMAT;

    const DWORD mode = param->flags & QB_MODE_MASK;
    if (mode != QB_MODE_FULL && mode != QB_MODE_43 && mode != QB_MODE_SQUEEZE && mode != QB_MODE_LETTERBOX)
        return QB_OK;

    const bool is525 = IsStill525(header);
    const int sequences = is525 ? 10 : 12;
    const int innerHeight = is525 ? 60 : 72;
    if (param->sourceLength - QB_STILL_HEADER_BYTES < PayloadBytes(layout, sequences))
        return QB_ERR_SHORT_SOURCE;

    // The output shape, and the crop checked against it before anything is written.
    const int top = param->cropTop, bottom = param->cropBottom;
    const int left = param->cropLeft, right = param->cropRight;
    int width = kMidWidth - left - right;
    int height = 0;
    switch (mode) {
    case QB_MODE_FULL:
        width = kInnerWidth;
        height = innerHeight;
        break;
    case QB_MODE_43:
        height = kMidHeight - top - bottom;
        break;
    case QB_MODE_SQUEEZE:
        height = 45 - top - bottom;
        break;
    default:
        height = 44 - top - bottom;
        break;
    }
    if (mode != QB_MODE_FULL && (top < 0 || bottom < 0 || left < 0 || right < 0 || width <= 0 || height <= 0))
        return QB_ERR_BAD_CROP;
    const size_t needed = sizeof(BITMAPINFOHEADER) + size_t(Stride24(width)) * size_t(height);
    if (!param->destination || param->destinationLength < needed)
        return QB_ERR_SMALL_DESTINATION;

    Picture inner;
    if (!inner.Allocate(size_t(kInnerStride) * innerHeight))
        return QB_ERR_NO_MEMORY;
    WalkPayload(layout, param->source + QB_STILL_HEADER_BYTES, is525, sequences, inner.bytes);

    BYTE* out = param->destination + sizeof(BITMAPINFOHEADER);
    if (mode == QB_MODE_FULL) {
        WriteHeader(param->destination, width, height);
        for (int r = innerHeight - 1; r >= 0; --r)
            out = WriteRow(out, inner.bytes + r * kInnerStride, 0, width);
        return QB_OK;
    }

    // 4:3 intermediate: every ninth column dropped, and for 625/50 every sixth row.
    Picture mid;
    if (!mid.Allocate(size_t(kMidStride) * kMidHeight))
        return QB_ERR_NO_MEMORY;
    int midRow = 0;
    for (int r = 0; r < innerHeight && midRow < kMidHeight; ++r) {
        if (!is525 && r % 6 == 0)
            continue;
        BYTE* dst = mid.bytes + midRow * kMidStride;
        const BYTE* src = inner.bytes + r * kInnerStride;
        for (int c = 0; c < kInnerWidth; ++c) {
            if (c % 9 == 0)
                continue;
            std::memcpy(dst, src + c * 3, 3);
            dst += 3;
        }
        ++midRow;
    }

    WriteHeader(param->destination, width, height);
    const BYTE* rows = mid.bytes;
    if (mode == QB_MODE_43) {
        for (int r = kMidHeight - 1; r >= 0; --r)
            if (top <= r && r <= kMidHeight - 1 - bottom)
                out = WriteRow(out, rows + r * kMidStride, left, width);
    } else if (mode == QB_MODE_SQUEEZE) {
        int o = 44;
        for (int r = kMidHeight - 1; r >= 0; --r) {
            if (r % 4 == 0)
                continue;
            if (top <= o && o <= 44 - bottom)
                out = WriteRow(out, rows + r * kMidStride, left, width);
            --o;
        }
    } else {
        const int start = LetterboxStart(rows);
        int o = 43;
        for (int r = start; r > start - 44; --r) {
            if (top <= o && o <= 43 - bottom)
                out = WriteRow(out, rows + r * kMidStride, left, width);
            --o;
        }
    }
    return QB_OK;
}

} // namespace

QB_EXPORT SHORT mkDCbmp(QuorbelParam* param) {
    return MakeBitmap(param, Layout::Dcf);
}

QB_EXPORT SHORT mkbmp(QuorbelParam* param) {
    return MakeBitmap(param, Layout::Dvf);
}
