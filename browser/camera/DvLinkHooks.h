// What the camera link needs from windows it does not own: the start-up splash, the
// connection status dialog and the click that cancels a wait. Each is an interface, so the
// link works (and is tested) before and without those windows.
#pragma once

#include "platform/base/WinTypes.h"

// The start-up splash: while it is enabled the link shows no connection dialog; at the end
// of a search the link clears the flag and closes the splash.
class IDvSplash {
  public:
    virtual ~IDvSplash() = default;
    virtual bool IsSplashEnabled() = 0;
    virtual void EnableSplashScreen(int flag) = 0;
    virtual void CloseSplash() = 0;
};

// The connection status dialog (template 104) that follows a port search.
class IDvConnectDialog {
  public:
    virtual ~IDvConnectDialog() = default;
    virtual void Open() = 0;
    // index 0-21 of the port table, shown as "USB1", "USB2", "COM1"-"COM20".
    virtual void ShowPortName(int index) = 0;
    virtual void Close() = 0;
};

// Drains the pending mouse messages of the queue and tells whether one of them was a
// left-button release on the given window.
class IDvCancelSource {
  public:
    virtual ~IDvCancelSource() = default;
    virtual bool TakeCancelClick(HWND cancelWindow) = 0;
};
