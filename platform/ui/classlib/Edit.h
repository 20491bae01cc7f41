// CEdit: the class-library wrapper of the standard control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CEdit : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_EDIT, text, style, rect, parent, id);
    }
    void SetSel(int start, int end, BOOL noScroll = FALSE) {
        (void)noScroll;
        SendMessage(EM_SETSEL, WPARAM(intptr_t(start)), LPARAM(end));
    }
    void GetSel(int& start, int& end) const {
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, WPARAM(reinterpret_cast<uintptr_t>(&s)),
                    LPARAM(reinterpret_cast<uintptr_t>(&e)));
        start = int(s);
        end = int(e);
    }
    void ReplaceSel(const char* text, BOOL canUndo = FALSE) {
        SendMessage(EM_REPLACESEL, WPARAM(canUndo), LPARAM(reinterpret_cast<uintptr_t>(text)));
    }
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, WPARAM(chars)); }
    void SetLimitText(UINT chars) { SendMessage(EM_SETLIMITTEXT, WPARAM(chars)); }
    UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
    BOOL CanUndo() const { return BOOL(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return BOOL(SendMessage(EM_UNDO)); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};
