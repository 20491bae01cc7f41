// Bindings of the outside picture libraries and of the rotation library. Each call loads
// its library by name just before and frees it right after.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

// LoadJpegImage / LoadExifImage flags.
inline constexpr DWORD kLoadFullJpeg = 0x1000000;    // decode the whole JPEG
inline constexpr DWORD kLoadExifFirst = 0x2000000;   // try the Exif library first
inline constexpr DWORD kLoadExifThumbnail = 0x10000; // the Exif thumbnail
inline constexpr DWORD kLoadExifPrimary = 0x20000;   // the Exif primary picture

// RotateDib direction codes.
inline constexpr int kTurnClockwise = 0;
inline constexpr int kTurnHalf = 1;
inline constexpr int kTurnCounterClockwise = 2;

// ConvertImage results of its own (any other is the converter's).
inline constexpr WORD kConvertEntryMissing = 6;
inline constexpr WORD kConvertLibraryMissing = 7;
// ProbeImageFormat's result when it cannot ask.
inline constexpr WORD kProbeUnavailable = 3;

inline constexpr size_t kConvertPathBytes = 1024;

struct JpegSaveParams {
    WORD quality = 75;
    WORD option = 1;
};

// The DV filter the DV loader fills: shape mode, option, aspect and crop (top, bottom,
// left, right, as the DV decoder takes them).
struct DvFilterRecord {
    int32_t mode = 1;
    int32_t option = 0;
    int32_t aspect = 0;
    SHORT crop[4] = {};
};

HGLOBAL LoadJpegImage(const std::string& path, DWORD flags);
HGLOBAL DecodeJpegFile(const std::string& path);
HGLOBAL LoadExifImage(const std::string& path, DWORD flags);
HGLOBAL ReadThumbnailFromExif(const std::string& path, HMODULE library);
HGLOBAL ReadPrimaryFromExif(const std::string& path, HMODULE library);

// Writes the packed bitmap as a JPEG file, over path when `overwrite` is set, else under
// the first free name ("name(1).jpg", ...). The library is loaded before any file is
// touched; the file is replaced only by a complete picture. 1 written, 0 failed.
BOOL SaveJpegFile(const std::string& path, HGLOBAL dib, JpegSaveParams params, BOOL overwrite);

// Converts a picture file; `destination` is a buffer of kConvertPathBytes bytes that the
// converter may rewrite. 7: converter missing, 6: its entry missing, else its result.
WORD ConvertImage(const std::string& source, char* destination, int format, const DvFilterRecord* filter);

// The picture format code of the file (stored in *record as well), or 3 when it cannot ask.
WORD ProbeImageFormat(const char* path, WORD* record);

// A new bitmap turned by the direction code (0 clockwise, 2 counter-clockwise, any other a
// half turn), or none; the input stays the caller's.
HGLOBAL RotateDib(HGLOBAL dib, int direction);

// Turns a JPEG file in place. The path, or empty on failure (the file is then unchanged);
// both bitmaps made on the way go to the out values for the caller to free.
std::string RotateJpegFile(const std::string& path, int direction, HGLOBAL* rotated, HGLOBAL* decoded);
