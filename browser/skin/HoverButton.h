// CHoverButton: the bitmap push button of every bar. Its focused bitmap is the hover
// picture: while the pointer is over the button it sends itself WM_SETFOCUS (which only
// changes the drawn focus look, never the keyboard focus) and WM_KILLFOCUS when the
// pointer leaves, found by polling the pointer every 100 ms.
#pragma once

#include "platform/ui/classlib/BitmapButton.h"

class CHoverButton : public CBitmapButton {
  public:
    static constexpr UINT_PTR kHoverTimer = 100;
    static constexpr UINT kHoverPeriodMs = 100;

    // The button's four pictures from the picture module (PictureModule.h); see
    // CBitmapButton::LoadBitmaps. 1 only when every requested picture was loaded.
    BOOL LoadBitmaps(UINT normal, UINT pressed, UINT focused, UINT disabled);
    // Replaces the normal picture and repaints at once; 0 when it cannot be loaded.
    BOOL ReplaceBitmap(UINT id);

    // The slide-show program's buttons notice the pointer entering only through
    // WM_SETCURSOR; their mouse moves handle leaving alone.
    void SetEnterOnMouseMove(bool enter) { m_enterOnMouseMove = enter; }

    int m_hoverTimer = 0;

  protected:
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    // Starts the poll when it does not run; true when it was started now.
    bool StartHoverTimer();
    void EndHover();

    bool m_enterOnMouseMove = true;

    DECLARE_MESSAGE_MAP()
};
