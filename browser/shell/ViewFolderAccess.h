// CViewFolderAccess: the thumbnail view as the folder tree sees it (IFolderView): a folder
// selected in the tree opens in the view. The frame installs it for as long as its view
// lives (SetMainFolderView).
#pragma once

#include "browser/shell/FolderView.h"

class CThumbView;

class CViewFolderAccess : public IFolderView {
  public:
    void Attach(CThumbView* view) { m_view = view; }
    void OpenFolder(const std::string& path) override;

  private:
    CThumbView* m_view = nullptr;
};
