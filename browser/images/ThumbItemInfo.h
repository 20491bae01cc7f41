// The thumbnail engine's result for one file.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

class CItemStore;

struct ThumbItemInfo {
    // 1 when a picture loader made the result, 0 when the shell icon loader did, -1 when
    // the record was reset.
    int32_t isImage = -1;
    int32_t index = -1;
    std::string fileName; // without folder
    // 24-bit packed bitmap, or none (always none for kind -1). Whoever takes the record
    // into an item holder takes the block with it.
    HGLOBAL thumbnail = nullptr;
    // Size and depth of the picture in the file, not of the thumbnail (depth 0 when the
    // decoder does not report one).
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitDepth = 0;
    int32_t kind = 0; // loader kind code: -1 other, 0 bmp, 1 jpg, 2 dvf, 3 dcf, 4 ttl, 5 asf
    uint64_t fileSize = 0;
    FILETIME lastWrite{}; // UTC
    CItemStore* store = nullptr;
    // Scale small pictures up to the thumbnail box (no loader sets it).
    int32_t enlarge = 0;
};
