// CCaptionDrag: moving a main window by dragging its caption bar, as both programs' caption
// bars do. The press keeps the cursor's offset in the window, takes the capture and keeps
// the cursor inside the work area; each move places the window; the release, or losing the
// capture, ends the drag and frees the cursor.
#pragma once

#include "platform/ui/classlib/Wnd.h"

class CCaptionDrag {
  public:
    // `bar` takes the capture; `window` is the window that moves.
    void Begin(CWnd& bar, CWnd* window, const RECT& workArea);
    void Move(CWnd* window) const;
    // The button went up: the capture goes back too.
    void End();
    // The capture went elsewhere.
    void Lost();
    bool IsActive() const { return m_active; }

  private:
    bool m_active = false;
    POINT m_offset{0, 0};
};
