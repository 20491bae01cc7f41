// What the DV bar asks of the windows around it. The main frame, the thumbnail view and the
// progress dialog implement these; the bar works (and is tested) with any of them absent.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// The thumbnail view: its folder, the files it has selected, and the files a capture adds.
class IDvThumbHost {
  public:
    virtual ~IDvThumbHost() = default;
    virtual std::string CurrentFolder() = 0;
    virtual void ShowFolder(const std::string& folder) = 0;
    // Names (not paths) of the selected files, in view order.
    virtual std::vector<std::string> SelectedFiles() = 0;
    // A file a capture wrote into the current folder.
    virtual void AddFile(const std::string& path) = 0;
    virtual void Refresh() = 0;
};

// The main frame.
class IDvFrameHost {
  public:
    virtual ~IDvFrameHost() = default;
    // True once the frame has finished starting.
    virtual bool IsFrameReady() = 0;
    // Locks (FALSE) or unlocks the frame's commands while the bar is busy.
    virtual void EnableFrameCommands(BOOL enable) = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
    // Record `index` of layout table `table` of the browser's bundle.
    virtual RECT LayoutRect(UINT table, int index) = 0;
    virtual HWND FrameWindow() = 0;
};

// The progress dialog a capture or a search shows over the main window (range 0-100).
class IDvProgress {
  public:
    virtual ~IDvProgress() = default;
    virtual void Show(HWND owner) = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() = 0;
    virtual void SetMessage(UINT stringId) = 0;
    virtual void SetProgress(int done, int total) = 0;
    // The control whose left click cancels.
    virtual HWND CancelWindow() = 0;
};
