// The entry points of libTrellic.so (picture conversion), as callers bind them.
#pragma once

#include "platform/base/WinTypes.h"

extern "C" {
// Keeps the DV filter for the next conversions of DV stills.
using SetDvFilterProc = void (*)(int32_t mode, int32_t option, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom);
// Converts the picture at source into the format; destination is a buffer of
// kTrellicPathBytes bytes holding the wanted target path, rewritten (NUL-terminated)
// when another name is chosen. The source is never changed or deleted.
using ImageConvertProc = WORD (*)(const char* source, char* destination, int format);
}

inline constexpr const char* kSetDvFilterName = "SetDvFilter";
inline constexpr const char* kImageConvertName = "_ImageConvert";
inline constexpr size_t kTrellicPathBytes = 1024;

// Target formats.
inline constexpr int kConvertToBmp = 0;      // 24-bit Windows bitmap
inline constexpr int kConvertToJpeg = 1;     // JPEG
inline constexpr int kConvertToExifJpeg = 2; // Exif JPEG with a date and a 160 x 120 thumbnail

// Results.
inline constexpr WORD kConvertOk = 0;
inline constexpr WORD kConvertBadArguments = 1;  // missing path, unknown format, or a path too long
inline constexpr WORD kConvertUnknownSource = 2; // the source's kind is not one the converter reads
inline constexpr WORD kConvertBadSource = 3;     // the source cannot be read or does not decode
inline constexpr WORD kConvertNoDecoder = 4;     // the DV or title decoder library is missing
inline constexpr WORD kConvertWriteFailed = 5;   // the target could not be written
inline constexpr WORD kConvertDiskFull = 9;      // as above, because the disk is full
inline constexpr WORD kConvertOtherName = 8;     // written, under the name now in the buffer
