// What the view's dialogs need from the browser's shell layer, which sits above this
// library: renaming a file through the shell file operations (undo record, thumbnail list,
// the card's print order) and the file times those operations share (the DV bar's recording
// time stands for a .dvf still's creation time). The main frame installs the shell's
// implementation; without one the platform's file-operation engine renames and the times
// are the file's own.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

class IViewFileServices {
  public:
    virtual ~IViewFileServices() = default;
    // Renames the file `from` to `to` (full paths), undo allowed. 0 on success, 1 when the
    // user cancelled, else an error code (the user has been told).
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Local creation and last-write times of the file; either may be missing. FALSE (and
    // nothing written) when the file does not exist. An unknown creation time is 0.
    virtual BOOL GetFileTimes(const std::string& path, FILETIME* creation, FILETIME* lastWrite) = 0;
};

// Installs the services (not owned; null: the plain ones). Returns the previous ones.
IViewFileServices* SetViewFileServices(IViewFileServices* services);
IViewFileServices& GetViewFileServices();
