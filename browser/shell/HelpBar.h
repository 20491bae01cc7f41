// CHelpBar: the top-row bar with the About box and the manual.
#pragma once

#include "browser/shell/BrowserBar.h"

#include <array>

class CHoverButton;

class CHelpBar : public CBrowserBar {
  public:
    static constexpr UINT kLayoutTable = 157;
    static constexpr UINT kAboutId = 1143, kManualId = 1144;
    static constexpr UINT kManualCommand = 32824;

    CHelpBar();
    ~CHelpBar() override;

    CHoverButton* GetButton(int index) const {
        return index >= 0 && index < 2 ? m_buttons[size_t(index)] : nullptr;
    }

  protected:
    BOOL CreateContents() override;
    void OnPaint();
    void OnAbout();
    void OnManual();

    std::array<CHoverButton*, 2> m_buttons{};
    std::array<RECT, 2> m_buttonRects{};

    DECLARE_MESSAGE_MAP()
};
