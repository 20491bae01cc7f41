// CDesignThumb: the thumb of the skinned scroll bar. A press captures the pointer; moves
// with the button held report the drag to the bar (message 1725) while the pointer stays
// within 50 pixels of the thumb, and the release ends it (message 1726).
#pragma once

#include "browser/skin/DesignButton.h"

class CDesignScrollBar;

class CDesignThumb : public CDesignButton {
  public:
    static constexpr int kDragSlack = 50;

    CDesignScrollBar* m_bar = nullptr;
    CPoint m_press;
    // The slide-show program's thumb highlights while the pointer is over it.
    bool m_hoverHighlight = false;

  protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
