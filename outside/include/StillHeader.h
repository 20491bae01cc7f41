// The 32-byte header in front of every DCF and DVF still file.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstddef>

constexpr size_t kStillHeaderSize = 32;

// Bytes 8-11 'S', 'D', '5', 0 mark a 525/60 still (10 DIF sequences); anything else is 625/50.
inline bool IsStill525(const BYTE* header) {
    return header[8] == 'S' && header[9] == 'D' && header[10] == '5' && header[11] == 0;
}

inline int StillSequences(const BYTE* header) {
    return IsStill525(header) ? 10 : 12;
}
