// The desktop's trash (the freedesktop trash through GIO): the user's own trash for files on
// the home volume, the volume's ".Trash-<uid>" folder for others, memory cards included.
#pragma once

#include "platform/base/Files.h"

#include <string>

struct TrashResult {
    FileError error = FileError::None;
    bool noTrash = false; // the volume has no trash and none can be made there
    std::string message;  // GIO's description of a failure
};

// Moves a file or a whole folder (symbolic links as links) to the trash, where the desktop
// can restore it. Nothing is deleted when that fails.
TrashResult MoveToTrash(const std::string& path);
