// CDesignListBox: the list that the skinned drop-down box rolls down, white on dark grey.
// The pointer moving over it selects; the release chooses (message 1727 to the box); a
// press outside it closes it.
#pragma once

#include "platform/ui/classlib/ListBox.h"

class CDesignComboBox;

class CDesignListBox : public CListBox {
  public:
    static constexpr UINT_PTR kRollTimer = 1;
    static constexpr UINT kRollPeriodMs = 20;
    static constexpr int kRollStep = 10;
    static constexpr COLORREF kTextColor = 0xFFFFFF;
    static constexpr COLORREF kBackColor = 0x474747;

    ~CDesignListBox() override;

    // Drops the list down with its top at (x, y) on the screen: it grows downwards from
    // there, 10 rows every 20 ms, then takes the pointer.
    void ShowDropDown(CDesignComboBox* box, int x, int y);
    bool IsRolling() const { return m_rolling; }
    int HotIndex() const { return m_hot; }

    CDesignComboBox* m_box = nullptr;

  protected:
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnReflectedColor(WPARAM dc, LPARAM);
    void Close();
    HWND Popup() const { return ::GetParent(m_hWnd); }

    COLORREF m_textColor = kTextColor;
    COLORREF m_backColor = kBackColor;
    HBRUSH m_backBrush = nullptr;
    int16_t m_hot = -1;
    POINT m_final{};
    int m_offset = 0;
    bool m_rolling = false;

    DECLARE_MESSAGE_MAP()
};
