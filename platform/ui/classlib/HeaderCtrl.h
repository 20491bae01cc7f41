// CHeaderCtrl: the class-library wrapper of the header control class.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Wnd.h"

class CHeaderCtrl : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_HEADER, nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return int(SendMessage(HDM_GETITEMCOUNT)); }
    int InsertItem(int pos, HDITEM* item) {
        return int(
            SendMessage(HDM_INSERTITEM, WPARAM(intptr_t(pos)), LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL DeleteItem(int pos) { return BOOL(SendMessage(HDM_DELETEITEM, WPARAM(intptr_t(pos)))); }
    BOOL GetItem(int pos, HDITEM* item) const {
        return BOOL(
            SendMessage(HDM_GETITEM, WPARAM(intptr_t(pos)), LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL SetItem(int pos, HDITEM* item) {
        return BOOL(
            SendMessage(HDM_SETITEM, WPARAM(intptr_t(pos)), LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL GetItemRect(int pos, RECT* rect) const {
        return BOOL(
            SendMessage(HDM_GETITEMRECT, WPARAM(intptr_t(pos)), LPARAM(reinterpret_cast<uintptr_t>(rect))));
    }
    BOOL Layout(HDLAYOUT* layout) {
        return BOOL(SendMessage(HDM_LAYOUT, 0, LPARAM(reinterpret_cast<uintptr_t>(layout))));
    }
    int HitTest(HDHITTESTINFO* info) {
        return int(SendMessage(HDM_HITTEST, 0, LPARAM(reinterpret_cast<uintptr_t>(info))));
    }
};
