// CListCtrl: the class-library wrapper of the list-view control. The lists of this system
// derive from it and draw and scroll their items themselves; each call here is the message
// the control answers.
#pragma once

#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/controls/Controls.h"

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL SetItemCount(int count) { return BOOL(SendMessage(LVM_SETITEMCOUNT, WPARAM(intptr_t(count)))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
    COLORREF GetBkColor() const { return COLORREF(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF colour) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(colour))); }
    UINT GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
    UINT GetItemState(int item, UINT mask) const {
        return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(intptr_t(item)), LPARAM(mask)));
    }
    BOOL SetItemState(int item, UINT state, UINT mask) {
        LVITEM it;
        it.mask = LVIF_STATE;
        it.state = state;
        it.stateMask = mask;
        return BOOL(
            SendMessage(LVM_SETITEMSTATE, WPARAM(intptr_t(item)), LPARAM(reinterpret_cast<uintptr_t>(&it))));
    }
    int GetNextItem(int start, int flags) const {
        return int(SendMessage(LVM_GETNEXTITEM, WPARAM(intptr_t(start)), MAKELPARAM(flags, 0)));
    }
    BOOL RedrawItems(int first, int last) {
        return BOOL(SendMessage(LVM_REDRAWITEMS, WPARAM(intptr_t(first)), LPARAM(last)));
    }
    DWORD GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    DWORD SetExtendedStyle(DWORD style) {
        return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style)));
    }
    // The header child of the list, when it has one.
    CWnd* GetHeaderCtrl() const { return FromHandle(HandleFromValue(uintptr_t(SendMessage(LVM_GETHEADER)))); }
};
