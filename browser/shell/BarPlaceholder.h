// CBarPlaceholder: a control bar of a fixed size with nothing on it, standing where a bar
// of the main frame goes until that bar has a class of its own.
#pragma once

#include "platform/ui/classlib/ControlBar.h"

class CBarPlaceholder : public CControlBar {
  public:
    // `width` and `height` are the bar's size when docked; a width of 0 stretches it
    // along its side (a height of 0 for bars docked on the left or right).
    CBarPlaceholder(int width, int height) : m_width(width), m_height(height) {}

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

  protected:
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);

    int m_width;
    int m_height;

    DECLARE_MESSAGE_MAP()
};
