// CSlideCaptionBar: the slide-show program's drawn caption: the title picture with the
// window's text on it, minimise and close buttons, and moving the main window by dragging
// the title.
#pragma once

#include "browser/shell/CaptionDrag.h"
#include "platform/ui/classlib/ControlBar.h"

class CHoverButton;

class CSlideCaptionBar : public CControlBar {
  public:
    static constexpr UINT kBarId = 1000;
    static constexpr UINT kMinimise = 1007, kClose = 1008;

    CSlideCaptionBar() = default;
    ~CSlideCaptionBar() override;

    // The bar's window (no class style, arrow cursor, a light cyan background) with the
    // window bits of `style` plus WS_CLIPSIBLINGS | WS_CLIPCHILDREN, and its two buttons.
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id = kBarId);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize GetBarSize() const;

    BOOL IsDragging() const { return m_drag.IsActive(); }
    CHoverButton* GetButton(int i) const { return i >= 0 && i < 2 ? m_buttons[i] : nullptr; }
    // Where a press starts a drag: layout record 0 placed at the bar's right edge.
    CRect DragArea() const;

  protected:
    CWnd* MainWindow() const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    DECLARE_MESSAGE_MAP()

    int m_width = 397;
    int m_height = 29;
    CCaptionDrag m_drag;
    CHoverButton* m_buttons[2] = {};
};
