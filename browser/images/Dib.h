// The packed bitmap: a 40-byte BITMAPINFOHEADER, the colour table (4-byte entries blue,
// green, red, reserved), then bottom-up rows padded to 4 bytes, all in one movable memory
// block. Only uncompressed bitmaps of 1, 4, 8, 16 (5-5-5), 24 and 32 bits per pixel are
// handled. Ownership passes with the handle; the last owner frees it with DibFree.
#pragma once

#include "platform/base/Memory.h"
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <cstdint>

// Size arithmetic on a locked header; a missing header gives 0.
// Bytes per pixel as a fraction: 0.125, 0.25, 0.5, 1, 2, 3 or 4; 0 for other depths.
double DibGetBytesPerPixel(const BITMAPINFOHEADER* header);
// biClrUsed when it is set, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
WORD DibGetColorCount(const BITMAPINFOHEADER* header);
// Colour count x 4.
DWORD DibGetPaletteSize(const BITMAPINFOHEADER* header);

// True when `block` of blockBytes bytes holds a packed bitmap every reader may trust:
// biSize of 40 (or a larger header version: 52, 56, 108, 124), positive width and height,
// biCompression BI_RGB, a depth of 1, 4, 8, 16, 24 or 32, a colour count of at most
// 2^depth (256 at 16 bits and more), and header + table + stride x height within the
// block, computed without overflow. Every bitmap that comes from a file or a library is
// checked with it before its pixels are read.
bool DibValidate(const void* block, size_t blockBytes);
// The same on a handle (locks and unlocks it); false for none.
bool DibValidateHandle(HGLOBAL dib);

// A new zero-filled bitmap of the size and depth with its header filled in
// (biSizeImage = height x ((width x bitCount + 31) / 32) x 4, biClrUsed = the depth's
// colour count). None when the allocation fails, when width or height is negative, when
// bitCount is 0 or above 32, or when the sizes do not fit the header's 32-bit fields.
HGLOBAL DibCreate(int32_t width, int32_t height, WORD bitCount);
// Frees a handle that is not none; always TRUE.
BOOL DibFree(HGLOBAL dib);

// A colour as the packed bitmap stores it.
struct DibColor {
    BYTE blue = 0;
    BYTE green = 0;
    BYTE red = 0;
};

// Accessor over one packed bitmap. It locks the block while attached and never frees it.
class CDib {
  public:
    CDib() = default;
    virtual ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Locks the block and sets the pointers; 0 for none, a failed lock or a block too
    // small for its header. A bitmap attached before is detached first.
    BOOL Attach(HGLOBAL dib);
    // Unlocks the block and clears every field; returns the handle (none if not attached).
    HGLOBAL Detach();

    bool IsAttached() const { return m_header != nullptr; }
    HGLOBAL GetHandle() const { return m_dib; }
    BITMAPINFOHEADER* GetHeader() const { return m_header; }
    RGBQUAD* GetPalette() const { return m_palette; }
    BYTE* GetBits() const { return m_bits; }
    size_t GetBlockSize() const { return m_blockBytes; }

    LONG GetWidth() const { return m_header ? m_header->biWidth : 0; }
    LONG GetHeight() const { return m_header ? m_header->biHeight : 0; }
    WORD GetBitCount() const { return m_header ? m_header->biBitCount : 0; }
    // ceil(width x bytes per pixel); 0 when not attached.
    DWORD GetRowBytes() const;
    // Row bytes rounded up to a multiple of 4.
    DWORD GetStride() const;
    // True when the attached block passes DibValidate.
    bool IsValid() const;

    // Unpacks a 1- or 4-bit source into a new 8-bit bitmap with the same colour table and
    // attaches it to this object; the caller owns the new block. 0 on failure (source not
    // attached, not 1 or 4 bits, a block too small for its rows, no memory).
    BOOL ExpandTo8Bit(const CDib& source);

  private:
    HGLOBAL m_dib = nullptr;
    BITMAPINFOHEADER* m_header = nullptr;
    RGBQUAD* m_palette = nullptr;
    BYTE* m_bits = nullptr;
    size_t m_blockBytes = 0;
};

// Colour-table entry `index` (taken as 0..255) of the bitmap. Indexes past the colour
// count (or past the end of the block) clamp to the last entry; no table gives black.
DibColor GetPaletteColor(int index, const CDib& dib);
// The colour of the pixel whose first byte is given, by the bitmap's depth (see the
// packed bitmap's layout); depths without a rule give black.
DibColor GetPixelColor(const BYTE* pixel, const CDib& dib);

// Result of clipping a copy.
struct DibClip {
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t srcX = 0; // offset into the placed rectangle
    int32_t srcY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A copy to clip: position (x, y) of the placed rectangle B within the area rectangle A
// (both from (0,0)).
struct BlitRequest {
    int32_t x = 0;
    int32_t y = 0;
    RECT area{};
    RECT placed{};
};

// Fits an image into a box, centred: 0 done, 1 refused (any size 0; `out` untouched).
// The image is scaled down to fit when it is larger than the box, or scaled to touch the
// box when alwaysScale is set; otherwise it keeps its size.
int CalcFitRect(RECT* out, int32_t boxWidth, int32_t boxHeight, int32_t imageWidth, int32_t imageHeight,
                BOOL alwaysScale);
// 1 when something is left to copy, else 0 with width and height 0.
int ClipBlitRects(const BlitRequest& request, DibClip* out);
// Clips a copy from `source` to (x, y) of `destination`: A is the destination size (the
// destination bitmap's size when none is given), B the source size likewise.
int SetClipRects(int32_t x, int32_t y, const CDib& destination, const SIZE* destinationSize,
                 const CDib& source, const SIZE* sourceSize, DibClip* out);

// Maps the whole source bitmap onto the destination rectangle of a 24-bit destination by
// nearest neighbour (srcX and srcY are not used; srcWidth and srcHeight must be non-zero).
// With `supersample` set and a destination smaller than the source in both directions,
// the picture is drawn 4x as large into an intermediate and reduced by averaging 4 x 4
// blocks. Writes never leave the destination bitmap. 0 done, 1 refused.
int DibStretch(CDib& destination, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
               const CDib& source, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
               BOOL supersample);
