// CDvProgressDlg: the modeless progress of card transfers (template 248): message 1082, the
// percentage 1083, the bar 1084 it draws itself, cancel 1085. It tells its parent what it
// shows (WM_PARENTNOTIFY 1535 with total << 16 | done, 1536 with a message id).
#pragma once

#include "browser/camera/DvBarHosts.h"
#include "platform/ui/classlib/Dialog.h"

class CDvProgressDlg : public CDialog, public IDvProgress {
  public:
    static constexpr UINT kTemplate = 248;
    static constexpr int kMessage = 1082, kPercent = 1083, kBar = 1084, kCancel = 1085;
    static constexpr UINT kNotifyProgress = 1535, kNotifyMessage = 1536;

    BOOL Create(CWnd* parent);
    void SetProgress(int done, int total) override;
    void SetMessage(UINT stringId) override;
    void ShowPercent(BOOL on);

    // IDvProgress.
    void Show(HWND owner) override;
    void Hide() override;
    bool IsShown() override;
    HWND CancelWindow() override;

    int m_total = 100;
    int m_done = 0;
    int m_colorMode = 1; // 1 blue, 2 green, 3 red
    int m_showPercent = 1;
    bool m_created = false;

  protected:
    void OnPaint();
    void Notify(UINT code, LPARAM value);

    DECLARE_MESSAGE_MAP()
};
