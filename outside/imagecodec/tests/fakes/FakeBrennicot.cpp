// A title decoder for tests: a block that starts with "TTL" becomes a 10 x 4 grey picture.
#include "outside/include/Brennicot.h"

#include "platform/base/Memory.h"

#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT SHORT TitleDecrder(HGLOBAL file, HGLOBAL* bitmap, int* width, int* height, UINT) {
    if (!file || !bitmap || !width || !height)
        return TTL_ERR_ARGUMENT;
    const auto* p = static_cast<const BYTE*>(GlobalLock(file));
    const bool ok = p && GlobalSize(file) >= 3 && std::memcmp(p, "TTL", 3) == 0;
    GlobalUnlock(file);
    if (!ok)
        return TTL_ERR_FORMAT;
    const int w = 10, h = 4, stride = 32;
    HGLOBAL b = GlobalAlloc(GHND, 40 + stride * h);
    auto* d = static_cast<BYTE*>(GlobalLock(b));
    BITMAPINFOHEADER hdr{40, w, h, 1, 24, BI_RGB, DWORD(stride * h), 0, 0, 0, 0};
    std::memcpy(d, &hdr, 40);
    std::memset(d + 40, 0x80, size_t(stride * h));
    GlobalUnlock(b);
    *bitmap = b;
    *width = w;
    *height = h;
    return TTL_OK;
}
