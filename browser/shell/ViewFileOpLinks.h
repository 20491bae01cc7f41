// CViewFileOpLinks: what the shell file operations ask of the thumbnail view and of the
// clipboard once files were copied or moved: the view's folder and list, and the clipboard's
// file list that a move leaves pointing at nothing. The main frame installs it for its view.
#pragma once

#include "browser/shell/ShellFileOpServices.h"

class CFrameWnd;
class IViewCommandSite;

class CViewFileOpLinks : public IFileOpThumbnailList, public IFileOpClipboard {
  public:
    // The frame whose active view takes new files (not owned; null: none).
    void SetFrame(CFrameWnd* frame) { m_frame = frame; }

    std::string GetCurrentFolder() override;
    bool HasItemNamed(const std::string& name) override;
    void AddFile(const std::string& name) override;
    std::vector<std::string> GetFileList() override;
    void Empty(HWND owner) override;

  private:
    IViewCommandSite* View() const;

    CFrameWnd* m_frame = nullptr;
};
