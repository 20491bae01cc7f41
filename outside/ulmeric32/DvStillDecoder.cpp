// The DV still decoder. A DVF still keeps DIF blocks 1-149 of every sequence; the header block
// of each sequence is rebuilt from the still header, the frame is decoded in full, and the
// picture is written bottom-up as a 24-bit packed bitmap in the shape the flags ask for.
#include "outside/avsupport/CodecModule.h"
#include "outside/dibsupport/Dib24.h"
#include "outside/include/StillHeader.h"
#include "outside/include/Ulmeric32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#define DV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kHeaderBytes = kStillHeaderSize;
constexpr int kBlockBytes = 80;
constexpr int kBlocksPerSequence = 150;
constexpr int kStoredBlocksPerSequence = 149;
constexpr int kFrameWidth = 720;
constexpr int k43Width = 640;
constexpr int k43Height = 480;
constexpr int kSqueezeHeight = 360;
constexpr int kLetterboxHeight = 352;
constexpr int kDarkLimit = 21;

using dibsupport::Stride24;

// The DIF frame: each sequence's header block made from the still header, the stored
// blocks copied behind it.
void RebuildFrame(const BYTE* payload, bool is525, int sequences, BYTE* frame) {
    for (int i = 0; i < sequences; ++i) {
        BYTE* seq = frame + size_t(i) * kBlocksPerSequence * kBlockBytes;
        std::memset(seq, 0xFF, kBlockBytes);
        seq[0] = 0x1F;                  // section type: header
        seq[1] = BYTE((i << 4) | 0x07); // sequence number
        seq[2] = 0;                     // block number
        seq[3] = is525 ? 0x3F : 0xBF;   // 625/50 flag
        seq[4] = 0xF8;                  // track application ID 0: the IEC layout
        seq[5] = seq[6] = seq[7] = 0xF8;
        std::memcpy(seq + kBlockBytes, payload + size_t(i) * kStoredBlocksPerSequence * kBlockBytes,
                    size_t(kStoredBlocksPerSequence) * kBlockBytes);
    }
    // The still header names the system; the video source pack must not claim another one
    // (its signal type would send the decoder to a different frame layout).
    BYTE* sourceType = frame + 5 * kBlockBytes + 48 + 3;
    *sourceType = BYTE((*sourceType & 0xC0) | (is525 ? 0x00 : 0x20));
}

// The frame decoded and scaled to width x height, blue-green-red, top row first, by the
// FFmpeg half of this library (loaded on the first decode).
bool DecodeFrame(const std::vector<BYTE>& frameBytes, bool is525, int width, int height,
                 std::vector<BYTE>& picture) {
    using Decoder = int (*)(const BYTE*, size_t, int, int, int, BYTE*);
    static const auto decoder = reinterpret_cast<Decoder>(avsupport::CodecModuleFunction(
        reinterpret_cast<const void*>(&DecodeFrame), "libUlmeric32Av.so", "UlmericDecodeDvFrame"));
    if (!decoder)
        return false;
    picture.assign(size_t(width) * height * 3, 0);
    const int decoded =
        decoder(frameBytes.data(), frameBytes.size(), is525 ? 1 : 0, width, height, picture.data());
    if (decoded < 0)
        throw std::bad_alloc();
    return decoded != 0;
}

bool IsDarkRow(const BYTE* row) {
    for (int column : {80, 240, 400, 560}) {
        const BYTE* p = row + column * 3;
        if (p[0] > kDarkLimit || p[1] > kDarkLimit || p[2] > kDarkLimit)
            return false;
    }
    return true;
}

// The top row of the letterbox window: the window ends at the lowest row that is not dark and
// never reaches above the picture.
int LetterboxTop(const std::vector<BYTE>& picture) {
    int row = k43Height - 1;
    while (row >= 0 && IsDarkRow(picture.data() + size_t(row) * k43Width * 3))
        --row;
    return std::max(row, kLetterboxHeight - 1) - (kLetterboxHeight - 1);
}

SHORT Decode(DvDecodeRecord* r) {
    if (!r || !r->source)
        return DV_ERR_FORMAT;
    if (r->sourceLength < kHeaderBytes)
        return DV_ERR_SHORT_SOURCE;
    const BYTE* header = r->source;
    if (std::memcmp(header, "DVF ", 4) != 0 || std::memcmp(header + 4, "1.00", 4) != 0)
        return DV_ERR_FORMAT;
    const DWORD mode = r->flags & DV_MODE_MASK;
    if (mode != DV_MODE_FULL && mode != DV_MODE_43 && mode != DV_MODE_SQUEEZE && mode != DV_MODE_LETTERBOX)
        return DV_ERR_BAD_OPTIONS;

    const bool is525 = IsStill525(header);
    const int sequences = is525 ? 10 : 12;
    const size_t payload = size_t(sequences) * kStoredBlocksPerSequence * kBlockBytes;
    if (r->sourceLength - kHeaderBytes < payload)
        return DV_ERR_SHORT_SOURCE;

    // Picture size before the crop, and the crop checked against it.
    int pictureWidth = k43Width;
    int pictureHeight = k43Height;
    int windowHeight = k43Height;
    if (mode == DV_MODE_FULL) {
        pictureWidth = kFrameWidth;
        pictureHeight = windowHeight = is525 ? 480 : 576;
    } else if (mode == DV_MODE_SQUEEZE) {
        pictureHeight = windowHeight = kSqueezeHeight;
    } else if (mode == DV_MODE_LETTERBOX) {
        windowHeight = kLetterboxHeight;
    }
    int top = 0, bottom = 0, left = 0, right = 0;
    if (mode != DV_MODE_FULL) {
        top = r->cropTop;
        bottom = r->cropBottom;
        left = r->cropLeft;
        right = r->cropRight;
    }
    const int width = pictureWidth - left - right;
    const int height = windowHeight - top - bottom;
    if (top < 0 || bottom < 0 || left < 0 || right < 0 || width <= 0 || height <= 0)
        return DV_ERR_BAD_OPTIONS;
    const size_t needed = sizeof(BITMAPINFOHEADER) + size_t(Stride24(width)) * height;
    if (!r->destination || r->destinationLength < needed || needed > DV_OUTPUT_BYTES)
        return DV_ERR_SMALL_DESTINATION;

    std::vector<BYTE> frameBytes;
    std::vector<BYTE> picture;
    const size_t frameSize = size_t(sequences) * kBlocksPerSequence * kBlockBytes;
    try {
        frameBytes.assign(frameSize, 0);
    } catch (const std::bad_alloc&) {
        return DV_ERR_NO_MEMORY;
    }
    RebuildFrame(header + kHeaderBytes, is525, sequences, frameBytes.data());
    try {
        if (!DecodeFrame(frameBytes, is525, pictureWidth, pictureHeight, picture))
            return DV_ERR_DECODE;
    } catch (const std::bad_alloc&) {
        return DV_ERR_NO_MEMORY;
    }

    const int windowTop = mode == DV_MODE_LETTERBOX ? LetterboxTop(picture) : 0;
    const BITMAPINFOHEADER h = dibsupport::Header24(width, height);
    std::memcpy(r->destination, &h, sizeof h);
    BYTE* out = r->destination + sizeof h;
    const int stride = Stride24(width);
    for (int row = height - 1; row >= 0; --row) {
        const BYTE* src = picture.data() + (size_t(windowTop + top + row) * pictureWidth + left) * 3;
        std::memcpy(out, src, size_t(width) * 3);
        std::memset(out + width * 3, 0, size_t(stride - width * 3));
        out += stride;
    }
    return DV_OK;
}

} // namespace

DV_EXPORT SHORT dvcdec(DvDecodeRecord* record) {
    return Decode(record);
}
