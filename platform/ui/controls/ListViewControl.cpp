#include "platform/ui/controls/ListViewControl.h"

// The list-view class: items are numbers 0 to count - 1 whose pictures and texts are the
// owner's business. It keeps their states and notifies its parent; it paints only its
// background.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/HeaderControl.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

class ListViewControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case LVM_GETBKCOLOR:
            return LRESULT(background_);
        case LVM_SETBKCOLOR:
            background_ = COLORREF(lParam);
            Redraw();
            return TRUE;
        case LVM_GETITEMCOUNT:
            return LRESULT(states_.size());
        case LVM_SETITEMCOUNT: {
            const int count = int(int32_t(wParam));
            if (count < 0)
                return FALSE;
            states_.resize(size_t(count), 0);
            Redraw();
            return TRUE;
        }
        case LVM_DELETEALLITEMS:
            states_.clear();
            Redraw();
            return TRUE;
        case LVM_GETNEXTITEM:
            return NextItem(int(int32_t(wParam)), UINT(LOWORD(lParam)));
        case LVM_GETSELECTEDCOUNT:
            return LRESULT(std::count_if(states_.begin(), states_.end(),
                                         [](uint8_t s) { return (s & LVIS_SELECTED) != 0; }));
        case LVM_GETITEMSTATE: {
            const int i = int(int32_t(wParam));
            return i >= 0 && size_t(i) < states_.size() ? LRESULT(states_[size_t(i)] & UINT(lParam)) : 0;
        }
        case LVM_SETITEMSTATE: {
            const auto* item = reinterpret_cast<const LVITEM*>(lParam);
            if (!item)
                return FALSE;
            const int i = int(int32_t(wParam));
            if (i == -1) {
                for (size_t n = 0; n < states_.size(); ++n)
                    SetState(int(n), item->state, item->stateMask);
                return TRUE;
            }
            if (i < 0 || size_t(i) >= states_.size())
                return FALSE;
            SetState(i, item->state, item->stateMask);
            return TRUE;
        }
        case LVM_REDRAWITEMS:
            Redraw();
            return TRUE;
        case LVM_GETHEADER:
            return LRESULT(HandleValue(Header()));
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD old = extended_;
            const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
            extended_ = (extended_ & ~mask) | (DWORD(lParam) & mask);
            return LRESULT(old);
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return LRESULT(extended_);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd_);
            NotifyMouse(NM_CLICK, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            NotifyMouse(NM_DBLCLK, lParam);
            return 0;
        case WM_RBUTTONDOWN:
            NotifyMouse(NM_RCLICK, lParam);
            return 0;
        case WM_KEYDOWN: {
            NMLVKEYDOWN key;
            key.wVKey = WORD(wParam);
            key.flags = UINT(HIWORD(lParam));
            NotifyParent(key.hdr, LVN_KEYDOWN);
            return 0;
        }
        case WM_SETFOCUS: {
            NMHDR h;
            NotifyParent(h, NM_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            NMHDR h;
            NotifyParent(h, NM_KILLFOCUS);
            return 0;
        }
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        if (background_ == CLR_NONE)
            return;
        RECT c = Client();
        HBRUSH b = CreateSolidBrush(background_);
        FillRect(dc, &c, b);
        DeleteObject(b);
    }

  private:
    HWND Header() const {
        for (HWND c = GetWindow(hwnd_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetClassNameOf(c) == WC_HEADER)
                return c;
        return nullptr;
    }

    LRESULT NextItem(int start, UINT flags) const {
        const UINT want =
            (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
        for (size_t i = size_t(std::max(start + 1, 0)); i < states_.size(); ++i)
            if ((states_[i] & want) == want)
                return LRESULT(i);
        return -1;
    }

    void SetState(int index, UINT state, UINT mask) {
        mask &= LVIS_SELECTED | LVIS_FOCUSED;
        // One item has the focus; a single-selection list has at most one selected item.
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            for (size_t n = 0; n < states_.size(); ++n)
                if (int(n) != index && (states_[n] & LVIS_FOCUSED))
                    Change(int(n), states_[n] & ~LVIS_FOCUSED);
        if ((Style() & LVS_SINGLESEL) && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED))
            for (size_t n = 0; n < states_.size(); ++n)
                if (int(n) != index && (states_[n] & LVIS_SELECTED))
                    Change(int(n), states_[n] & ~LVIS_SELECTED);
        Change(index, (states_[size_t(index)] & ~mask) | (state & mask));
    }

    void Change(int index, UINT state) {
        const UINT old = states_[size_t(index)];
        if (old == state)
            return;
        states_[size_t(index)] = uint8_t(state);
        NMLISTVIEW n;
        n.iItem = index;
        n.uNewState = state;
        n.uOldState = old;
        n.uChanged = LVIF_STATE;
        NotifyParent(n.hdr, LVN_ITEMCHANGED);
        Redraw();
    }

    void NotifyMouse(UINT code, LPARAM at) {
        NMLISTVIEW n;
        n.ptAction = POINT{short(LOWORD(at)), short(HIWORD(at))};
        NotifyParent(n.hdr, code);
    }

    std::vector<uint8_t> states_;
    COLORREF background_ = GetSysColor(COLOR_WINDOW);
    DWORD extended_ = 0;
};

} // namespace

void RegisterListViewClass() {
    RegisterControlClass(WC_LISTVIEW, MakeControl<ListViewControl>, CS_DBLCLKS, nullptr);
}

} // namespace ui
