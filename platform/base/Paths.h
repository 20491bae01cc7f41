// Where things are: the executable's own folder and the user's XDG folders.
#pragma once

#include <string>

// Folder of the running executable, from /proc/self/exe (no trailing slash; "/" for the
// root). Companion libraries and programs are found here, never through the current
// folder or the library path.
std::string GetExecutableFolder();

// The user's home folder ($HOME, else the password database).
std::string GetHomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string GetConfigFolder();
// The desktop and documents folders from the XDG user-dirs file (XDG_DESKTOP_DIR,
// XDG_DOCUMENTS_DIR in <config>/user-dirs.dirs); ~/Desktop and the home folder otherwise.
std::string GetDesktopFolder();
std::string GetDocumentsFolder();
// $XDG_RUNTIME_DIR when it is an absolute path; empty when there is none.
std::string GetRuntimeFolder();
