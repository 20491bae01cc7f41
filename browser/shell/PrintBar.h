// CPrintBar: the small bar of the main window with three buttons: file properties, print
// the selected pictures and print the index sheet. The buttons only send their commands to
// the main window, which routes them.
#pragma once

#include "platform/ui/classlib/ControlBar.h"

class CHoverButton;

class CPrintBar : public CControlBar {
  public:
    static constexpr UINT kBarId = 134;
    static constexpr UINT kProperties = 1140, kPrint = 1141, kPrintIndex = 1142;
    // The commands the buttons send.
    static constexpr UINT kPropertiesCommand = 32776, kPrintCommand = 57607, kPrintIndexCommand = 32777;

    CPrintBar() = default;
    ~CPrintBar() override;

    // The bar's window (arrow cursor, white background) with the window bits of `style`
    // plus WS_CLIPSIBLINGS | WS_CLIPCHILDREN, a tool tip control and the three buttons.
    // FALSE when the window cannot be made.
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id = kBarId);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    CHoverButton* GetButton(int i) const { return i >= 0 && i < 3 ? m_buttons[i] : nullptr; }
    HWND GetToolTip() const { return m_toolTip; }
    BOOL IsCreated() const { return m_created != 0; }

  protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    HWND m_toolTip = nullptr;
    int m_created = 0;
    int m_width = 127;
    int m_height = 40;
    CHoverButton* m_buttons[3] = {};
};
