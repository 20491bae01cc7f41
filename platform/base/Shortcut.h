// Shortcuts are symbolic links: the link names its target by the target's path; opening the
// shortcut opens the target, and resolving it is realpath.
#pragma once

#include "platform/base/Files.h"

#include <string>

// Makes `linkPath` a symbolic link to `target`. An existing file at `linkPath` is never
// replaced (Exists). A relative target is made absolute against the current folder, so the
// link keeps pointing where the caller meant.
FileError CreateShortcutLink(const std::string& target, const std::string& linkPath);

// The path a shortcut leads to (all links followed); empty when it leads nowhere.
std::string ResolveShortcut(const std::string& linkPath);
