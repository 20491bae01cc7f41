// CDesignButton: a part of the skinned controls (a scroll-bar arrow or thumb): a bitmap
// button whose four pictures come from a given module and that shows its focused picture
// while the pointer is over it, found by polling every 100 ms.
#pragma once

#include "platform/ui/classlib/BitmapButton.h"

class CDesignButton : public CBitmapButton {
  public:
    static constexpr UINT_PTR kHoverTimer = 100;
    static constexpr UINT kHoverPeriodMs = 100;

    // The pictures in the order normal, pressed, hover, disabled; see CBitmapButton.
    BOOL LoadBitmaps(HINSTANCE module, const UINT ids[4]);

    int m_hoverTimer = 0;

  protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    // Starts the poll (highlighting the button) unless it runs.
    void TrackHover();

    DECLARE_MESSAGE_MAP()
};
