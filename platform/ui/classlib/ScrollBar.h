// CScrollBar: the class-library wrapper of the standard control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CScrollBar : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_SCROLLBAR, text, style, rect, parent, id);
    }
    int GetScrollPos() const { return int(SendMessage(SBM_GETPOS)); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) {
        return int(SendMessage(SBM_SETPOS, WPARAM(intptr_t(pos)), LPARAM(redraw)));
    }
    void GetScrollRange(int* minPos, int* maxPos) const {
        SendMessage(SBM_GETRANGE, WPARAM(reinterpret_cast<uintptr_t>(minPos)),
                    LPARAM(reinterpret_cast<uintptr_t>(maxPos)));
    }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) {
        SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(intptr_t(minPos)), LPARAM(maxPos));
    }
    BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE) {
        SendMessage(SBM_SETSCROLLINFO, WPARAM(redraw), LPARAM(reinterpret_cast<uintptr_t>(info)));
        return TRUE;
    }
    BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) const {
        info->fMask = mask;
        return BOOL(SendMessage(SBM_GETSCROLLINFO, 0, LPARAM(reinterpret_cast<uintptr_t>(info))));
    }
};
