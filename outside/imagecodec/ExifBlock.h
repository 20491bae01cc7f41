// Exif data blocks: the thumbnail of a file's Exif data, and a new block for written files.
#pragma once

#include "platform/base/WinTypes.h"

#include <ctime>
#include <vector>

namespace imagecodec {

// The JPEG thumbnail stored in the file's Exif data; false when there is none.
bool ReadExifThumbnail(const char* path, std::vector<BYTE>& jpeg);

// An APP1 payload ("Exif\0\0" and the TIFF structure) with the picture size, the date and
// time `when` (local), orientation 1 and the given JPEG thumbnail in IFD1.
bool BuildExifApp1(int width, int height, std::time_t when, const std::vector<BYTE>& thumbnail,
                   std::vector<BYTE>& out);

} // namespace imagecodec
