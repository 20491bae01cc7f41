// The source side of a drag: when it starts, and what it answers while it runs.
#pragma once

#include "platform/ui/classlib/CmdTarget.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/system/DragDrop.h"
#include "platform/ui/system/Rect.h"

class CWnd;

using SCODE = HRESULT;

class COleDropSource : public CCmdTarget {
  public:
    COleDropSource() = default;
    // Cancels on Escape or when the other button goes down; drops when the button that
    // began the drag is released.
    virtual SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    // DRAGDROP_S_USEDEFAULTCURSORS.
    virtual SCODE GiveFeedback(DROPEFFECT effect);
    // Waits with the pointer held by `wnd` until it leaves the start rectangle (the drag
    // begins: TRUE) or the button goes up, another button goes down, Escape is pressed or
    // another window takes the pointer (FALSE, the button's message is taken). The queue
    // keeps running meanwhile.
    virtual BOOL OnBeginDrag(CWnd* wnd);

    RECT m_rectStartDrag{}; // screen coordinates
    BOOL m_bDragStarted = FALSE;
    DWORD m_dwButtonCancel = 0;
    DWORD m_dwButtonDrop = 0;
};
