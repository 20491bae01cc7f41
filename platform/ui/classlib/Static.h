// CStatic: the class-library wrapper of the standard control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CStatic : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_STATIC, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
    }
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(
            uintptr_t(SendMessage(STM_SETICON, WPARAM(reinterpret_cast<uintptr_t>(icon)))));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(uintptr_t(SendMessage(STM_GETICON))); }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            uintptr_t(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, LPARAM(reinterpret_cast<uintptr_t>(bitmap)))));
    }
    HBITMAP GetBitmap() const {
        return reinterpret_cast<HBITMAP>(uintptr_t(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)));
    }
};
