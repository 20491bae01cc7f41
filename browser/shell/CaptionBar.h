// CCaptionBar: the browser's drawn caption, a control bar docked at the top of the main
// window. It draws the title pictures, carries minimise, maximise, restore and close
// buttons, moves the main window while it is dragged, and maximises by making the main
// window cover the work area (keeping the normal rectangle to go back to).
#pragma once

#include "browser/shell/CaptionDrag.h"
#include "platform/ui/classlib/ControlBar.h"

class CHoverButton;

class CCaptionBar : public CControlBar {
  public:
    static constexpr UINT kBarId = 132;
    static constexpr UINT kMinimise = 1128, kMaximise = 1129, kRestore = 1130, kClose = 1131;

    CCaptionBar() = default;
    ~CCaptionBar() override;

    // The bar's window (CS_DBLCLKS, arrow cursor, white background) with the window bits of
    // `style` plus WS_CLIPSIBLINGS | WS_CLIPCHILDREN and the four buttons (restore hidden).
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id = kBarId);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // Keeps the main window's rectangle (unless it is maximised already) and moves the
    // window onto the work area; the restore button takes the maximise button's place.
    void Maximise();
    // Moves the main window back to the kept rectangle and clears both flags.
    void Restore();
    // The main window is being minimised through its system menu.
    void OnParentSysCommand();
    // The rectangle Restore goes back to (the frame hands over the saved one at start-up).
    void SetNormalRect(const RECT& rect) { m_saved = rect; }
    CRect GetNormalRect() const { return m_saved; }
    // The client size of the bar's dock side: the frame's client width by that side's rows.
    CSize GetDockSize() const;
    // The size of the bar's window while it is visible, else 0 x 0.
    CSize GetBarSize() const;

    BOOL IsMaximised() const { return m_maximised != 0; }
    BOOL IsMinimised() const { return m_minimised != 0; }
    BOOL IsDragging() const { return m_drag.IsActive(); }
    CHoverButton* GetButton(int i) const { return i >= 0 && i < 4 ? m_buttons[i] : nullptr; }
    // The button area in client coordinates: the width of layout record 1 at the right edge.
    CRect ButtonArea() const;

  protected:
    CWnd* MainWindow() const;
    void SaveWindowRect();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_maximised = 0;
    int m_minimised = 0;
    int m_width = 780;
    int m_height = 32;
    CCaptionDrag m_drag;
    CRect m_saved;
    CHoverButton* m_buttons[4] = {};
    int m_created = 0;
    // The main window's origin relative to the cursor at the press.
};
