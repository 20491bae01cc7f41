// The exchange record and entry points of libPemberlex.so (Exif thumbnail, primary picture
// and Exif output), as callers bind them.
#pragma once

#include "platform/base/WinTypes.h"

// Zero-filled by the caller, with `size` set to sizeof the record. The library fills only
// the handle the call asks for; the picture handed back is the caller's to free.
struct ExifExchangeRecord {
    DWORD size = sizeof(ExifExchangeRecord);
    HGLOBAL primary = nullptr;   // packed bitmap: the main picture
    HGLOBAL thumbnail = nullptr; // packed bitmap: the Exif thumbnail
    BYTE reserved[96] = {};
};

extern "C" {
using ExifGetThumbnailProc = int (*)(const char* path, ExifExchangeRecord* record, int reserved);
using ExifGetPrimaryImageProc = int (*)(const char* path, ExifExchangeRecord* record, int reserved);
// Writes an Exif JPEG (date, orientation 1, 160 x 120 thumbnail) from record->primary;
// the file at path is replaced only after a complete write. *result gets the same code.
using ExifOutputFromDibProc = int (*)(ExifExchangeRecord* record, const char* path, DWORD* result);
}

inline constexpr const char* kExifGetThumbnailName = "Exif_GetThumbnail";
inline constexpr const char* kExifGetPrimaryImageName = "Exif_GetPrimaryImage";
inline constexpr const char* kExifOutputFromDibName = "Exif_OutputFromDib";

// Results of the three entry points.
inline constexpr int kExifOk = 0;
inline constexpr int kExifBadArguments = 1; // missing path or record, or a record too small
inline constexpr int kExifNoFile = 2;       // the file cannot be opened or read
inline constexpr int kExifNoPicture = 3;    // no Exif data, no thumbnail, or a picture that does not decode
inline constexpr int kExifBadBitmap = 4;    // the bitmap handed in cannot be read
inline constexpr int kExifWriteFailed = 5;  // the file could not be written; it is unchanged
inline constexpr int kExifDiskFull = 6;     // as above, because the disk is full

inline constexpr int kExifThumbnailWidth = 160;
inline constexpr int kExifThumbnailHeight = 120;
