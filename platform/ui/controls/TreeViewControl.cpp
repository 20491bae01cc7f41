#include "platform/ui/controls/TreeViewControl.h"

// The tree view class: items with text (or text the parent supplies), images, state and
// lParam; expanding and collapsing with TVN_ITEMEXPANDING (which may refuse and which
// lets the parent add the children of an item that only says it has some), selection
// with TVN_SELCHANGING/TVN_SELCHANGED, label editing in an edit control with
// TVN_BEGINLABELEDIT/TVN_ENDLABELEDIT, hit testing, the drop highlight and sorting.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"
#include "platform/ui/controls/ImageList.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct TREEITEM__ {
    std::string text;
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    LPARAM lParam = 0;
    int children = 0; // TVIF_CHILDREN as given; I_CHILDRENCALLBACK asks the parent
    TREEITEM__* parent = nullptr;
    std::vector<TREEITEM__*> kids;
};

namespace ui {

namespace {

constexpr UINT_PTR kEditTimer = 1;
constexpr int kIndent = 19;

using Node = TREEITEM__;

class TreeViewControl;

LRESULT LabelEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class TreeViewControl : public ControlBase {
  public:
    using ControlBase::ControlBase;
    ~TreeViewControl() override { FreeAll(); }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NCCREATE:
            // Scrolled by rows without a non-client scroll bar.
            SetWindowLongPtr(hwnd_, GWL_STYLE, LONG_PTR(Style() & ~(WS_VSCROLL | WS_HSCROLL)));
            return Default(message, wParam, lParam);
        case WM_CREATE:
            itemHeight_ = std::max(18, look::LineHeight(Font()) + 4);
            return Default(message, wParam, lParam);
        case WM_DESTROY:
            EndEdit(true);
            DeleteAll();
            return Default(message, wParam, lParam);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case TVM_INSERTITEM:
            return LRESULT(
                reinterpret_cast<uintptr_t>(Insert(reinterpret_cast<const TVINSERTSTRUCT*>(lParam))));
        case TVM_DELETEITEM: {
            Node* n = Item(lParam);
            if (lParam == 0 || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT) {
                DeleteAll();
                return TRUE;
            }
            if (!n)
                return FALSE;
            Delete(n);
            return TRUE;
        }
        case TVM_GETITEM:
            return GetItem(reinterpret_cast<TVITEM*>(lParam));
        case TVM_SETITEM:
            return SetItem(reinterpret_cast<const TVITEM*>(lParam));
        case TVM_EXPAND: {
            Node* n = Item(lParam);
            return n ? Expand(n, UINT(wParam), false) : FALSE;
        }
        case TVM_GETNEXTITEM:
            return LRESULT(reinterpret_cast<uintptr_t>(Next(UINT(wParam), Item(lParam))));
        case TVM_SELECTITEM: {
            Node* n = Item(lParam);
            if (lParam && !n)
                return FALSE;
            switch (UINT(wParam)) {
            case TVGN_CARET:
                return Select(n, TVC_UNKNOWN);
            case TVGN_DROPHILITE:
                if (drop_)
                    drop_->state &= ~TVIS_DROPHILITED;
                drop_ = n;
                if (n)
                    n->state |= TVIS_DROPHILITED;
                Redraw();
                return TRUE;
            case TVGN_FIRSTVISIBLE:
                if (n) {
                    EnsureVisible(n);
                    auto rows = Rows();
                    auto it = std::find(rows.begin(), rows.end(), n);
                    top_ = int(it - rows.begin());
                    ClampTop();
                    Redraw();
                }
                return TRUE;
            default:
                return FALSE;
            }
        }
        case TVM_GETCOUNT:
            return LRESULT(live_.size());
        case TVM_GETVISIBLECOUNT:
            return VisibleRows();
        case TVM_GETINDENT:
            return indent_;
        case TVM_SETINDENT:
            indent_ = std::max(4, int(wParam));
            Redraw();
            return 0;
        case TVM_GETITEMHEIGHT:
            return itemHeight_;
        case TVM_SETITEMHEIGHT: {
            int old = itemHeight_;
            int h = int(int32_t(wParam));
            itemHeight_ = h > 0 ? h : std::max(18, look::LineHeight(Font()) + 4);
            Redraw();
            return old;
        }
        case TVM_SETIMAGELIST: {
            HIMAGELIST old = images_;
            if (wParam == TVSIL_NORMAL) {
                images_ = reinterpret_cast<HIMAGELIST>(lParam);
                Redraw();
                return LRESULT(reinterpret_cast<uintptr_t>(old));
            }
            return 0;
        }
        case TVM_GETIMAGELIST:
            return wParam == TVSIL_NORMAL ? LRESULT(reinterpret_cast<uintptr_t>(images_)) : 0;
        case TVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r)
                return FALSE;
            Node* n = Item(LPARAM(reinterpret_cast<uintptr_t>(*reinterpret_cast<HTREEITEM*>(lParam))));
            int row = RowOf(n);
            if (row < 0)
                return FALSE;
            *r = wParam ? LabelRect(n, row) : RowRect(row);
            return TRUE;
        }
        case TVM_HITTEST: {
            auto* hit = reinterpret_cast<TVHITTESTINFO*>(lParam);
            if (!hit)
                return 0;
            HitTest(*hit);
            return LRESULT(reinterpret_cast<uintptr_t>(hit->hItem));
        }
        case TVM_ENSUREVISIBLE: {
            Node* n = Item(lParam);
            if (!n)
                return FALSE;
            EnsureVisible(n);
            return TRUE;
        }
        case TVM_SORTCHILDREN: {
            Node* n = lParam ? Item(lParam) : nullptr;
            if (lParam && reinterpret_cast<HTREEITEM>(lParam) != TVI_ROOT && !n)
                return FALSE;
            SortBy(n, [this](Node* a, Node* b) { return Compare(TextOf(a), TextOf(b)) < 0; });
            return TRUE;
        }
        case TVM_SORTCHILDRENCB: {
            auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
            if (!sort || !sort->lpfnCompare)
                return FALSE;
            Node* n = Item(LPARAM(reinterpret_cast<uintptr_t>(sort->hParent)));
            if (sort->hParent && sort->hParent != TVI_ROOT && !n)
                return FALSE;
            PFNTVCOMPARE cmp = sort->lpfnCompare;
            LPARAM data = sort->lParam;
            SortBy(n, [cmp, data](Node* a, Node* b) { return cmp(a->lParam, b->lParam, data) < 0; });
            return TRUE;
        }
        case TVM_EDITLABEL: {
            Node* n = Item(lParam);
            return n ? LRESULT(HandleValue(BeginEdit(n))) : 0;
        }
        case TVM_GETEDITCONTROL:
            return LRESULT(HandleValue(edit_));
        case TVM_ENDEDITLABELNOW:
            return EndEdit(wParam != 0);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            Mouse(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONUP: {
            if (!clickPending_)
                return 0;
            clickPending_ = false;
            NMHDR nm;
            if (NotifyParent(nm, NM_CLICK) || !IsWindow(hwnd_))
                return 0;
            return 0;
        }
        case WM_RBUTTONUP: {
            NMHDR nm;
            NotifyParent(nm, NM_RCLICK);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kEditTimer) {
                KillTimer(hwnd_, kEditTimer);
                if (editCandidate_ && editCandidate_ == caret_ && Alive(editCandidate_))
                    BeginEdit(editCandidate_);
                editCandidate_ = nullptr;
            }
            return 0;
        case WM_MOUSEWHEEL:
            top_ -= (GET_WHEEL_DELTA_WPARAM(wParam) / 120) * 3;
            ClampTop();
            Redraw();
            return 0;
        case WM_KEYDOWN:
            Key(int(wParam));
            return 0;
        case WM_SETFOCUS: {
            Redraw();
            NMHDR nm;
            NotifyParent(nm, NM_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            Redraw();
            NMHDR nm;
            NotifyParent(nm, NM_KILLFOCUS);
            return 0;
        }
        case WM_COMMAND:
            // The label edit losing the focus ends the edit, keeping the text.
            if (edit_ && HandleFromValue(uintptr_t(lParam)) == edit_ && HIWORD(wParam) == EN_KILLFOCUS)
                EndEdit(false);
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }

    // From the label edit's procedure.
    bool EditKey(int vk) {
        if (vk == VK_RETURN) {
            EndEdit(false);
            return true;
        }
        if (vk == VK_ESCAPE) {
            EndEdit(true);
            return true;
        }
        return false;
    }
    WNDPROC editSuper_ = nullptr;

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        HBRUSH bg = GetSysColorBrush(COLOR_WINDOW);
        FillRect(dc, &c, bg);
        auto rows = Rows();
        bool focused = Focused() || (edit_ && GetFocus() == edit_);
        int iconW = 0, iconH = 0;
        if (images_)
            ImageList_GetIconSize(images_, &iconW, &iconH);
        for (int row = top_; row < int(rows.size()); ++row) {
            RECT rr = RowRect(row);
            if (rr.top >= c.bottom)
                break;
            Node* n = rows[size_t(row)];
            int depth = Depth(n);
            int x = depth * indent_ + (RootLines() ? indent_ : 0) - (RootLines() ? 0 : 0);
            int midY = (rr.top + rr.bottom) / 2;
            if (Style() & TVS_HASLINES) {
                COLORREF line = GetSysColor(COLOR_3DSHADOW);
                int lx = x - indent_ / 2;
                if (depth > 0 || RootLines()) {
                    look::Fill(dc, RECT{lx, midY, x, midY + 1}, line);
                    bool last = IsLastSibling(n);
                    look::Fill(dc, RECT{lx, rr.top, lx + 1, last ? midY : rr.bottom}, line);
                }
                for (Node* a = n->parent; a; a = a->parent) {
                    int d = Depth(a);
                    int ax = d * indent_ + (RootLines() ? indent_ : 0) - indent_ / 2;
                    if (!IsLastSibling(a) && (d > 0 || RootLines()))
                        look::Fill(dc, RECT{ax, rr.top, ax + 1, rr.bottom}, line);
                }
            }
            if ((Style() & TVS_HASBUTTONS) && HasChildren(n) && (depth > 0 || RootLines())) {
                RECT b = ButtonRect(n, row);
                look::Fill(dc, b, GetSysColor(COLOR_WINDOW));
                look::Frame(dc, b, GetSysColor(COLOR_3DSHADOW));
                int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
                look::Fill(dc, RECT{b.left + 2, cy, b.right - 2, cy + 1}, GetSysColor(COLOR_WINDOWTEXT));
                if (!(n->state & TVIS_EXPANDED))
                    look::Fill(dc, RECT{cx, b.top + 2, cx + 1, b.bottom - 2}, GetSysColor(COLOR_WINDOWTEXT));
            }
            bool selected = (n->state & TVIS_SELECTED) != 0;
            if (images_) {
                int image = selected ? ImageOf(n, true) : ImageOf(n, false);
                UINT style = ILD_TRANSPARENT | (n->state & TVIS_OVERLAYMASK);
                if (n->state & TVIS_CUT)
                    style |= ILD_BLEND50;
                ImageList_Draw(images_, image, dc, x + 1, rr.top + (itemHeight_ - iconH) / 2, style);
            }
            RECT label = LabelRect(n, row);
            bool hilite = (n->state & TVIS_DROPHILITED) || (selected && !drop_ && focused);
            bool grey = selected && !drop_ && !focused && (Style() & TVS_SHOWSELALWAYS);
            if (hilite)
                look::Fill(dc, label, GetSysColor(COLOR_HIGHLIGHT));
            else if (grey)
                look::Fill(dc, label, GetSysColor(COLOR_BTNFACE));
            RECT t = label;
            t.left += 2;
            HFONT font = (n->state & TVIS_BOLD) ? look::UiBoldFont() : Font();
            std::string text = TextOf(n);
            look::Text(dc, text.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                       hilite ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT), font);
            if (selected && focused && !edit_)
                look::FocusRect(dc, label);
        }
    }

  private:
    bool RootLines() const { return (Style() & TVS_LINESATROOT) != 0; }
    bool Alive(Node* n) const { return n && live_.count(n); }

    Node* Item(LPARAM l) const {
        Node* n = reinterpret_cast<Node*>(l);
        return Alive(n) ? n : nullptr;
    }

    std::vector<Node*>& Siblings(Node* parent) { return parent ? parent->kids : roots_; }

    Node* Insert(const TVINSERTSTRUCT* is) {
        if (!is)
            return nullptr;
        Node* parent = nullptr;
        if (is->hParent && is->hParent != TVI_ROOT) {
            parent = Item(LPARAM(reinterpret_cast<uintptr_t>(is->hParent)));
            if (!parent)
                return nullptr;
        }
        auto node = std::make_unique<Node>();
        Node* n = node.get();
        n->parent = parent;
        const TVITEM& it = is->item;
        if (it.mask & TVIF_TEXT) {
            if (it.pszText == LPSTR_TEXTCALLBACK)
                n->textCallback = true;
            else if (it.pszText)
                n->text = it.pszText;
        }
        if (it.mask & TVIF_IMAGE)
            n->image = it.iImage;
        if (it.mask & TVIF_SELECTEDIMAGE)
            n->selectedImage = it.iSelectedImage;
        if (it.mask & TVIF_PARAM)
            n->lParam = it.lParam;
        if (it.mask & TVIF_STATE)
            n->state = (it.state & it.stateMask) & ~(TVIS_SELECTED | TVIS_DROPHILITED);
        if (it.mask & TVIF_CHILDREN)
            n->children = it.cChildren;
        else
            n->children = -2; // as many as it has
        auto& list = Siblings(parent);
        size_t at = list.size();
        if (is->hInsertAfter == TVI_FIRST) {
            at = 0;
        } else if (is->hInsertAfter == TVI_SORT) {
            at = 0;
            while (at < list.size() && Compare(TextOf(list[at]), TextOf(n)) <= 0)
                ++at;
        } else if (is->hInsertAfter && is->hInsertAfter != TVI_LAST) {
            auto pos = std::find(list.begin(), list.end(), is->hInsertAfter);
            if (pos != list.end())
                at = size_t(pos - list.begin()) + 1;
        }
        list.insert(list.begin() + long(at), n);
        live_.insert(n);
        owned_.push_back(std::move(node));
        Redraw();
        return n;
    }

    void NotifyDelete(Node* n) {
        NMTREEVIEW nm;
        nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        nm.itemOld.hItem = n;
        nm.itemOld.lParam = n->lParam;
        NotifyParent(nm.hdr, TVN_DELETEITEM);
    }

    // Removes an item and its descendants (deepest first), each reported to the parent.
    void Delete(Node* n) {
        if (edit_ && editItem_ && (editItem_ == n || IsAncestor(n, editItem_)))
            EndEdit(true);
        std::vector<Node*> kids = n->kids;
        for (Node* k : kids)
            if (Alive(k))
                Delete(k);
        if (!Alive(n))
            return;
        NotifyDelete(n);
        auto& list = Siblings(n->parent);
        list.erase(std::remove(list.begin(), list.end(), n), list.end());
        if (caret_ == n) {
            caret_ = nullptr;
        }
        if (drop_ == n)
            drop_ = nullptr;
        if (editCandidate_ == n)
            editCandidate_ = nullptr;
        if (hot_ == n)
            hot_ = nullptr;
        live_.erase(n);
        owned_.erase(
            std::remove_if(owned_.begin(), owned_.end(), [n](const auto& p) { return p.get() == n; }),
            owned_.end());
        ClampTop();
        Redraw();
    }

    void DeleteAll() {
        std::vector<Node*> roots = roots_;
        for (Node* r : roots)
            if (Alive(r))
                Delete(r);
    }

    void FreeAll() {
        roots_.clear();
        live_.clear();
        owned_.clear();
    }

    static bool IsAncestor(Node* a, Node* n) {
        for (Node* p = n ? n->parent : nullptr; p; p = p->parent)
            if (p == a)
                return true;
        return false;
    }

    // Asks the parent for what an item leaves to it (text, images, children).
    void DispInfo(Node* n, UINT mask, NMTVDISPINFO& info) {
        info.item.mask = mask;
        info.item.hItem = n;
        info.item.state = n->state;
        info.item.lParam = n->lParam;
        info.item.pszText = dispBuffer_;
        info.item.cchTextMax = int(sizeof(dispBuffer_));
        dispBuffer_[0] = 0;
        NotifyParent(info.hdr, TVN_GETDISPINFO);
    }

    std::string TextOf(Node* n) {
        if (!n->textCallback)
            return n->text;
        NMTVDISPINFO info;
        DispInfo(n, TVIF_TEXT, info);
        if (!info.item.pszText)
            return {};
        dispBuffer_[sizeof(dispBuffer_) - 1] = 0;
        return info.item.pszText;
    }

    int ImageOf(Node* n, bool selected) {
        int v = selected ? n->selectedImage : n->image;
        if (v != I_IMAGECALLBACK)
            return v;
        NMTVDISPINFO info;
        DispInfo(n, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, info);
        return selected ? info.item.iSelectedImage : info.item.iImage;
    }

    bool HasChildren(Node* n) {
        if (n->children == -2)
            return !n->kids.empty();
        if (n->children == I_CHILDRENCALLBACK) {
            NMTVDISPINFO info;
            DispInfo(n, TVIF_CHILDREN, info);
            return info.item.cChildren != 0;
        }
        return n->children != 0 || !n->kids.empty();
    }

    BOOL GetItem(TVITEM* it) {
        if (!it)
            return FALSE;
        Node* n = Item(LPARAM(reinterpret_cast<uintptr_t>(it->hItem)));
        if (!n)
            return FALSE;
        if ((it->mask & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
            std::string t = TextOf(n);
            size_t len = SnapToCharBoundary(t, std::min(t.size(), size_t(it->cchTextMax - 1)));
            std::memcpy(it->pszText, t.data(), len);
            it->pszText[len] = 0;
        }
        if (it->mask & TVIF_IMAGE)
            it->iImage = n->image;
        if (it->mask & TVIF_SELECTEDIMAGE)
            it->iSelectedImage = n->selectedImage;
        if (it->mask & TVIF_PARAM)
            it->lParam = n->lParam;
        if (it->mask & TVIF_STATE)
            it->state = n->state & (it->stateMask ? it->stateMask : 0xFFFFFFFFu);
        if (it->mask & TVIF_CHILDREN)
            it->cChildren = n->children == -2 ? (n->kids.empty() ? 0 : 1) : n->children;
        return TRUE;
    }

    BOOL SetItem(const TVITEM* it) {
        if (!it)
            return FALSE;
        Node* n = Item(LPARAM(reinterpret_cast<uintptr_t>(it->hItem)));
        if (!n)
            return FALSE;
        if (it->mask & TVIF_TEXT) {
            n->textCallback = it->pszText == LPSTR_TEXTCALLBACK;
            n->text = (!n->textCallback && it->pszText) ? it->pszText : "";
        }
        if (it->mask & TVIF_IMAGE)
            n->image = it->iImage;
        if (it->mask & TVIF_SELECTEDIMAGE)
            n->selectedImage = it->iSelectedImage;
        if (it->mask & TVIF_PARAM)
            n->lParam = it->lParam;
        if (it->mask & TVIF_STATE) {
            // Selection and the drop highlight keep their single holder.
            UINT mask = it->stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
            n->state = (n->state & ~mask) | (it->state & mask);
            if (it->stateMask & TVIS_DROPHILITED) {
                if (it->state & TVIS_DROPHILITED) {
                    if (drop_ && drop_ != n)
                        drop_->state &= ~TVIS_DROPHILITED;
                    drop_ = n;
                    n->state |= TVIS_DROPHILITED;
                } else if (drop_ == n) {
                    drop_ = nullptr;
                    n->state &= ~TVIS_DROPHILITED;
                }
            }
        }
        if (it->mask & TVIF_CHILDREN)
            n->children = it->cChildren;
        Redraw();
        return TRUE;
    }

    // Expands or collapses; `byUser` items always ask the parent, TVM_EXPAND asks only
    // until the item has been expanded once.
    BOOL Expand(Node* n, UINT code, bool byUser) {
        UINT action = code & 3;
        bool expanded = (n->state & TVIS_EXPANDED) != 0;
        if (action == TVE_TOGGLE)
            action = expanded ? TVE_COLLAPSE : TVE_EXPAND;
        if (action == TVE_EXPAND && expanded)
            return TRUE;
        if (action == TVE_COLLAPSE && !expanded && !(code & TVE_COLLAPSERESET))
            return TRUE;
        if (action != TVE_EXPAND && action != TVE_COLLAPSE)
            return FALSE;
        bool notify = byUser || !(n->state & TVIS_EXPANDEDONCE);
        if (notify) {
            NMTREEVIEW nm;
            nm.action = action;
            nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
            nm.itemNew.hItem = n;
            nm.itemNew.state = n->state;
            nm.itemNew.lParam = n->lParam;
            if (NotifyParent(nm.hdr, TVN_ITEMEXPANDING))
                return FALSE;
            if (!Alive(n))
                return FALSE;
        }
        if (action == TVE_EXPAND) {
            n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        } else {
            n->state &= ~TVIS_EXPANDED;
            if (caret_ && IsAncestor(n, caret_))
                Select(n, TVC_UNKNOWN);
            if (code & TVE_COLLAPSERESET) {
                std::vector<Node*> kids = n->kids;
                for (Node* k : kids)
                    if (Alive(k))
                        Delete(k);
                n->state &= ~TVIS_EXPANDEDONCE;
            }
        }
        ClampTop();
        Redraw();
        if (notify && Alive(n)) {
            NMTREEVIEW nm;
            nm.action = action;
            nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
            nm.itemNew.hItem = n;
            nm.itemNew.state = n->state;
            nm.itemNew.lParam = n->lParam;
            NotifyParent(nm.hdr, TVN_ITEMEXPANDED);
        }
        return TRUE;
    }

    BOOL Select(Node* n, UINT how) {
        if (n == caret_)
            return TRUE;
        NMTREEVIEW nm;
        nm.action = how;
        nm.itemOld.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        nm.itemOld.hItem = caret_;
        nm.itemOld.state = caret_ ? caret_->state : 0;
        nm.itemOld.lParam = caret_ ? caret_->lParam : 0;
        nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        nm.itemNew.hItem = n;
        nm.itemNew.state = n ? n->state : 0;
        nm.itemNew.lParam = n ? n->lParam : 0;
        if (NotifyParent(nm.hdr, TVN_SELCHANGING))
            return FALSE;
        if (n && !Alive(n))
            return FALSE;
        if (Alive(caret_))
            caret_->state &= ~TVIS_SELECTED;
        caret_ = n;
        if (n) {
            n->state |= TVIS_SELECTED;
            EnsureVisible(n);
        }
        Redraw();
        nm.itemNew.state = n ? n->state : 0;
        NotifyParent(nm.hdr, TVN_SELCHANGED);
        return TRUE;
    }

    Node* Next(UINT code, Node* n) {
        switch (code) {
        case TVGN_ROOT:
            return roots_.empty() ? nullptr : roots_.front();
        case TVGN_CARET:
            return caret_;
        case TVGN_DROPHILITE:
            return drop_;
        case TVGN_FIRSTVISIBLE: {
            auto rows = Rows();
            return top_ < int(rows.size()) ? rows[size_t(top_)] : nullptr;
        }
        default:
            break;
        }
        if (!n)
            return code == TVGN_CHILD && !roots_.empty() ? roots_.front() : nullptr;
        auto& list = Siblings(n->parent);
        auto pos = std::find(list.begin(), list.end(), n);
        switch (code) {
        case TVGN_NEXT:
            return (pos != list.end() && pos + 1 != list.end()) ? *(pos + 1) : nullptr;
        case TVGN_PREVIOUS:
            return (pos != list.end() && pos != list.begin()) ? *(pos - 1) : nullptr;
        case TVGN_PARENT:
            return n->parent;
        case TVGN_CHILD:
            return n->kids.empty() ? nullptr : n->kids.front();
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
            auto rows = Rows();
            auto it = std::find(rows.begin(), rows.end(), n);
            if (it == rows.end())
                return nullptr;
            if (code == TVGN_NEXTVISIBLE)
                return it + 1 == rows.end() ? nullptr : *(it + 1);
            return it == rows.begin() ? nullptr : *(it - 1);
        }
        default:
            return nullptr;
        }
    }

    // The items that are shown (every ancestor expanded), top to bottom.
    std::vector<Node*> Rows() const {
        std::vector<Node*> out;
        std::vector<std::pair<const std::vector<Node*>*, size_t>> stack{{&roots_, 0}};
        while (!stack.empty()) {
            auto& [list, i] = stack.back();
            if (i >= list->size()) {
                stack.pop_back();
                continue;
            }
            Node* n = (*list)[i++];
            out.push_back(n);
            if ((n->state & TVIS_EXPANDED) && !n->kids.empty())
                stack.push_back({&n->kids, 0});
        }
        return out;
    }

    int RowOf(Node* n) const {
        if (!n)
            return -1;
        auto rows = Rows();
        auto it = std::find(rows.begin(), rows.end(), n);
        return it == rows.end() ? -1 : int(it - rows.begin());
    }

    static int Depth(const Node* n) {
        int d = 0;
        for (const Node* p = n->parent; p; p = p->parent)
            ++d;
        return d;
    }

    bool IsLastSibling(Node* n) {
        auto& list = Siblings(n->parent);
        return !list.empty() && list.back() == n;
    }

    int VisibleRows() const { return std::max(1, int(Client().bottom) / std::max(1, itemHeight_)); }

    void ClampTop() {
        int maxTop = std::max(0, int(Rows().size()) - VisibleRows());
        top_ = std::clamp(top_, 0, maxTop);
    }

    void EnsureVisible(Node* n) {
        for (Node* p = n->parent; p; p = p->parent)
            if (!(p->state & TVIS_EXPANDED))
                Expand(p, TVE_EXPAND, false);
        int row = RowOf(n);
        if (row < 0)
            return;
        if (row < top_)
            top_ = row;
        else if (row >= top_ + VisibleRows())
            top_ = row - VisibleRows() + 1;
        ClampTop();
        Redraw();
    }

    RECT RowRect(int row) const {
        int y = (row - top_) * itemHeight_;
        return RECT{0, y, Client().right, y + itemHeight_};
    }

    int ContentX(Node* n) const { return Depth(n) * indent_ + (RootLines() ? indent_ : 0); }

    RECT ButtonRect(Node* n, int row) const {
        RECT rr = RowRect(row);
        int cx = ContentX(n) - indent_ / 2, cy = (rr.top + rr.bottom) / 2;
        return RECT{cx - 4, cy - 4, cx + 5, cy + 5};
    }

    RECT LabelRect(Node* n, int row) {
        RECT rr = RowRect(row);
        int x = ContentX(n);
        if (images_) {
            int w = 0, h = 0;
            ImageList_GetIconSize(images_, &w, &h);
            x += w + 3;
        }
        SIZE ext{};
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, (n->state & TVIS_BOLD) ? look::UiBoldFont() : Font());
        std::string text = TextOf(n);
        GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &ext);
        SelectObject(dc, old);
        DeleteDC(dc);
        return RECT{x, rr.top + 1, x + ext.cx + 5, rr.bottom - 1};
    }

    void HitTest(TVHITTESTINFO& hit) {
        hit.hItem = nullptr;
        RECT c = Client();
        UINT flags = 0;
        if (hit.pt.x < 0)
            flags |= TVHT_TOLEFT;
        else if (hit.pt.x >= c.right)
            flags |= TVHT_TORIGHT;
        if (hit.pt.y < 0)
            flags |= TVHT_ABOVE;
        else if (hit.pt.y >= c.bottom)
            flags |= TVHT_BELOW;
        if (flags) {
            hit.flags = flags;
            return;
        }
        auto rows = Rows();
        int row = top_ + hit.pt.y / itemHeight_;
        if (row >= int(rows.size())) {
            hit.flags = TVHT_NOWHERE;
            return;
        }
        Node* n = rows[size_t(row)];
        hit.hItem = n;
        int x = ContentX(n);
        RECT label = LabelRect(n, row);
        RECT button = ButtonRect(n, row);
        if (hit.pt.x >= label.left && hit.pt.x < label.right)
            hit.flags = TVHT_ONITEMLABEL;
        else if (images_ && hit.pt.x >= x && hit.pt.x < label.left)
            hit.flags = TVHT_ONITEMICON;
        else if (hit.pt.x >= button.left && hit.pt.x < button.right && (Style() & TVS_HASBUTTONS) &&
                 HasChildren(n))
            hit.flags = TVHT_ONITEMBUTTON;
        else if (hit.pt.x < x)
            hit.flags = TVHT_ONITEMINDENT;
        else
            hit.flags = TVHT_ONITEMRIGHT;
    }

    void Mouse(UINT message, POINT p) {
        if (edit_)
            EndEdit(false);
        if (GetFocus() != hwnd_)
            SetFocus(hwnd_);
        TVHITTESTINFO hit;
        hit.pt = p;
        HitTest(hit);
        Node* n = static_cast<Node*>(hit.hItem);
        if (message == WM_RBUTTONDOWN)
            return;
        if (message == WM_LBUTTONDBLCLK) {
            KillTimer(hwnd_, kEditTimer);
            editCandidate_ = nullptr;
            NMHDR nm;
            if (NotifyParent(nm, NM_DBLCLK) == 0 && Alive(n) && (hit.flags & TVHT_ONITEM))
                Expand(n, TVE_TOGGLE, true);
            return;
        }
        clickPending_ = true;
        if (!n)
            return;
        if (hit.flags & TVHT_ONITEMBUTTON) {
            Expand(n, TVE_TOGGLE, true);
            return;
        }
        if (!(hit.flags & TVHT_ONITEM))
            return;
        if (n == caret_ && (Style() & TVS_EDITLABELS) && (hit.flags & TVHT_ONITEMLABEL)) {
            // A second click on the selected label edits it, unless it turns out to be
            // a double click.
            editCandidate_ = n;
            SetTimer(hwnd_, kEditTimer, GetDoubleClickTime(), nullptr);
            return;
        }
        Select(n, TVC_BYMOUSE);
    }

    void Key(int vk) {
        NMTVKEYDOWN kd;
        kd.wVKey = WORD(vk);
        NotifyParent(kd.hdr, TVN_KEYDOWN);
        if (!IsWindow(hwnd_))
            return;
        auto rows = Rows();
        if (rows.empty())
            return;
        int row = RowOf(caret_);
        Node* target = nullptr;
        switch (vk) {
        case VK_UP:
            target = row > 0 ? rows[size_t(row - 1)] : rows.front();
            break;
        case VK_DOWN:
            target = row < 0 ? rows.front() : rows[size_t(std::min<int>(row + 1, int(rows.size()) - 1))];
            break;
        case VK_HOME:
            target = rows.front();
            break;
        case VK_END:
            target = rows.back();
            break;
        case VK_PRIOR:
            target = rows[size_t(std::max(0, row - VisibleRows() + 1))];
            break;
        case VK_NEXT:
            target = rows[size_t(std::min<int>(std::max(0, row) + VisibleRows() - 1, int(rows.size()) - 1))];
            break;
        case VK_LEFT:
            if (!caret_)
                return;
            if (caret_->state & TVIS_EXPANDED)
                Expand(caret_, TVE_COLLAPSE, true);
            else
                target = caret_->parent;
            break;
        case VK_RIGHT:
            if (!caret_)
                return;
            if (!(caret_->state & TVIS_EXPANDED) && HasChildren(caret_))
                Expand(caret_, TVE_EXPAND, true);
            else if (!caret_->kids.empty() && (caret_->state & TVIS_EXPANDED))
                target = caret_->kids.front();
            break;
        case VK_ADD:
            if (caret_)
                Expand(caret_, TVE_EXPAND, true);
            return;
        case VK_SUBTRACT:
            if (caret_)
                Expand(caret_, TVE_COLLAPSE, true);
            return;
        case VK_F2:
            if (caret_)
                BeginEdit(caret_);
            return;
        case VK_RETURN: {
            NMHDR nm;
            NotifyParent(nm, NM_RETURN);
            return;
        }
        default:
            return;
        }
        if (target && target != caret_)
            Select(target, TVC_BYKEYBOARD);
    }

    HWND BeginEdit(Node* n) {
        if (!(Style() & TVS_EDITLABELS) && n != caret_) {
            // Programmatic edits are allowed on any item; the style only guards the mouse.
        }
        EndEdit(false);
        if (!Alive(n))
            return nullptr;
        Select(n, TVC_UNKNOWN);
        if (!Alive(n))
            return nullptr;
        std::string text = TextOf(n);
        editItem_ = n;
        int row = RowOf(n);
        RECT r = LabelRect(n, row);
        edit_ = CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, r.left - 2,
                               r.top - 1, std::max<int>(int(r.right - r.left) + 40, 80), itemHeight_, hwnd_,
                               reinterpret_cast<HMENU>(uintptr_t(1)), nullptr, nullptr);
        if (!edit_) {
            editItem_ = nullptr;
            return nullptr;
        }
        SendMessage(edit_, WM_SETFONT, WPARAM(reinterpret_cast<uintptr_t>(Font())), 0);
        NMTVDISPINFO info;
        info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        info.item.hItem = n;
        info.item.pszText = const_cast<char*>(text.c_str());
        info.item.lParam = n->lParam;
        info.item.state = n->state;
        if (NotifyParent(info.hdr, TVN_BEGINLABELEDIT)) {
            // Refused: the edit goes away unseen.
            HWND e = edit_;
            edit_ = nullptr;
            editItem_ = nullptr;
            if (IsWindow(e))
                DestroyWindow(e);
            return nullptr;
        }
        if (!edit_ || !IsWindow(edit_))
            return nullptr;
        editSuper_ = reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit_, GWL_WNDPROC));
        SetWindowLongPtr(edit_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(LabelEditProc));
        SendMessage(edit_, EM_SETSEL, 0, -1);
        ShowWindow(edit_, SW_SHOW);
        SetFocus(edit_);
        Redraw();
        return edit_;
    }

    // Ends the label edit: the parent gets the new text (or null when cancelled) and a
    // nonzero answer keeps it as the item's text.
    BOOL EndEdit(bool cancel) {
        if (!edit_)
            return FALSE;
        HWND e = edit_;
        Node* n = editItem_;
        edit_ = nullptr;
        editItem_ = nullptr;
        std::string text = GetWindowTextOf(e);
        if (Alive(n)) {
            NMTVDISPINFO info;
            info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
            info.item.hItem = n;
            info.item.pszText = cancel ? nullptr : text.data();
            info.item.cchTextMax = int(text.size() + 1);
            info.item.lParam = n->lParam;
            LRESULT keep = NotifyParent(info.hdr, TVN_ENDLABELEDIT);
            if (!cancel && keep && Alive(n) && !n->textCallback)
                n->text = text;
        }
        bool hadFocus = GetFocus() == e;
        if (IsWindow(e))
            DestroyWindow(e);
        if (hadFocus && IsWindow(hwnd_))
            SetFocus(hwnd_);
        Redraw();
        return TRUE;
    }

    template <class Less> void SortBy(Node* parent, Less less) {
        auto& list = Siblings(parent);
        std::stable_sort(list.begin(), list.end(), less);
        Redraw();
    }

    static int Compare(const std::string& a, const std::string& b) {
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x >= 'A' && x <= 'Z')
                x = static_cast<unsigned char>(x + 32);
            if (y >= 'A' && y <= 'Z')
                y = static_cast<unsigned char>(y + 32);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }

    std::vector<Node*> roots_;
    std::vector<std::unique_ptr<Node>> owned_;
    std::unordered_set<Node*> live_;
    Node* caret_ = nullptr;
    Node* drop_ = nullptr;
    Node* hot_ = nullptr;
    Node* editCandidate_ = nullptr;
    Node* editItem_ = nullptr;
    HWND edit_ = nullptr;
    HIMAGELIST images_ = nullptr;
    int top_ = 0;
    int indent_ = kIndent;
    int itemHeight_ = 18;
    bool clickPending_ = false;
    char dispBuffer_[260] = {};
};

LRESULT LabelEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* tree = dynamic_cast<TreeViewControl*>(ControlOf(GetParent(hwnd)));
    WNDPROC super = tree ? tree->editSuper_ : nullptr;
    if (tree) {
        if (message == WM_GETDLGCODE)
            return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        if (message == WM_KEYDOWN && tree->EditKey(int(wParam)))
            return 0;
        if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B))
            return 0;
    }
    return super ? CallWindowProc(super, hwnd, message, wParam, lParam)
                 : DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterTreeViewClass() {
    RegisterControlClass(WC_TREEVIEW, MakeControl<TreeViewControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
