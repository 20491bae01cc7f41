// The DV still decoder's export and its decode record. A DVF still (32-byte header, then DIF
// blocks 1-149 of each of the 10 or 12 DIF sequences) is decoded in full and written into the
// destination as a bottom-up 24-bit packed bitmap.
#pragma once

#include "platform/base/WinTypes.h"

// Output shapes: flags & DV_MODE_MASK (the same values as the thumbnail library's modes).
constexpr DWORD DV_MODE_MASK = 0xF0;
constexpr DWORD DV_MODE_FULL = 0x10;      // 720 x 480 (525/60) or 720 x 576 (625/50), no crop
constexpr DWORD DV_MODE_43 = 0x20;        // 640 x 480 with crop
constexpr DWORD DV_MODE_SQUEEZE = 0x40;   // 640 x 360 with crop
constexpr DWORD DV_MODE_LETTERBOX = 0x80; // 640 x 352 with crop, window above the dark bottom band

// Buffer sizes the callers allocate.
constexpr size_t DV_OUTPUT_BYTES = 1296040; // 40-byte header and 1,296,000 pixel bytes
constexpr size_t DV_WORK_BYTES = 0x6E000;

// Results (16-bit).
constexpr SHORT DV_OK = 0;
constexpr SHORT DV_ERR_FORMAT = 1;            // not a DVF still (magic or version)
constexpr SHORT DV_ERR_SHORT_SOURCE = 2;      // source shorter than header and payload
constexpr SHORT DV_ERR_BAD_OPTIONS = 3;       // unknown shape, or a crop that leaves no picture
constexpr SHORT DV_ERR_SMALL_DESTINATION = 4; // destination cannot hold the picture
constexpr SHORT DV_ERR_DECODE = 5;            // the DV data could not be decoded
constexpr SHORT DV_ERR_NO_MEMORY = 6;

struct DvDecodeRecord {
    const BYTE* source = nullptr; // the whole still file, header included
    BYTE* destination = nullptr;  // receives the packed bitmap (header, then pixels)
    BYTE* work = nullptr;         // the caller's work block (not needed; may be none)
    DWORD flags = 0;              // output shape in flags & DV_MODE_MASK; other bits are ignored
    SHORT cropTop = 0;            // crop in output pixels
    SHORT cropBottom = 0;
    SHORT cropLeft = 0;
    SHORT cropRight = 0;
    WORD reserved = 0;            // 0
    size_t sourceLength = 0;      // bytes readable at source
    size_t destinationLength = 0; // bytes writable at destination
    size_t workLength = 0;        // bytes at work
};

extern "C" {
// Also reached as ordinal 2.
SHORT dvcdec(DvDecodeRecord* record);
}

using DvcdecProc = SHORT (*)(DvDecodeRecord*);
