#include "browser/images/Dib.h"

#include <cstring>

namespace {

constexpr size_t kHeaderBytes = sizeof(BITMAPINFOHEADER);

bool supported_depth(unsigned bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

uint64_t stride_of(uint64_t width, uint64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// The colour count the depth alone gives (2, 16 or 256 for 1, 4, 8 bits; else 0).
DWORD depth_color_count(unsigned bits) {
    return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

// Offset of the colour table: after the header as its biSize says, when that fits.
size_t palette_offset(const BITMAPINFOHEADER* h, size_t blockBytes) {
    return (h->biSize >= kHeaderBytes && h->biSize <= blockBytes) ? h->biSize : kHeaderBytes;
}

} // namespace

double DibGetBytesPerPixel(const BITMAPINFOHEADER* header) {
    if (!header)
        return 0;
    switch (header->biBitCount) {
    case 1:
        return 0.125;
    case 2:
        return 0.25;
    case 4:
        return 0.5;
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

WORD DibGetColorCount(const BITMAPINFOHEADER* header) {
    if (!header)
        return 0;
    if (header->biClrUsed != 0)
        return WORD(header->biClrUsed);
    return WORD(depth_color_count(header->biBitCount));
}

DWORD DibGetPaletteSize(const BITMAPINFOHEADER* header) {
    return DWORD(DibGetColorCount(header)) * 4;
}

bool DibValidate(const void* block, size_t blockBytes) {
    if (!block || blockBytes < kHeaderBytes)
        return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    if (h.biSize != 40 && h.biSize != 52 && h.biSize != 56 && h.biSize != 108 && h.biSize != 124)
        return false;
    if (h.biSize > blockBytes || h.biWidth <= 0 || h.biHeight <= 0 || h.biCompression != BI_RGB ||
        !supported_depth(h.biBitCount))
        return false;
    const uint64_t count = h.biClrUsed ? h.biClrUsed : depth_color_count(h.biBitCount);
    const uint64_t maxCount = h.biBitCount <= 8 ? (1u << h.biBitCount) : 256;
    if (count > maxCount)
        return false;
    const uint64_t offset = uint64_t(h.biSize) + count * 4;
    if (offset > blockBytes)
        return false;
    const uint64_t stride = stride_of(uint64_t(h.biWidth), h.biBitCount);
    // stride x height <= the rest, without forming the product.
    return stride <= (blockBytes - offset) / uint64_t(h.biHeight);
}

bool DibValidateHandle(HGLOBAL dib) {
    const void* p = GlobalLock(dib);
    if (!p)
        return false;
    const bool ok = DibValidate(p, GlobalSize(dib));
    GlobalUnlock(dib);
    return ok;
}

HGLOBAL DibCreate(int32_t width, int32_t height, WORD bitCount) {
    if (width < 0 || height < 0 || bitCount == 0 || bitCount > 32)
        return nullptr;
    const uint64_t image = stride_of(uint64_t(width), bitCount) * uint64_t(height);
    const DWORD colors = depth_color_count(bitCount);
    if (image > UINT32_MAX)
        return nullptr;
    const uint64_t total = kHeaderBytes + uint64_t(colors) * 4 + image;
    if (total > SIZE_MAX)
        return nullptr;
    HGLOBAL h = GlobalAlloc(GHND, size_t(total));
    auto* hdr = static_cast<BITMAPINFOHEADER*>(GlobalLock(h));
    if (!hdr) {
        if (h)
            GlobalFree(h);
        return nullptr;
    }
    hdr->biSize = 40;
    hdr->biWidth = width;
    hdr->biHeight = height;
    hdr->biPlanes = 1;
    hdr->biBitCount = bitCount;
    hdr->biCompression = BI_RGB;
    hdr->biSizeImage = DWORD(image);
    hdr->biClrUsed = colors;
    GlobalUnlock(h);
    return h;
}

BOOL DibFree(HGLOBAL dib) {
    if (dib) {
        while (GlobalUnlock(dib)) {
        }
        GlobalFree(dib);
    }
    return TRUE;
}

CDib::~CDib() {
    Detach();
}

BOOL CDib::Attach(HGLOBAL dib) {
    Detach();
    if (!dib)
        return FALSE;
    auto* p = static_cast<BYTE*>(GlobalLock(dib));
    if (!p)
        return FALSE;
    const size_t bytes = GlobalSize(dib);
    if (bytes < kHeaderBytes) {
        GlobalUnlock(dib);
        return FALSE;
    }
    m_dib = dib;
    m_blockBytes = bytes;
    m_header = reinterpret_cast<BITMAPINFOHEADER*>(p);
    const size_t pal = palette_offset(m_header, bytes);
    m_palette = reinterpret_cast<RGBQUAD*>(p + pal);
    const size_t bits = pal + DibGetPaletteSize(m_header);
    // A header that claims more table than the block holds leaves no pixels to read.
    m_bits = bits <= bytes ? p + bits : nullptr;
    return TRUE;
}

HGLOBAL CDib::Detach() {
    HGLOBAL h = m_dib;
    if (h)
        GlobalUnlock(h);
    m_dib = nullptr;
    m_header = nullptr;
    m_palette = nullptr;
    m_bits = nullptr;
    m_blockBytes = 0;
    return h;
}

DWORD CDib::GetRowBytes() const {
    if (!m_header || m_header->biWidth <= 0 || DibGetBytesPerPixel(m_header) == 0)
        return 0;
    return DWORD((uint64_t(m_header->biWidth) * m_header->biBitCount + 7) / 8);
}

DWORD CDib::GetStride() const {
    return (GetRowBytes() + 3) & ~DWORD(3);
}

bool CDib::IsValid() const {
    return m_header && DibValidate(m_header, m_blockBytes);
}

BOOL CDib::ExpandTo8Bit(const CDib& source) {
    const BITMAPINFOHEADER* sh = source.GetHeader();
    if (&source == this || !sh || (sh->biBitCount != 1 && sh->biBitCount != 4) || sh->biWidth < 0 ||
        !source.GetBits())
        return FALSE;
    const unsigned b = sh->biBitCount;
    const uint64_t width = uint64_t(sh->biWidth);
    const uint64_t rows = sh->biHeight > 0 ? uint64_t(sh->biHeight) : 0;
    const uint64_t srcStride = stride_of(width, b);
    const size_t srcBitsOffset = size_t(source.GetBits() - reinterpret_cast<const BYTE*>(sh));
    const size_t srcRoom = source.GetBlockSize() - srcBitsOffset;
    if (rows != 0 && srcStride > srcRoom / rows)
        return FALSE; // the source block does not hold its rows
    const DWORD palBytes = DibGetPaletteSize(sh);
    const uint64_t stride8 = (width + 3) & ~uint64_t(3);
    const uint64_t image = stride8 * rows;
    if (image > UINT32_MAX)
        return FALSE;
    HGLOBAL h = GlobalAlloc(GHND, size_t(kHeaderBytes + palBytes + image));
    if (!h)
        return FALSE;
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    if (!p) {
        GlobalFree(h);
        return FALSE;
    }
    auto* nh = reinterpret_cast<BITMAPINFOHEADER*>(p);
    std::memcpy(nh, sh, kHeaderBytes);
    nh->biSize = 40;
    nh->biSizeImage = DWORD(image);
    nh->biBitCount = 8;
    nh->biClrUsed = palBytes / 4;
    std::memcpy(p + kHeaderBytes, source.GetPalette(), palBytes);
    GlobalUnlock(h);
    if (!Attach(h)) {
        GlobalFree(h);
        return FALSE;
    }

    const unsigned k = 8 / b;
    const unsigned mask = b == 1 ? 1 : 15;
    const size_t fullBytes = size_t(width / k);
    const unsigned rest = unsigned(width % k);
    const BYTE* srow = source.GetBits();
    BYTE* drow = m_bits;
    for (uint64_t y = 0; y < rows; ++y, srow += srcStride, drow += stride8) {
        BYTE* d = drow;
        for (size_t i = 0; i < fullBytes; ++i) {
            const BYTE v = srow[i];
            for (int s = 8 - int(b); s >= 0; s -= int(b))
                *d++ = BYTE((v >> s) & mask);
        }
        if (rest) {
            const BYTE v = srow[fullBytes];
            int s = 8 - int(b);
            for (unsigned i = 0; i < rest; ++i, s -= int(b))
                *d++ = BYTE((v >> s) & mask);
        }
    }
    return TRUE;
}

DibColor GetPaletteColor(int index, const CDib& dib) {
    const BITMAPINFOHEADER* h = dib.GetHeader();
    if (!h || !dib.GetPalette())
        return DibColor{};
    const auto* pal = reinterpret_cast<const BYTE*>(dib.GetPalette());
    const size_t offset = size_t(pal - reinterpret_cast<const BYTE*>(h));
    size_t limit = DibGetColorCount(h);
    const size_t room = offset <= dib.GetBlockSize() ? (dib.GetBlockSize() - offset) / 4 : 0;
    if (limit > room)
        limit = room;
    if (limit > 256)
        limit = 256;
    if (limit == 0)
        return DibColor{};
    size_t i = index < 0 ? 0 : size_t(index) > 255 ? 255 : size_t(index);
    if (i >= limit)
        i = limit - 1;
    const BYTE* e = pal + i * 4;
    return DibColor{e[0], e[1], e[2]};
}

DibColor GetPixelColor(const BYTE* pixel, const CDib& dib) {
    if (!pixel || !dib.GetHeader())
        return DibColor{};
    switch (dib.GetBitCount()) {
    case 8:
        return GetPaletteColor(pixel[0], dib);
    case 24:
    case 32:
        return DibColor{pixel[0], pixel[1], pixel[2]};
    case 16: {
        const unsigned v = unsigned(pixel[0]) | (unsigned(pixel[1]) << 8);
        return DibColor{BYTE((v & 0x1F) << 3), BYTE(((v >> 5) & 0x1F) << 3), BYTE(((v >> 10) & 0x1F) << 3)};
    }
    case 1:
        return GetPaletteColor(pixel[0] & 1, dib);
    case 4:
        return GetPaletteColor(pixel[0] & 15, dib);
    default:
        return DibColor{};
    }
}
