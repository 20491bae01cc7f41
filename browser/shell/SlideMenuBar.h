// CSlideMenuBar: the slide-show program's drawn menu bar. It works as the browser's (the
// buttons, their states, the menus and the switch between them) with four buttons (File,
// Edit, Settings, Help) opened by the commands 1117-1120, the program's menu 128 and its
// own item rules.
#pragma once

#include "browser/shell/MenuBar.h"

class ISlideMenuBarHost;

class CSlideMenuBar : public CMenuBar {
  public:
    static constexpr UINT kBarId = 1100;

    CSlideMenuBar();

    void SetSlideHost(ISlideMenuBarHost* host) { m_slideHost = host; }
    BOOL Create(CWnd* parent, DWORD style, UINT id = kBarId) override;
    void UpdateMenuItems(HMENU menu) override;

  protected:
    BOOL IsMenuActive() override;

    ISlideMenuBarHost* m_slideHost = nullptr;
};
