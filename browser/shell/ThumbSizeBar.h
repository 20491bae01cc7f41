// CThumbSizeBar: the top-row bar with the three display-type buttons and the drop-down
// box of the five thumbnail sizes.
#pragma once

#include "browser/shell/BrowserBar.h"

#include <array>

class CDesignComboBox;
class CHoverButton;

class CThumbSizeBar : public CBrowserBar {
  public:
    static constexpr UINT kLayoutTable = 158;
    static constexpr UINT kSizeBoxId = 1145;                                    // also the hidden button's id
    static constexpr UINT kFirstTypeButtonId = 1146, kFirstTypeCommand = 32788; // display types 1-3
    static constexpr UINT kFirstSizeCommand = 32791;                            // sizes 1-5
    static constexpr int kSizeBoxListHeight = 195;
    static constexpr UINT kReturnFocus = WM_USER + 0x136; // posted to itself after a choice
    static constexpr const char* kSizeNames[5] = {"128×128", "96×96", "64×64", "48×48", "32×32"};

    CThumbSizeBar();
    ~CThumbSizeBar() override;

    // Shows the frame's thumbnail size in the box without telling anyone.
    void SyncSizeCombo();

    CDesignComboBox* GetSizeBox() const { return m_sizeBox; }
    CHoverButton* GetButton(int index) const {
        return index >= 0 && index < 4 ? m_buttons[size_t(index)] : nullptr;
    }

  protected:
    BOOL CreateContents() override;
    void OnPaint();
    void OnTypeButton(UINT id);
    void OnSizeChosen();
    LRESULT OnReturnFocus(WPARAM, LPARAM);

    CDesignComboBox* m_sizeBox = nullptr;
    std::array<CHoverButton*, 4> m_buttons{};
    std::array<RECT, 4> m_buttonRects{};

    DECLARE_MESSAGE_MAP()
};
