// JPEG decoding into packed bitmaps and encoding from them, over the system's JPEG library.
#pragma once

#include "outside/imagecodec/DibView.h"

#include <cstdio>
#include <vector>

namespace imagecodec {

// A regular file opened for reading; none for anything else (folders, FIFOs, devices).
FILE* OpenRegularFile(const char* path);

// Pictures larger than this (0: no limit of its own) are refused unread.
struct DecodeLimits {
    int maxWidth = 0;
    int maxHeight = 0;
};

// The whole picture as a new 24-bit packed bitmap; none for a file that is not a JPEG,
// is cut short, holds a picture whose bitmap would not fit its header's fields, or claims a
// picture far larger than its data can hold (what a decode may allocate is bounded by the
// data's size, and absolutely): such a file is damaged, whatever its header says.
HGLOBAL DecodeJpegFile(const char* path, int* width, int* height);
HGLOBAL DecodeJpegMemory(const BYTE* data, size_t size, int* width, int* height,
                         const DecodeLimits& limits = {});

struct JpegEncodeOptions {
    int quality = 75;
    bool subsample = true;                   // 4:2:0 chroma
    const std::vector<BYTE>* app1 = nullptr; // written in place of the JFIF header
};

// A baseline JPEG of the picture; false when the encoder fails.
bool EncodeJpeg(const DibView& view, const JpegEncodeOptions& options, std::vector<BYTE>& out);
// The same from top-down blue, green, red rows.
bool EncodeJpegBgr(const BYTE* bgr, int width, int height, const JpegEncodeOptions& options,
                   std::vector<BYTE>& out);

} // namespace imagecodec
