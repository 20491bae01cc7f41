// The 24-bit packed bitmaps that the decoder stand-ins hand back: header, then bottom-up rows
// padded to 4 bytes, no colour table. Callers keep width and height small (a few thousand).
#pragma once

#include "platform/base/Memory.h"
#include "platform/base/WinTypes.h"

#include <cstring>

namespace dibsupport {

inline int Stride24(int width) {
    return ((width * 24 + 31) / 32) * 4;
}

inline BITMAPINFOHEADER Header24(int width, int height) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(Stride24(width)) * DWORD(height);
    return h;
}

// A new movable, zero-filled block with the header written, left locked at *bytes; none (and
// nothing allocated) when it cannot be had.
inline HGLOBAL NewLockedDib24(int width, int height, BYTE** bytes) {
    *bytes = nullptr;
    const BITMAPINFOHEADER h = Header24(width, height);
    HGLOBAL block = GlobalAlloc(GHND, sizeof h + size_t(h.biSizeImage));
    if (!block)
        return nullptr;
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, &h, sizeof h);
    *bytes = p;
    return block;
}

} // namespace dibsupport
