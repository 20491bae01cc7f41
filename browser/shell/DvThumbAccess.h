// CDvThumbAccess: the thumbnail view as the DV bar sees it (IDvThumbHost): the folder the
// stills go into, the selected files, and the files a capture adds. The view lives below
// the camera code and cannot know its interface, so the frame keeps this adapter beside it.
#pragma once

#include "browser/camera/DvBarHosts.h"

#include <functional>

class CThumbView;

class CDvThumbAccess : public IDvThumbHost {
  public:
    // `changed` is called when a capture added a file, so that the frame's counts follow.
    void Attach(CThumbView* view, std::function<void()> changed) {
        m_view = view;
        m_changed = std::move(changed);
    }
    void Detach() { Attach(nullptr, nullptr); }

    std::string CurrentFolder() override;
    void ShowFolder(const std::string& folder) override;
    std::vector<std::string> SelectedFiles() override;
    void AddFile(const std::string& path) override;
    void Refresh() override;

  private:
    CThumbView* m_view = nullptr;
    std::function<void()> m_changed;
};
