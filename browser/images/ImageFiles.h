// .bmp files as packed bitmaps, and the free-name search of the writers.
#pragma once

#include "platform/base/Files.h"
#include "platform/base/WinTypes.h"

#include <string>

// The packed bitmap of a .bmp file, or none: a file that cannot be read gives message 20014,
// no memory 20050; a file that is not an uncompressed bottom-up bitmap whose header, colour
// table and pixels lie inside it gives none without a message.
HGLOBAL DibLoadBmpFile(const std::string& path);

// Writes the packed bitmap as a .bmp file: over `path` when `overwrite` is set, else under
// the first free name of path, "name(1).bmp", "name(2).bmp", ... The file is complete or
// untouched: a failed write (message 20257 on a full disk, else 20014) leaves the old file
// as it was and no new file behind. 1 written (the name goes to finalPath when given), 0 failed.
BOOL DibSaveBmpFile(const std::string& path, HGLOBAL dib, BOOL overwrite, std::string* finalPath);

// Claims the first free name of `path` ("path" itself, then the path less its last four
// characters + "(n)" + extension) by creating it empty, so that no other writer takes it.
// FileError::None with the name in finalPath, or the error that stopped the search.
FileError ReserveFreeFileName(const std::string& path, const char* extension, std::string& finalPath);

// Removes a file this module created; quiet when it is gone already.
void RemoveOwnFile(const std::string& path);

// The bytes of the .bmp file of a packed bitmap; false when the bitmap is not valid.
bool BuildBmpFileBytes(HGLOBAL dib, std::vector<uint8_t>& out);
