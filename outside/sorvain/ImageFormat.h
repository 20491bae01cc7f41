// The picture format probe: which kind of JPEG or TIFF a file is, from its markers and
// its Exif structure. Every offset and length read from the file is checked.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>

namespace sorvain {

// Random access to the probed bytes: true when `n` bytes at `offset` were read.
struct ByteSource {
    uint64_t size = 0;
    std::function<bool(uint64_t offset, void* out, size_t n)> read;
};

WORD ProbeBytes(const ByteSource& src);
WORD ProbeFile(const char* path);

} // namespace sorvain
