// A plain progress dialog over template 102 (message 1020, percentage 1021, frame 1022,
// cancel 1023), used until the browser's own progress dialog takes its place.
#pragma once

#include "browser/camera/DvBarHosts.h"
#include "platform/ui/classlib/Dialog.h"

class CDvStandInProgress : public CDialog, public IDvProgress {
  public:
    static constexpr UINT kTemplate = 102;
    static constexpr int kMessage = 1020, kPercent = 1021, kBar = 1022, kCancel = 1023;

    void Show(HWND owner) override;
    void Hide() override;
    bool IsShown() override;
    void SetMessage(UINT stringId) override;
    void SetProgress(int done, int total) override;
    HWND CancelWindow() override;

    int m_done = 0;
    int m_total = 100;
};
