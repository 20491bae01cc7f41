// CTreeCtrl: the class-library wrapper of the tree view class.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/classlib/Edit.h"
#include "platform/ui/controls/ImageList.h"
#include "platform/ui/classlib/Wnd.h"

#include <string>

class CTreeCtrl : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        InitCommonControls();
        return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
    }
    HTREEITEM InsertItem(const TVINSERTSTRUCT* is) {
        return reinterpret_cast<HTREEITEM>(
            uintptr_t(SendMessage(TVM_INSERTITEM, 0, LPARAM(reinterpret_cast<uintptr_t>(is)))));
    }
    HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                         UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
        TVINSERTSTRUCT is;
        is.hParent = parent;
        is.hInsertAfter = after;
        is.item.mask = mask;
        is.item.pszText = const_cast<char*>(text);
        is.item.iImage = image;
        is.item.iSelectedImage = selectedImage;
        is.item.state = state;
        is.item.stateMask = stateMask;
        is.item.lParam = lParam;
        return InsertItem(&is);
    }
    HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
        return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
    }
    HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST) {
        return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0,
                          parent, after);
    }
    BOOL DeleteItem(HTREEITEM item) {
        return BOOL(SendMessage(TVM_DELETEITEM, 0, LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) {
        return BOOL(SendMessage(TVM_EXPAND, code, LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(
            uintptr_t(SendMessage(TVM_GETNEXTITEM, code, LPARAM(reinterpret_cast<uintptr_t>(item)))));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    BOOL Select(HTREEITEM item, UINT code) {
        return BOOL(SendMessage(TVM_SELECTITEM, code, LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    BOOL GetItem(TVITEM* item) const {
        return BOOL(SendMessage(TVM_GETITEM, 0, LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL SetItem(TVITEM* item) {
        return BOOL(SendMessage(TVM_SETITEM, 0, LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    std::string GetItemText(HTREEITEM item) const {
        char buf[1024] = {};
        TVITEM it;
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = item;
        it.pszText = buf;
        it.cchTextMax = int(sizeof(buf));
        return GetItem(&it) ? std::string(buf) : std::string();
    }
    BOOL SetItemText(HTREEITEM item, const char* text) {
        TVITEM it;
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = item;
        it.pszText = const_cast<char*>(text);
        return SetItem(&it);
    }
    DWORD_PTR GetItemData(HTREEITEM item) const {
        TVITEM it;
        it.mask = TVIF_PARAM | TVIF_HANDLE;
        it.hItem = item;
        return GetItem(&it) ? DWORD_PTR(it.lParam) : 0;
    }
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data) {
        TVITEM it;
        it.mask = TVIF_PARAM | TVIF_HANDLE;
        it.hItem = item;
        it.lParam = LPARAM(data);
        return SetItem(&it);
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const {
        TVITEM it;
        it.mask = TVIF_STATE | TVIF_HANDLE;
        it.hItem = item;
        it.stateMask = mask;
        return GetItem(&it) ? (it.state & mask) : 0;
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask) {
        TVITEM it;
        it.mask = TVIF_STATE | TVIF_HANDLE;
        it.hItem = item;
        it.state = state;
        it.stateMask = mask;
        return SetItem(&it);
    }
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage) {
        TVITEM it;
        it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
        it.hItem = item;
        it.iImage = image;
        it.iSelectedImage = selectedImage;
        return SetItem(&it);
    }
    BOOL ItemHasChildren(HTREEITEM item) const {
        TVITEM it;
        it.mask = TVIF_CHILDREN | TVIF_HANDLE;
        it.hItem = item;
        return GetItem(&it) && it.cChildren != 0;
    }
    UINT GetCount() const { return UINT(SendMessage(TVM_GETCOUNT)); }
    UINT GetVisibleCount() const { return UINT(SendMessage(TVM_GETVISIBLECOUNT)); }
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const {
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return BOOL(
            SendMessage(TVM_GETITEMRECT, WPARAM(textOnly), LPARAM(reinterpret_cast<uintptr_t>(rect))));
    }
    HTREEITEM HitTest(POINT p, UINT* flags = nullptr) const {
        TVHITTESTINFO hit;
        hit.pt = p;
        HTREEITEM h = reinterpret_cast<HTREEITEM>(
            uintptr_t(SendMessage(TVM_HITTEST, 0, LPARAM(reinterpret_cast<uintptr_t>(&hit)))));
        if (flags)
            *flags = hit.flags;
        return h;
    }
    HIMAGELIST SetImageList(CImageList* list, int which) {
        return reinterpret_cast<HIMAGELIST>(
            uintptr_t(SendMessage(TVM_SETIMAGELIST, WPARAM(which),
                                  LPARAM(reinterpret_cast<uintptr_t>(list ? list->m_hImageList : nullptr)))));
    }
    BOOL EnsureVisible(HTREEITEM item) {
        return BOOL(SendMessage(TVM_ENSUREVISIBLE, 0, LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL SortChildren(HTREEITEM item) {
        return BOOL(SendMessage(TVM_SORTCHILDREN, 0, LPARAM(reinterpret_cast<uintptr_t>(item))));
    }
    BOOL SortChildrenCB(TVSORTCB* sort) {
        return BOOL(SendMessage(TVM_SORTCHILDRENCB, 0, LPARAM(reinterpret_cast<uintptr_t>(sort))));
    }
    HWND EditLabel(HTREEITEM item) {
        return HandleFromValue(
            uintptr_t(SendMessage(TVM_EDITLABEL, 0, LPARAM(reinterpret_cast<uintptr_t>(item)))));
    }
    HWND GetEditControl() const { return HandleFromValue(uintptr_t(SendMessage(TVM_GETEDITCONTROL))); }
    BOOL EndEditLabelNow(BOOL cancel) { return BOOL(SendMessage(TVM_ENDEDITLABELNOW, WPARAM(cancel))); }
    UINT GetIndent() const { return UINT(SendMessage(TVM_GETINDENT)); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
};
