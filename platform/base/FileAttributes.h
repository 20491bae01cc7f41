// The attribute bits of a file as the desktop's property pages show them. Linux keeps no
// such flags of its own, so each comes from what stands for it here: read-only is "the user
// cannot write it" (the owner's write bit is clear, or the user may not write it, or the
// volume is mounted read-only), hidden is a name that starts with '.', and archive and
// system come from the FAT directory entry where the file system hands it out
// (FAT_IOCTL_GET_ATTRIBUTES); elsewhere they are clear.
#pragma once

#include "platform/base/Files.h"
#include "platform/base/WinTypes.h"

#include <string>

// FILE_ATTRIBUTE_* bits of the file or folder at `path` (symbolic links followed), NORMAL
// when none is set; INVALID_FILE_ATTRIBUTES when it does not exist.
DWORD GetFileAttributes(const std::string& path);

// The FAT attribute byte of the file or folder at `path`; false when its file system has
// none or does not hand it out (a FUSE server that does not answer the request, say).
bool GetFatAttributes(const std::string& path, uint32_t& out);
