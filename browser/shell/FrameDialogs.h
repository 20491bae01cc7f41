// CFrameDialogs: the main frame's own dialogs (IFrameDialogs) as the program runs them: the
// choose-folder dialog, the card backup, the manual opened with the desktop's viewer, and
// which pictures the slide show gets.
#pragma once

#include "browser/shell/FrameCommandTargets.h"

class CMainFrame;

class CFrameDialogs : public IFrameDialogs {
  public:
    explicit CFrameDialogs(CMainFrame& frame) : m_frame(frame) {}

    // The selected pictures of the shown list (0) when any are selected, else the whole
    // shown list (2).
    int ChooseSlideShowType() override;
    bool ChooseFolder(std::string& folder) override;
    bool RunCardBackup(const std::string& cardFolder, std::string& backupFolder) override;
    void OpenDocument(const std::string& path) override;

  private:
    CMainFrame& m_frame;
};
