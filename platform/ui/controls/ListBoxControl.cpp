#include "platform/ui/controls/ListBoxControl.h"

// The list box class: strings (kept sorted with LBS_SORT) with item data, single or
// multiple selection, a fixed item height (asked of the owner with WM_MEASUREITEM for
// owner-drawn lists), scrolling by the top index and owner drawing with WM_DRAWITEM.
// With WS_VSCROLL a scroll strip is drawn at the right edge when the items overflow.
#include "platform/ui/controls/ListBoxAccess.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui {

namespace {

constexpr int kStrip = 16;

int CompareNoCaseAscii(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && CompareNoCaseAscii(s.substr(0, prefix.size()), prefix) == 0;
}

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

class ListBoxControl : public ControlBase, public ListBoxAccess {
  public:
    explicit ListBoxControl(HWND hwnd) : ControlBase(hwnd) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NCCREATE: {
            // The list draws its own scroll strip inside its client area, so the window
            // keeps no non-client scroll bar.
            // Its border is drawn as a sunken edge inside the client area too.
            DWORD style = Style();
            DWORD ex = DWORD(GetWindowLongPtr(hwnd_, GWL_EXSTYLE));
            vscroll_ = (style & WS_VSCROLL) != 0;
            inset_ = ((style & WS_BORDER) || (ex & WS_EX_CLIENTEDGE)) ? 2 : 0;
            SetWindowLongPtr(hwnd_, GWL_STYLE, LONG_PTR(style & ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER)));
            SetWindowLongPtr(hwnd_, GWL_EXSTYLE, LONG_PTR(ex & ~WS_EX_CLIENTEDGE));
            return Default(message, wParam, lParam);
        }
        case WM_CREATE: {
            itemHeight_ = look::LineHeight(Font()) + 2;
            if (OwnerDrawn()) {
                MEASUREITEMSTRUCT mis;
                mis.CtlType = ODT_LISTBOX;
                mis.CtlID = UINT(Id());
                mis.itemHeight = UINT(itemHeight_);
                mis.itemWidth = UINT(Client().right);
                if (HWND p = Parent())
                    SendMessage(p, WM_MEASUREITEM, WPARAM(Id()), LPARAM(reinterpret_cast<uintptr_t>(&mis)));
                if (mis.itemHeight > 0)
                    itemHeight_ = int(std::min<UINT>(mis.itemHeight, 255));
            }
            return Default(message, wParam, lParam);
        }
        case WM_SETFONT: {
            LRESULT r = Default(message, wParam, lParam);
            if (!OwnerDrawn())
                itemHeight_ = look::LineHeight(Font()) + 2;
            return r;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_ADDSTRING:
            return Insert(-2, Text(lParam), lParam);
        case LB_INSERTSTRING:
            return Insert(int(int32_t(wParam)), Text(lParam), lParam);
        case LB_DELETESTRING: {
            int i = int(int32_t(wParam));
            if (!Valid(i))
                return LB_ERR;
            items_.erase(items_.begin() + i);
            if (cur_ == i)
                cur_ = -1;
            else if (cur_ > i)
                --cur_;
            if (caret_ >= int(items_.size()))
                caret_ = int(items_.size()) - 1;
            ClampTop();
            Redraw();
            return LRESULT(items_.size());
        }
        case LB_RESETCONTENT:
            items_.clear();
            cur_ = caret_ = -1;
            top_ = 0;
            Redraw();
            return 0;
        case LB_GETCOUNT:
            return LRESULT(items_.size());
        case LB_GETTEXT: {
            int i = int(int32_t(wParam));
            if (!Valid(i) || !lParam)
                return LB_ERR;
            if (StoresStrings()) {
                std::memcpy(reinterpret_cast<char*>(lParam), items_[i].text.c_str(),
                            items_[i].text.size() + 1);
                return LRESULT(items_[i].text.size());
            }
            std::memcpy(reinterpret_cast<void*>(lParam), &items_[i].data, sizeof(ULONG_PTR));
            return LRESULT(sizeof(ULONG_PTR));
        }
        case LB_GETTEXTLEN: {
            int i = int(int32_t(wParam));
            if (!Valid(i))
                return LB_ERR;
            return StoresStrings() ? LRESULT(items_[i].text.size()) : LRESULT(sizeof(ULONG_PTR));
        }
        case LB_GETITEMDATA: {
            int i = int(int32_t(wParam));
            return Valid(i) ? LRESULT(items_[i].data) : LB_ERR;
        }
        case LB_SETITEMDATA: {
            int i = int(int32_t(wParam));
            if (!Valid(i))
                return LB_ERR;
            items_[i].data = ULONG_PTR(lParam);
            return 0;
        }
        case LB_GETCURSEL:
            return Multiple() ? caret_ : cur_;
        case LB_SETCURSEL: {
            if (Multiple())
                return LB_ERR;
            int i = int(int32_t(wParam));
            if (!Valid(i)) {
                cur_ = -1;
                Redraw();
                return i == -1 ? 0 : LB_ERR;
            }
            Select(i);
            return i;
        }
        case LB_GETSEL: {
            int i = int(int32_t(wParam));
            if (!Valid(i))
                return LB_ERR;
            return Multiple() ? items_[i].selected : (i == cur_);
        }
        case LB_SETSEL: {
            if (!Multiple())
                return LB_ERR;
            int i = int(int32_t(lParam));
            if (i == -1) {
                for (auto& it : items_)
                    it.selected = wParam != 0;
            } else if (Valid(i)) {
                items_[i].selected = wParam != 0;
            } else {
                return LB_ERR;
            }
            Redraw();
            return 0;
        }
        case LB_GETSELCOUNT: {
            if (!Multiple())
                return LB_ERR;
            return LRESULT(
                std::count_if(items_.begin(), items_.end(), [](const Item& it) { return it.selected; }));
        }
        case LB_GETSELITEMS: {
            if (!Multiple() || !lParam)
                return LB_ERR;
            int* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            for (int i = 0; i < int(items_.size()) && n < int(wParam); ++i)
                if (items_[i].selected)
                    out[n++] = i;
            return n;
        }
        case LB_GETCARETINDEX:
            return caret_;
        case LB_SETCARETINDEX:
            if (!Valid(int(int32_t(wParam))))
                return LB_ERR;
            caret_ = int(int32_t(wParam));
            EnsureVisible(caret_);
            Redraw();
            return 0;
        case LB_GETTOPINDEX:
            return top_;
        case LB_SETTOPINDEX: {
            int i = int(int32_t(wParam));
            if (!Valid(i) && !(i == 0 && items_.empty()))
                return LB_ERR;
            top_ = i;
            ClampTop();
            Redraw();
            return 0;
        }
        case LB_GETITEMHEIGHT:
            return itemHeight_;
        case LB_SETITEMHEIGHT: {
            int h = int(LOWORD(lParam));
            if (h <= 0 || h > 255)
                return LB_ERR;
            itemHeight_ = h;
            ClampTop();
            Redraw();
            return 0;
        }
        case LB_GETITEMRECT: {
            int i = int(int32_t(wParam));
            if (!Valid(i) || !lParam)
                return LB_ERR;
            *reinterpret_cast<RECT*>(lParam) = ItemRect(i);
            return 0;
        }
        case LB_ITEMFROMPOINT: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) - inset_};
            RECT c = Client();
            bool outside = p.x < c.left || p.x >= c.right || p.y < c.top || p.y >= c.bottom;
            if (items_.empty())
                return MAKELONG(0, 1);
            int i = top_ + (p.y >= 0 ? p.y / itemHeight_ : -1);
            if (i < 0) {
                i = 0;
                outside = true;
            }
            if (i >= int(items_.size())) {
                i = int(items_.size()) - 1;
                outside = true;
            }
            return MAKELONG(WORD(i), outside ? 1 : 0);
        }
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING: {
            int found = Find(int(int32_t(wParam)), Text(lParam), message == LB_FINDSTRINGEXACT);
            if (message == LB_SELECTSTRING && found >= 0 && !Multiple())
                Select(found);
            return found;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd_);
            if (InStrip(GET_X_LPARAM(lParam))) {
                int page = std::max(1, VisibleCount());
                top_ += GET_Y_LPARAM(lParam) < Client().bottom / 2 ? -page : page;
                ClampTop();
                Redraw();
                return 0;
            }
            int i = HitIndex(GET_Y_LPARAM(lParam));
            if (i < 0)
                return 0;
            if (message == WM_LBUTTONDBLCLK) {
                if (Style() & LBS_NOTIFY)
                    NotifyCommand(LBN_DBLCLK);
                return 0;
            }
            ClickItem(i, true);
            tracking_ = !Multiple();
            if (tracking_)
                SetCapture(hwnd_);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (tracking_ && GetCapture() == hwnd_) {
                int i = HitIndexClamped(GET_Y_LPARAM(lParam));
                if (i >= 0 && i != cur_) {
                    cur_ = caret_ = i;
                    EnsureVisible(i);
                    Redraw();
                    selChangedWhileTracking_ = true;
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (tracking_) {
                tracking_ = false;
                if (GetCapture() == hwnd_)
                    ReleaseCapture();
                if (selChangedWhileTracking_ && (Style() & LBS_NOTIFY))
                    NotifyCommand(LBN_SELCHANGE);
                selChangedWhileTracking_ = false;
            }
            return 0;
        case WM_CAPTURECHANGED:
            tracking_ = false;
            return 0;
        case WM_MOUSEWHEEL: {
            int notches = GET_WHEEL_DELTA_WPARAM(wParam) / 120;
            top_ -= notches * 3;
            ClampTop();
            Redraw();
            return 0;
        }
        case WM_KEYDOWN:
            KeyDown(int(wParam));
            return 0;
        case WM_CHAR: {
            // A typed character moves to the next item that starts with it.
            if (wParam < 0x20 || !StoresStrings())
                return 0;
            std::string ch = EncodeCodePoint(uint32_t(wParam));
            int from = (Multiple() ? caret_ : cur_);
            int found = Find(from, ch, false);
            if (found >= 0)
                ClickItem(found, false);
            return 0;
        }
        case WM_SETFOCUS:
            Redraw();
            if (Style() & LBS_NOTIFY)
                NotifyCommand(LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            Redraw();
            if (Style() & LBS_NOTIFY)
                NotifyCommand(LBN_KILLFOCUS);
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }

    // ListBoxAccess, for the combo box that owns a drop-down list.
    int ItemAt(POINT client) const override {
        int i = HitIndex(client.y);
        return client.x >= 0 && client.x < Client().right ? i : -1;
    }
    void SetHot(int index) override {
        if (Valid(index) && index != cur_) {
            cur_ = caret_ = index;
            EnsureVisible(index);
            Redraw();
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        HBRUSH bg = ControlColor(dc, WM_CTLCOLORLISTBOX);
        COLORREF textColor = GetTextColor(dc);
        FillRect(dc, &c, bg);
        bool focused = Focused();
        for (int i = top_; i < int(items_.size()); ++i) {
            RECT r = ItemRect(i);
            if (r.top >= c.bottom)
                break;
            bool sel = Multiple() ? items_[i].selected : i == cur_;
            if (OwnerDrawn()) {
                DRAWITEMSTRUCT dis;
                dis.CtlType = ODT_LISTBOX;
                dis.CtlID = UINT(Id());
                dis.itemID = UINT(i);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = (sel ? ODS_SELECTED : 0) | (focused && i == Caret() ? ODS_FOCUS : 0) |
                                (Enabled() ? 0 : ODS_DISABLED);
                dis.hwndItem = hwnd_;
                dis.hDC = dc;
                dis.rcItem = r;
                dis.itemData = items_[i].data;
                if (HWND p = Parent())
                    SendMessage(p, WM_DRAWITEM, WPARAM(Id()), LPARAM(reinterpret_cast<uintptr_t>(&dis)));
                continue;
            }
            if (sel)
                look::Fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            RECT t = r;
            t.left += 2;
            COLORREF color = !Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                             : sel      ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                        : textColor;
            look::Text(dc, items_[i].text.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                       color, Font());
            if (focused && i == Caret())
                look::FocusRect(dc, r);
        }
        if (HasStrip()) {
            RECT s{c.right - inset_ - kStrip, inset_, c.right - inset_, c.bottom - inset_};
            look::Fill(dc, s, GetSysColor(COLOR_SCROLLBAR));
            int total = int(items_.size()), vis = VisibleCount();
            int h = s.bottom - s.top;
            int thumbH = std::max(8, h * vis / std::max(1, total));
            int thumbY = s.top + ((total - vis) > 0 ? (h - thumbH) * top_ / (total - vis) : 0);
            RECT thumb{s.left, thumbY, s.right, thumbY + thumbH};
            look::Fill(dc, thumb, GetSysColor(COLOR_BTNFACE));
            look::RaisedEdge(dc, thumb);
        }
        if (inset_) {
            look::Fill(dc, RECT{c.left, c.bottom - inset_, c.right, c.bottom}, GetSysColor(COLOR_WINDOW));
            look::SunkenEdge(dc, c);
        }
    }

  private:
    bool OwnerDrawn() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool StoresStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }
    bool Multiple() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Valid(int i) const { return i >= 0 && i < int(items_.size()); }
    int Caret() const { return Multiple() ? caret_ : cur_; }

    std::string Text(LPARAM lParam) const {
        if (!StoresStrings())
            return {};
        const char* s = reinterpret_cast<const char*>(lParam);
        return s ? s : "";
    }

    int VisibleCount() const {
        return std::max(1, (int(Client().bottom) - 2 * inset_) / std::max(1, itemHeight_));
    }
    bool HasStrip() const { return vscroll_ && int(items_.size()) > VisibleCount(); }
    bool InStrip(int x) const { return HasStrip() && x >= Client().right - inset_ - kStrip; }

    RECT ItemRect(int i) const {
        RECT c = Client();
        int y = inset_ + (i - top_) * itemHeight_;
        return RECT{inset_, y, c.right - inset_ - (HasStrip() ? kStrip : 0), y + itemHeight_};
    }

    int HitIndex(int y) const {
        y -= inset_;
        if (y < 0)
            return -1;
        int i = top_ + y / itemHeight_;
        return Valid(i) ? i : -1;
    }

    int HitIndexClamped(int y) const {
        if (items_.empty())
            return -1;
        y -= inset_;
        int i = top_ + (y < 0 ? -1 : y / itemHeight_);
        return std::clamp(i, 0, int(items_.size()) - 1);
    }

    void ClampTop() {
        int maxTop = std::max(0, int(items_.size()) - VisibleCount());
        top_ = std::clamp(top_, 0, maxTop);
    }

    void EnsureVisible(int i) {
        if (i < top_)
            top_ = i;
        else if (i >= top_ + VisibleCount())
            top_ = i - VisibleCount() + 1;
        ClampTop();
    }

    int Insert(int at, const std::string& text, LPARAM lParam) {
        Item item;
        item.text = text;
        if (!StoresStrings())
            item.data = ULONG_PTR(lParam);
        int index;
        if (at == -2 && (Style() & LBS_SORT) && StoresStrings()) {
            index = 0;
            while (index < int(items_.size()) && CompareNoCaseAscii(items_[index].text, text) <= 0)
                ++index;
        } else if (at == -2 || at == -1) {
            index = int(items_.size());
        } else if (at > int(items_.size())) {
            return LB_ERR;
        } else {
            index = at;
        }
        items_.insert(items_.begin() + index, item);
        if (cur_ >= index)
            ++cur_;
        if (caret_ >= index)
            ++caret_;
        Redraw();
        return index;
    }

    int Find(int after, const std::string& text, bool exact) const {
        int n = int(items_.size());
        if (n == 0)
            return LB_ERR;
        int start = (after < -1 || after >= n) ? -1 : after;
        for (int k = 1; k <= n; ++k) {
            int i = (start + k) % n;
            const std::string& s = items_[i].text;
            if (!StoresStrings()) {
                if (items_[i].data == ULONG_PTR(reinterpret_cast<uintptr_t>(text.c_str())))
                    return i;
                continue;
            }
            if (exact ? CompareNoCaseAscii(s, text) == 0 : StartsWithNoCase(s, text))
                return i;
        }
        return LB_ERR;
    }

    void Select(int i) {
        cur_ = caret_ = i;
        EnsureVisible(i);
        Redraw();
    }

    // A click or key chose item i; the parent hears of changes with LBS_NOTIFY.
    void ClickItem(int i, bool byMouse) {
        if (Multiple()) {
            caret_ = i;
            if (Style() & LBS_MULTIPLESEL || (byMouse && GetKeyState(VK_CONTROL) < 0)) {
                items_[i].selected = !items_[i].selected;
            } else {
                for (auto& it : items_)
                    it.selected = false;
                items_[i].selected = true;
            }
            EnsureVisible(i);
            Redraw();
            if (Style() & LBS_NOTIFY)
                NotifyCommand(LBN_SELCHANGE);
            return;
        }
        bool changed = cur_ != i;
        Select(i);
        if (changed && (Style() & LBS_NOTIFY))
            NotifyCommand(LBN_SELCHANGE);
    }

    void KeyDown(int vk) {
        int n = int(items_.size());
        if (n == 0)
            return;
        int from = Caret();
        int to = from;
        switch (vk) {
        case VK_UP:
            to = std::max(0, from - 1);
            break;
        case VK_DOWN:
            to = std::min(n - 1, from + 1);
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = n - 1;
            break;
        case VK_PRIOR:
            to = std::max(0, from - VisibleCount() + 1);
            break;
        case VK_NEXT:
            to = std::min(n - 1, std::max(0, from) + VisibleCount() - 1);
            break;
        case VK_SPACE:
            if (Multiple() && Valid(caret_))
                ClickItem(caret_, false);
            return;
        default:
            return;
        }
        if (from < 0 && vk != VK_HOME && vk != VK_END)
            to = 0;
        if (to == from)
            return;
        if (Multiple()) {
            caret_ = to;
            if (Style() & LBS_EXTENDEDSEL)
                ClickItem(to, false);
            else {
                EnsureVisible(to);
                Redraw();
            }
            return;
        }
        ClickItem(to, false);
    }

    std::vector<Item> items_;
    int cur_ = -1;
    int caret_ = -1;
    int top_ = 0;
    int itemHeight_ = 16;
    bool vscroll_ = false;
    int inset_ = 0;
    bool tracking_ = false;
    bool selChangedWhileTracking_ = false;
};

} // namespace

ListBoxAccess* ListBoxAccessOf(HWND hwnd) {
    return dynamic_cast<ListBoxAccess*>(ControlOf(hwnd));
}

void RegisterListBoxClass() {
    RegisterControlClass(WC_LISTBOX, MakeControl<ListBoxControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
