// The entry point of libSorvain.so (picture format probe), as callers bind it.
#pragma once

#include "platform/base/WinTypes.h"

extern "C" {
// The format code of the file; the same code is also stored in the first 16 bits of
// `formatRecord` (callers pass a 16-bit value or a larger record that starts with one).
using GetImageFormatProc = WORD (*)(const char* path, void* formatRecord);
}

inline constexpr const char* kGetImageFormatName = "_GetImageFormat";

// Format codes.
inline constexpr WORD kImageFormatUnreadable = 1;   // cannot be opened or read
inline constexpr WORD kImageFormatUnknown = 2;      // not a picture format the probe knows
inline constexpr WORD kImageFormatProbeMissing = 3; // never returned by the probe: the callers' "no probe"
inline constexpr WORD kImageFormatPlainJpeg = 4;    // JPEG with neither JFIF nor Exif data
inline constexpr WORD kImageFormatJfif100 = 6;      // JFIF 1.00 or 1.01
inline constexpr WORD kImageFormatJfif102 = 7;      // JFIF 1.02 or later
inline constexpr WORD kImageFormatExif1Jpeg = 8;    // Exif version 1.x in a JPEG
inline constexpr WORD kImageFormatExif2Jpeg = 9;    // Exif version 2.x (or unstated) in a JPEG
inline constexpr WORD kImageFormatExif2TiffLE = 16; // Exif TIFF, little-endian ("II")
inline constexpr WORD kImageFormatExif2TiffBE = 17; // Exif TIFF, big-endian ("MM")
