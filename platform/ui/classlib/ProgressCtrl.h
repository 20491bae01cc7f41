// CProgressCtrl: the class-library wrapper of the standard control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CProgressCtrl : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(PROGRESS_CLASS, text, style, rect, parent, id);
    }
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) {
        SendMessage(PBM_SETRANGE32, WPARAM(intptr_t(lower)), LPARAM(upper));
    }
    void GetRange(int& lower, int& upper) const {
        PBRANGE r;
        SendMessage(PBM_GETRANGE, 0, LPARAM(reinterpret_cast<uintptr_t>(&r)));
        lower = r.iLow;
        upper = r.iHigh;
    }
    int SetPos(int pos) { return int(SendMessage(PBM_SETPOS, WPARAM(intptr_t(pos)))); }
    int GetPos() const { return int(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) { return int(SendMessage(PBM_DELTAPOS, WPARAM(intptr_t(delta)))); }
    int SetStep(int step) { return int(SendMessage(PBM_SETSTEP, WPARAM(intptr_t(step)))); }
    int StepIt() { return int(SendMessage(PBM_STEPIT)); }
};
