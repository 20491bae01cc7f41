// The entry points of libTovaJpeg.so (JPEG decode and encode), as callers bind them.
#pragma once

#include "platform/base/WinTypes.h"

extern "C" {
// The whole picture as a new 24-bit packed bitmap (movable block, the caller's), with its
// size in the two out values; none when the file is missing, truncated or not a JPEG.
using JpegDecoderProc = HGLOBAL (*)(const char* path, int* width, int* height);
// Writes a baseline JPEG of the packed bitmap at path, replacing the file only after the
// whole picture was written. The bitmap stays the caller's. 0 on success, else a code below.
using JpegCoderProc = WORD (*)(const char* path, HGLOBAL dib, WORD quality, WORD option);
}

inline constexpr const char* kJpegDecoderName = "JpegDecoder";
inline constexpr const char* kJpegCoderName = "JpegCoder";

// `JpegCoder` option bits: chroma at half resolution in both directions (as cameras write).
inline constexpr WORD kJpegOptionSubsample = 0x0001;

// `JpegCoder` results.
inline constexpr WORD kJpegCoderOk = 0;
inline constexpr WORD kJpegCoderBadArguments = 1;
inline constexpr WORD kJpegCoderBadBitmap = 2; // not a packed bitmap this coder can read
inline constexpr WORD kJpegCoderEncodeFailed = 3;
inline constexpr WORD kJpegCoderWriteFailed = 4; // the file could not be written; it is unchanged
inline constexpr WORD kJpegCoderDiskFull = 5;    // as above, because the disk is full
