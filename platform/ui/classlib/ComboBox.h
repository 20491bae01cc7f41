// CComboBox: the class-library wrapper of the standard control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CComboBox : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_COMBOBOX, text, style, rect, parent, id);
    }
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(intptr_t(index)))); }
    int AddString(const char* text) {
        return int(SendMessage(CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int InsertString(int index, const char* text) {
        return int(
            SendMessage(CB_INSERTSTRING, WPARAM(intptr_t(index)), LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    std::string GetLBText(int index) const {
        int len = int(SendMessage(CB_GETLBTEXTLEN, WPARAM(intptr_t(index))));
        if (len < 0)
            return {};
        std::string s(size_t(len) + 1, '\0');
        SendMessage(CB_GETLBTEXT, WPARAM(intptr_t(index)), LPARAM(reinterpret_cast<uintptr_t>(s.data())));
        s.resize(size_t(len));
        return s;
    }
    int GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(intptr_t(index)))); }
    DWORD_PTR GetItemData(int index) const {
        return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(intptr_t(index))));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return int(SendMessage(CB_SETITEMDATA, WPARAM(intptr_t(index)), LPARAM(data)));
    }
    int FindString(int startAfter, const char* text) const {
        return int(SendMessage(CB_FINDSTRING, WPARAM(intptr_t(startAfter)),
                               LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int FindStringExact(int startAfter, const char* text) const {
        return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(intptr_t(startAfter)),
                               LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int SelectString(int startAfter, const char* text) {
        return int(SendMessage(CB_SELECTSTRING, WPARAM(intptr_t(startAfter)),
                               LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
    BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
};
