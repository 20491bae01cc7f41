// Picture conversion: reads a .jpg, .bmp, .dvf or .ttl file and writes it as a BMP or JPEG.
#pragma once

#include "platform/base/WinTypes.h"

namespace trellic {

struct DvFilter {
    int32_t mode = 1;
    int32_t option = 0;
    int32_t left = 5, top = 0, right = 5, bottom = 0;
};

void SetFilter(const DvFilter& filter);
DvFilter CurrentFilter();

// The decode flags and crop for the DV decoder from a filter.
DWORD DvFlagsOf(const DvFilter& filter);

WORD Convert(const char* source, char* destination, int format);

} // namespace trellic
