// The view's file services over the browser's shell file operations: a rename through
// CShellFileOp (undo record, thumbnail list, the card's print order) and the item file
// times that the shell operations share. The main frame installs one with
// SetViewFileServices while it exists.
#pragma once

#include "browser/views/ViewFileServices.h"

class CShellViewFileServices : public IViewFileServices {
  public:
    int Rename(const std::string& from, const std::string& to) override;
    BOOL GetFileTimes(const std::string& path, FILETIME* creation, FILETIME* lastWrite) override;
};
