// CButton: the class-library wrapper of the button control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CButton : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_BUTTON, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
    }
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, WPARAM(highlight)); }
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, LPARAM(redraw)); }
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(
            uintptr_t(SendMessage(BM_SETIMAGE, IMAGE_ICON, LPARAM(reinterpret_cast<uintptr_t>(icon)))));
    }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            uintptr_t(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, LPARAM(reinterpret_cast<uintptr_t>(bitmap)))));
    }
};
