// What the folder tree needs of the window that shows a folder's pictures: the tree opens
// the folder the user selects there. The main frame installs its thumbnail view; with none
// installed a selection opens nothing.
#pragma once

#include <string>

class IFolderView {
  public:
    virtual ~IFolderView() = default;
    // `path` is a file-system folder, or the parsing name of a virtual folder ("::...").
    virtual void OpenFolder(const std::string& path) = 0;
};

void SetMainFolderView(IFolderView* view);
IFolderView* GetMainFolderView();
