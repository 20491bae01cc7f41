// Title files: a palette and run-length coded rows (docs/formats.md), decoded into a
// bottom-up 24-bit packed bitmap.
#include "outside/dibsupport/Dib24.h"
#include "outside/include/Brennicot.h"

#include "platform/base/Memory.h"

#include <cstring>

#define TTL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kHeaderBytes = 12;
constexpr int kMaxSide = 1024;
constexpr int kMaxColours = 256;

unsigned Get16(const BYTE* p) {
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

// Keeps a block locked for as long as it is read.
class Locked {
  public:
    explicit Locked(HGLOBAL block) : block_(block), bytes_(static_cast<const BYTE*>(GlobalLock(block))) {}
    ~Locked() {
        if (bytes_)
            GlobalUnlock(block_);
    }
    const BYTE* bytes() const { return bytes_; }

  private:
    HGLOBAL block_;
    const BYTE* bytes_;
};

SHORT Decode(HGLOBAL file, HGLOBAL* bitmap, int* width, int* height) {
    if (!file || !bitmap || !width || !height)
        return TTL_ERR_ARGUMENT;
    *bitmap = nullptr;
    const size_t size = GlobalSize(file);
    Locked in(file);
    if (!in.bytes())
        return TTL_ERR_ARGUMENT;
    const BYTE* p = in.bytes();
    if (size < kHeaderBytes)
        return TTL_ERR_TRUNCATED;
    if (std::memcmp(p, "MQTL", 4) != 0 || Get16(p + 4) != 1)
        return TTL_ERR_FORMAT;
    const int w = int(Get16(p + 6));
    const int h = int(Get16(p + 8));
    const int colours = int(Get16(p + 10));
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide || colours < 1 || colours > kMaxColours)
        return TTL_ERR_FORMAT;
    const size_t runsAt = kHeaderBytes + size_t(colours) * 4;
    if (size < runsAt)
        return TTL_ERR_TRUNCATED;
    const BYTE* palette = p + kHeaderBytes;

    const int stride = dibsupport::Stride24(w);
    BYTE* dst = nullptr;
    HGLOBAL out = dibsupport::NewLockedDib24(w, h, &dst);
    if (!out)
        return TTL_ERR_NO_MEMORY;

    // Runs cover the picture row by row from the top and may cross row ends.
    const size_t total = size_t(w) * h;
    size_t done = 0;
    size_t at = runsAt;
    SHORT result = TTL_OK;
    while (done < total) {
        if (size - at < 2) {
            result = TTL_ERR_TRUNCATED;
            break;
        }
        const size_t count = p[at];
        const int index = p[at + 1];
        at += 2;
        if (count == 0 || index >= colours || count > total - done) {
            result = TTL_ERR_FORMAT;
            break;
        }
        const BYTE* colour = palette + size_t(index) * 4;
        for (size_t k = 0; k < count; ++k, ++done) {
            const int x = int(done % size_t(w));
            const int y = int(done / size_t(w));
            BYTE* pixel = dst + sizeof(BITMAPINFOHEADER) + size_t(h - 1 - y) * stride + size_t(x) * 3;
            std::memcpy(pixel, colour, 3);
        }
    }
    GlobalUnlock(out);
    if (result != TTL_OK) {
        GlobalFree(out);
        return result;
    }
    *bitmap = out;
    *width = w;
    *height = h;
    return TTL_OK;
}

} // namespace

TTL_EXPORT SHORT TitleDecrder(HGLOBAL file, HGLOBAL* bitmap, int* width, int* height, UINT) {
    return Decode(file, bitmap, width, height);
}

TTL_EXPORT SHORT TitleDecoder(HGLOBAL file, HGLOBAL* bitmap, int* width, int* height, UINT) {
    return Decode(file, bitmap, width, height);
}
