// CCaptionDialogBar: the caption strip above the print preview, in the look of the main
// caption bar. Its minimise button minimises the main window and its maximise button is
// handed to the main caption bar (which keeps the normal rectangle); dragging the strip
// moves the main window. Restore and close do nothing while the preview shows.
#pragma once

#include "platform/ui/classlib/DialogBar.h"

class CCaptionBar;
class CHoverButton;
class CView;

class CCaptionDialogBar : public CDialogBar {
  public:
    static constexpr UINT kTemplateId = 3700, kBarId = 3701;
    static constexpr UINT kMinimise = 1128, kMaximise = 1129, kRestore = 1130, kClose = 1131;

    CCaptionDialogBar() = default;
    ~CCaptionDialogBar() override;

    // The strip from template 3700 above `preview`, with its four buttons.
    BOOL Create(CWnd* parent, CView* preview, UINT style = CBRS_TOP, UINT id = kBarId);
    // The main caption bar that maximise goes to; none: the strip maximises nothing.
    void SetCaptionBar(CCaptionBar* bar) { m_pCaptionBar = bar; }

    CHoverButton* GetButton(int i) const { return i >= 0 && i < 4 ? m_buttons[i] : nullptr; }
    CRect ButtonArea() const;
    BOOL IsDragging() const { return m_pressX != -1; }

  protected:
    CWnd* MainWindow() const;
    BOOL MainIsMaximised() const;
    void LayOutButtons();

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void OnMinimise();
    void OnMaximise();
    void OnNothing();
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_pressX = -1;
    int m_pressY = -1;
    CHoverButton* m_buttons[4] = {};
    int m_created = 0;
    CView* m_pPreview = nullptr;
    CCaptionBar* m_pCaptionBar = nullptr;
    CPoint m_grabOffset;
};
