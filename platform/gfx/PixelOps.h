// Pixel arithmetic: colour conversion and the raster operations that cairo does not have.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>

namespace gfx {

// Surface pixels are 0xAARRGGBB in native order; COLORREF is 0x00BBGGRR.
inline uint32_t toPixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF toColorRef(uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// Binary raster operation (R2_*) on pen P and destination D, 24 bits at once.
inline uint32_t rop2(int code, uint32_t p, uint32_t d) {
    const unsigned table = unsigned(code - 1) & 0xF;
    uint32_t r = 0;
    if (table & 1)
        r |= ~p & ~d;
    if (table & 2)
        r |= ~p & d;
    if (table & 4)
        r |= p & ~d;
    if (table & 8)
        r |= p & d;
    return (r & 0xFFFFFFu) | 0xFF000000u;
}

// Ternary raster operation on pattern P, source S and destination D: the operation's
// index byte holds the result bit for every combination (P S D read as a 3-bit number).
inline uint32_t rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
    switch (rop) {
    case 0x00CC0020:
        return s | 0xFF000000u;
    case 0x00F00021:
        return p | 0xFF000000u;
    default:
        break;
    }
    const unsigned table = (rop >> 16) & 0xFF;
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return (r & 0xFFFFFFu) | 0xFF000000u;
}
inline bool ropUsesSource(uint32_t rop) {
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}
inline bool ropUsesPattern(uint32_t rop) {
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}
inline bool ropUsesDest(uint32_t rop) {
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 1) & 0x55) != (t & 0x55);
}

} // namespace gfx
