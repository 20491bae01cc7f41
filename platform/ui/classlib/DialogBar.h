// CDialogBar: a control bar laid out by a dialog template of the bundle. Its controls'
// commands and notifications go on to the frame that owns the bar.
#pragma once

#include "platform/ui/classlib/ControlBar.h"
#include "platform/ui/classlib/Dialog.h"

class CDialogBar : public CControlBar {
  public:
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    BOOL Create(CWnd* parent, const DialogTemplate* dialogTemplate, UINT style, UINT id);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Each control with an id asks `target` for its state (enabled, checked, its text); a
    // button whose command nobody handles is greyed when `disableIfNoHandler` says so.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  protected:
    SIZE m_sizeDefault{};
};
