// The ASF clip thumbnail export.
#pragma once

#include "platform/base/WinTypes.h"

extern "C" {
// Decodes the first video frame of the ASF clip at `path` into a new bottom-up 24-bit packed
// bitmap that the caller owns; *bitmap is none on failure. The call bounds its own time and
// memory. Returns 0 on success, non-zero on failure.
int _GetASFThumbnail(const char* path, HGLOBAL* bitmap);
}

using GetAsfThumbnailProc = int (*)(const char*, HGLOBAL*);
