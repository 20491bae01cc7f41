// CStateIconButton: a hover button that paints itself from the state it was last drawn in
// and shows a 32 x 32 icon over its picture (the launch bar's program buttons).
#pragma once

#include "browser/skin/HoverButton.h"

class CStateIconButton : public CHoverButton {
  public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStatePressed = 1;  // ODS_SELECTED
    static constexpr int kStateDisabled = 4; // ODS_DISABLED
    static constexpr int kStateFocused = 16; // ODS_FOCUS

    ~CStateIconButton() override;

    // Takes the icon (the button owns it from now on; the one it replaces is released)
    // and repaints at once.
    void SetIcon(HICON icon);
    HICON GetIcon() const { return m_icon; }
    int GetDrawnState() const { return m_drawnState; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

  protected:
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void RepaintNow();

    HICON m_icon = nullptr;
    int m_drawnState = kStateNormal;

    DECLARE_MESSAGE_MAP()
};
