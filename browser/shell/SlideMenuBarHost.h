// What the slide-show program's menu bar asks of its frame (the queries on the active view)
// before a menu opens, and the frame's menu-bar-enabled flag.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

class ISlideMenuBarHost {
  public:
    virtual ~ISlideMenuBarHost() = default;
    virtual BOOL IsMenuActive() = 0;
    // Started by the browser ("/mqn" on the command line).
    virtual BOOL IsStartedByBrowser() = 0;
    virtual BOOL IsUndoAvailable() = 0;
    virtual BOOL IsSlotSelected() = 0;
    virtual BOOL IsSlideSelected() = 0;
    virtual BOOL CutBufferHoldsSlide() = 0;
    // The selected slide's path; empty when no slide is selected.
    virtual std::string GetSelectedSlidePath() = 0;
};
