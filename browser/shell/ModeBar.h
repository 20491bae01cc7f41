// CModeBar: the bottom bar with one button per file-type filter; the button of the active
// filter shows its pressed picture.
#pragma once

#include "browser/shell/BrowserBar.h"

#include <array>

class CHoverButton;

class CModeBar : public CBrowserBar {
  public:
    static constexpr UINT kLayoutTable = 155;
    static constexpr UINT kFirstButtonId = 1132; // 1132-1139
    static constexpr UINT kFirstCommand = 32800; // 32800-32807, filter 1-8
    static constexpr UINT kFirstBitmap = 333;    // four per button
    static constexpr int kButtonCount = 8;

    CModeBar();
    ~CModeBar() override;

    // Shows the frame's filter on its button (pressed picture as normal) and gives the one
    // shown before its own picture back.
    void UpdateModeButtons();

    int GetCurrentFilter() const { return m_current; } // 0: none shown yet
    CHoverButton* GetButton(int index) const {
        return index >= 0 && index < kButtonCount ? m_buttons[size_t(index)] : nullptr;
    }

  protected:
    BOOL CreateContents() override;
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnModeButton(UINT id);

    int m_current = 0;
    std::array<CHoverButton*, kButtonCount> m_buttons{};
    std::array<RECT, kButtonCount> m_buttonRects{};

    DECLARE_MESSAGE_MAP()
};
