// CSpinButtonCtrl: the class-library wrapper of the standard control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CSpinButtonCtrl : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(UPDOWN_CLASS, text, style, rect, parent, id);
    }
    void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void SetRange32(int lower, int upper) {
        SendMessage(UDM_SETRANGE32, WPARAM(intptr_t(lower)), LPARAM(upper));
    }
    void GetRange32(int& lower, int& upper) const {
        SendMessage(UDM_GETRANGE32, WPARAM(reinterpret_cast<uintptr_t>(&lower)),
                    LPARAM(reinterpret_cast<uintptr_t>(&upper)));
    }
    int SetPos(int pos) { return int(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0))); }
    int GetPos() const { return int(short(LOWORD(SendMessage(UDM_GETPOS)))); }
    int SetPos32(int pos) { return int(SendMessage(UDM_SETPOS32, 0, LPARAM(pos))); }
    int GetPos32() const { return int(SendMessage(UDM_GETPOS32)); }
    CWnd* SetBuddy(CWnd* buddy) {
        return CWnd::FromHandle(HandleFromValue(
            uintptr_t(SendMessage(UDM_SETBUDDY, WPARAM(HandleValue(buddy ? buddy->m_hWnd : nullptr))))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(HandleFromValue(uintptr_t(SendMessage(UDM_GETBUDDY)))); }
};
