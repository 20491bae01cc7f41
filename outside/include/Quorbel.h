// The exports of the DV still thumbnail library and the record its callers fill.
// The library reads only the DC coefficient of every 8 x 8 block of a DCF or DVF still and
// writes a small 24-bit packed bitmap into the caller's buffer.
#pragma once

#include "platform/base/WinTypes.h"

// Output shapes: flags & QB_MODE_MASK.
constexpr DWORD QB_MODE_MASK = 0xF0;
constexpr DWORD QB_MODE_FULL = 0x10;      // 90 x 60 (525/60) or 90 x 72 (625/50), no crop
constexpr DWORD QB_MODE_43 = 0x20;        // 80 x 60 with crop
constexpr DWORD QB_MODE_SQUEEZE = 0x40;   // 80 x 45 with crop
constexpr DWORD QB_MODE_LETTERBOX = 0x80; // 80 x 44 with crop, window above the dark bottom band

// Results (16-bit, signed).
constexpr SHORT QB_OK = 0;
constexpr SHORT QB_ERR_SHORT_SOURCE = -2;      // source shorter than header and payload
constexpr SHORT QB_ERR_BAD_CROP = -3;          // crop negative or leaves no picture
constexpr SHORT QB_ERR_SMALL_DESTINATION = -4; // destination cannot hold the picture
constexpr SHORT QB_ERR_NO_MEMORY = -5;         // a work block could not be allocated
constexpr SHORT QB_ERR_FORMAT = -14;           // magic or version does not match

// Still file header: 32 bytes at the start of every DCF and DVF file.
constexpr size_t QB_STILL_HEADER_BYTES = 32;

struct QuorbelParam {
    const BYTE* source = nullptr; // the whole file image, header included
    BYTE* destination = nullptr;  // receives the packed bitmap (header, then pixels)
    DWORD reserved = 0;           // not read
    DWORD flags = 0;              // output shape in flags & QB_MODE_MASK
    SHORT cropTop = 0;
    SHORT cropBottom = 0;
    SHORT cropLeft = 0;
    SHORT cropRight = 0;
    WORD reserved2 = 0;           // not read
    size_t sourceLength = 0;      // bytes readable at source
    size_t destinationLength = 0; // bytes writable at destination
};

extern "C" {
// A DCF still (6 DC bytes per video block) to a packed bitmap.
SHORT mkDCbmp(QuorbelParam* param);
// A DVF still (DIF blocks 1-149 of every sequence) to a packed bitmap.
SHORT mkbmp(QuorbelParam* param);
}

using QuorbelProc = SHORT (*)(QuorbelParam*);
