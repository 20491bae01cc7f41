// What the owner-drawn list needs from the thumbnail view that holds it: the view takes
// the list's mouse input (selection, drag and drop and the commands are the view's), knows
// the sort key the header compares with, runs the search dialogs and keeps the main
// frame's status texts current after each paint.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/ui/system/Rect.h"

class IListControlSite {
  public:
    virtual ~IListControlSite() = default;

    // WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP and
    // WM_MOUSEMOVE of the list, in the list's client coordinates.
    virtual void OnListMouse(UINT message, UINT flags, CPoint point) {}
    // A wheel turn over the list; the view scrolls the list one row per message.
    virtual void OnListMouseWheel(UINT flags, short delta, CPoint point) {}
    // The sort key the view sorted by last (0 name, 1 extension, 2 size, 3 date).
    virtual int GetListSortKey() { return 0; }
    // Runs the date (kind 0) or name (kind 1) search dialog on the list's store; TRUE when
    // it was closed with OK and the records it found are marked.
    virtual BOOL RunListSearch(int kind) { return FALSE; }
    // After every paint of the list.
    virtual void OnListPainted() {}
};
