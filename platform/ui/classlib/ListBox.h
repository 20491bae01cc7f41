// CListBox: the class-library wrapper of the standard control class; each call is the message
// the control answers.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CListBox : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
    }
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_LISTBOX, text, style, rect, parent, id);
    }
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(intptr_t(index)))); }
    int GetSel(int index) const { return int(SendMessage(LB_GETSEL, WPARAM(intptr_t(index)))); }
    int SetSel(int index, BOOL select = TRUE) {
        return int(SendMessage(LB_SETSEL, WPARAM(select), LPARAM(index)));
    }
    int GetSelCount() const { return int(SendMessage(LB_GETSELCOUNT)); }
    int GetSelItems(int max, int* out) const {
        return int(SendMessage(LB_GETSELITEMS, WPARAM(max), LPARAM(reinterpret_cast<uintptr_t>(out))));
    }
    int AddString(const char* text) {
        return int(SendMessage(LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int InsertString(int index, const char* text) {
        return int(
            SendMessage(LB_INSERTSTRING, WPARAM(intptr_t(index)), LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int DeleteString(UINT index) { return int(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    std::string GetText(int index) const {
        int len = int(SendMessage(LB_GETTEXTLEN, WPARAM(intptr_t(index))));
        if (len < 0)
            return {};
        std::string s(size_t(len) + 1, '\0');
        SendMessage(LB_GETTEXT, WPARAM(intptr_t(index)), LPARAM(reinterpret_cast<uintptr_t>(s.data())));
        s.resize(size_t(len));
        return s;
    }
    int GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(intptr_t(index)))); }
    DWORD_PTR GetItemData(int index) const {
        return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(intptr_t(index))));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return int(SendMessage(LB_SETITEMDATA, WPARAM(intptr_t(index)), LPARAM(data)));
    }
    int GetItemHeight(int index = 0) const {
        return int(SendMessage(LB_GETITEMHEIGHT, WPARAM(intptr_t(index))));
    }
    int SetItemHeight(int index, UINT height) {
        return int(SendMessage(LB_SETITEMHEIGHT, WPARAM(intptr_t(index)), MAKELPARAM(height, 0)));
    }
    int GetItemRect(int index, RECT* rect) const {
        return int(
            SendMessage(LB_GETITEMRECT, WPARAM(intptr_t(index)), LPARAM(reinterpret_cast<uintptr_t>(rect))));
    }
    int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(intptr_t(index)))); }
    int GetCaretIndex() const { return int(SendMessage(LB_GETCARETINDEX)); }
    int SetCaretIndex(int index) { return int(SendMessage(LB_SETCARETINDEX, WPARAM(intptr_t(index)))); }
    int FindString(int startAfter, const char* text) const {
        return int(SendMessage(LB_FINDSTRING, WPARAM(intptr_t(startAfter)),
                               LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int FindStringExact(int startAfter, const char* text) const {
        return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(intptr_t(startAfter)),
                               LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    int SelectString(int startAfter, const char* text) {
        return int(SendMessage(LB_SELECTSTRING, WPARAM(intptr_t(startAfter)),
                               LPARAM(reinterpret_cast<uintptr_t>(text))));
    }
    // The item under a client point; `outside` is set when the point is beyond the items.
    UINT ItemFromPoint(POINT p, BOOL& outside) const {
        LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
        outside = HIWORD(r) != 0;
        return LOWORD(r);
    }
};
