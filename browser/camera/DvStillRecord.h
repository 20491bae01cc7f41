// One captured still as the DV bar remembers it, so that it can be found again on tape or
// card and opened with its capture data.
#pragma once

#include <cstdint>
#include <string>

// Flag bits of a still record.
constexpr uint16_t DV_STILL_CARD = 0x1000;
constexpr uint16_t DV_STILL_CAMERA = 0x2000;
constexpr uint16_t DV_STILL_CURRENT_FORMAT = 0x8000;
// Kinds: a ".dcf" still, else ".dvf".
constexpr int32_t DV_KIND_DVF = 0;
constexpr int32_t DV_KIND_DCF = 2;

struct DvStillRecord {
    int32_t position = -1; // card picture number or tape track number
    uint32_t date = 0;     // 0xYYMMDD00, BCD
    uint32_t time = 0;     // 0xHHMMSS00, BCD
    int32_t kind = DV_KIND_DVF;
    uint16_t flags = 0;
    uint16_t aspect = 1; // 1, 2 or 3
    std::string name;    // file name without its extension
    std::string path;    // full path
    uint16_t state = 0;  // 1 = not yet saved
};
