// CActionBar: the top-row bar with four buttons: start the slide show, back the card up,
// refresh, and check the current folder again.
#pragma once

#include "browser/shell/BrowserBar.h"

#include <array>

class CHoverButton;

class CActionBar : public CBrowserBar {
  public:
    static constexpr UINT kLayoutTable = 159;
    static constexpr UINT kSlideShowId = 1149, kBackupId = 1150, kRefreshId = 1151, kRecheckId = 1152;
    static constexpr UINT kSlideShowCommand = 32823, kBackupCommand = 32862, kRefreshCommand = 32808,
                          kRecheckCommand = 32773;
    static constexpr UINT kNothingToShowText = 20405, kTitleText = 21012;
    static constexpr const char* kSlideShowProperty = "RAVENDEL";

    CActionBar();
    ~CActionBar() override;

    CHoverButton* GetButton(int index) const {
        return index >= 0 && index < 4 ? m_buttons[size_t(index)] : nullptr;
    }

  protected:
    BOOL CreateContents() override;
    void OnPaint();
    void OnSlideShow();
    void OnBackup();
    void OnRefresh();
    void OnRecheck();
    // What follows a slide-show start, a refresh and a re-check: nothing yet but finding
    // the main window.
    void AfterCommand();

    std::array<CHoverButton*, 4> m_buttons{};
    std::array<RECT, 4> m_buttonRects{};

    DECLARE_MESSAGE_MAP()
};
