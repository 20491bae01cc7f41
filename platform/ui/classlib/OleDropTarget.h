// The target side of drags: registered on a window, it is asked for the effect as a drag
// enters, moves over and leaves the window, and takes the drop. Points are in the window's
// client coordinates. Without overrides it hands everything to the window when that is a
// view (CView's OnDragEnter and the rest), else refuses.
#pragma once

#include "platform/ui/classlib/CmdTarget.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/system/DragDrop.h"
#include "platform/ui/system/Rect.h"

class CWnd;

class COleDropTarget : public CCmdTarget {
  public:
    COleDropTarget();
    ~COleDropTarget() override; // revokes
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // FALSE when the window has a target already or is none.
    BOOL Register(CWnd* wnd);
    void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    // Takes the drop itself when it returns anything but (DROPEFFECT)-1; otherwise OnDrop
    // is called with the effect of a last OnDragOver. The default returns -1.
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);

    HWND m_hWnd = nullptr;

  private:
    class Adapter;
    friend class Adapter;
    std::unique_ptr<Adapter> adapter_;
    COleDataObject data_; // the drag's data between enter and leave or drop
};
