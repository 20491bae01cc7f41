// CFolderPaneAccess: the folder pane as the frame's commands reach it (IFolderPaneCommands).
// The frame installs it over its own pane unless it is given another.
#pragma once

#include "browser/shell/FrameCommandTargets.h"

class CFolderBar;

class CFolderPaneAccess : public IFolderPaneCommands {
  public:
    explicit CFolderPaneAccess(CFolderBar& pane) : m_pane(pane) {}

    uint32_t GetPaneWord() override;
    void NewFolder() override;
    void RenameSelected() override;
    void DeleteSelected() override;
    void CopySelected() override;
    void CutSelected() override;
    void Paste() override;
    void ClearPasteTarget() override;
    void Refresh() override;
    void RefreshDrives() override;
    void RecheckCurrentFolder() override;
    std::string GetCardFolder() override;

  private:
    bool Ready() const;

    CFolderBar& m_pane;
};
