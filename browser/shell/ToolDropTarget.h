// CToolDropTarget: the launch bar's drop target. Files dropped on one of its rectangles go
// to the owner as WM_PARENTNOTIFY, one message per file: code 1524 for the first
// rectangle, 1525 for any other.
#pragma once

#include "platform/ui/classlib/OleDropTarget.h"

#include <array>

class CToolDropTarget : public COleDropTarget {
  public:
    static constexpr int kMaxRects = 10;
    static constexpr UINT kFirstCode = 1524, kOtherCode = 1525;

    BOOL Register(CWnd* owner);
    // Rectangles in the owner's client coordinates; an empty one ends the list.
    void SetRect(int index, const RECT& rect);

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

  private:
    // The index of the first rectangle that holds `point`; -1 for none.
    int RectAt(CPoint point) const;

    std::array<RECT, kMaxRects> m_rects{};
    CWnd* m_owner = nullptr;
};
