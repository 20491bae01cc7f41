// CShellViewTransfer: the view's paste, delete and drop on the shell file operations, with
// the copy and shortcut names and the folder tree's refresh. The main frame installs it.
#pragma once

#include "browser/shell/FrameCommandTargets.h"
#include "browser/views/ViewTransfer.h"

class CShellViewTransfer : public IViewTransfer {
  public:
    void SetPane(IFolderPaneCommands* pane) { m_pane = pane; }

    int Transfer(ViewTransferKind kind, const std::vector<std::string>& files, const std::string& folder,
                 bool copyNames) override;
    int DeleteFiles(const std::vector<std::string>& files) override;
    void RefreshTree(bool drives) override;

  private:
    IFolderPaneCommands* m_pane = nullptr;
};
