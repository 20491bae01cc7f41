// Names for copies and shortcuts that do not clash with existing files, shortcuts (symbolic
// links) and the times of an item's file.
#pragma once

#include "browser/shell/FileNameList.h"
#include "platform/base/WinTypes.h"

#include <string>

// `dst` holds one destination name; it becomes the first of the name itself,
// "<folder>/コピー ～ <name>", "<folder>/コピー (2) ～ <name>", ... that does not exist.
// `src` is not used.
void MakeCopyName(const CFileNameList& src, CFileNameList& dst);
// `dst` holds one destination name; it becomes the first free of
// "<folder>/<name>へのショートカット.lnk", "<folder>/<name>へのショートカット (2).lnk", ...
void MakeShortcutName(const CFileNameList& src, CFileNameList& dst);

// The i-th shortcut of `links` to the i-th name of `src`; 1 as soon as one cannot be made,
// else 0.
int CreateShortcuts(const CFileNameList& src, const CFileNameList& links);
// A shortcut at linkPath to target. The arguments, working folder and show command have no
// place in a symbolic link and are not kept. An existing file at linkPath is not replaced.
BOOL CreateShortcut(const char* target, const char* arguments, const char* workingFolder, int showCommand,
                    const char* linkPath);

// Local creation, last-access and last-write times of the file; FALSE for an empty path or
// a file that does not exist. For a .dvf still the creation time is its recording time while
// the main frame provides them.
BOOL GetItemFileTimes(std::string path, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
