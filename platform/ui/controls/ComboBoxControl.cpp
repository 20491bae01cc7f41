#include "platform/ui/controls/ComboBoxControl.h"

// The combo box class in its drop-down-list form: a face showing the chosen item and a
// button; the list drops below it as a popup list box that never takes activation. While
// the list is down the combo holds the mouse capture and keeps the keyboard focus.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"
#include "platform/ui/controls/ListBoxAccess.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr int kVisibleItems = 8;

class ComboBoxControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NCCREATE:
            // Scroll styles belong to the list that drops down, not to the face.
            SetWindowLongPtr(hwnd_, GWL_STYLE, LONG_PTR(Style() & ~(WS_VSCROLL | WS_HSCROLL)));
            return Default(message, wParam, lParam);
        case WM_CREATE: {
            DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS;
            DWORD own = Style();
            if (own & CBS_SORT)
                style |= LBS_SORT;
            if (own & CBS_OWNERDRAWFIXED)
                style |= LBS_OWNERDRAWFIXED;
            HWND top = GetAncestor(hwnd_, GA_ROOT);
            list_ = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WC_LISTBOX, "", style,
                                   0, 0, 10, 10, top ? top : hwnd_, nullptr, nullptr, nullptr);
            if (!list_)
                return -1;
            // The height asked for includes the dropped list; the window is the face.
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            requested_ = cs ? cs->cy : 0;
            FitFace();
            return Default(message, wParam, lParam);
        }
        case WM_DESTROY:
            if (list_ && IsWindow(list_))
                DestroyWindow(list_);
            list_ = nullptr;
            return Default(message, wParam, lParam);
        case WM_SETFONT: {
            if (list_)
                SendMessage(list_, WM_SETFONT, wParam, 0);
            LRESULT r = Default(message, wParam, lParam);
            FitFace();
            return r;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
        case CB_ADDSTRING:
            return Forward(LB_ADDSTRING, wParam, lParam);
        case CB_INSERTSTRING:
            return Forward(LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: {
            LRESULT r = Forward(LB_DELETESTRING, wParam, lParam);
            Redraw();
            return r;
        }
        case CB_RESETCONTENT:
            Forward(LB_RESETCONTENT, 0, 0);
            Redraw();
            return CB_OKAY;
        case CB_GETCOUNT:
            return Forward(LB_GETCOUNT, 0, 0);
        case CB_GETLBTEXT:
            return Forward(LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return Forward(LB_GETTEXTLEN, wParam, lParam);
        case CB_GETITEMDATA:
            return Forward(LB_GETITEMDATA, wParam, lParam);
        case CB_SETITEMDATA:
            return Forward(LB_SETITEMDATA, wParam, lParam);
        case CB_FINDSTRING:
            return Forward(LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT:
            return Forward(LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_GETCURSEL:
            return Forward(LB_GETCURSEL, 0, 0);
        case CB_SETCURSEL: {
            LRESULT r = Forward(LB_SETCURSEL, wParam, 0);
            Redraw();
            return r;
        }
        case CB_SELECTSTRING: {
            LRESULT r = Forward(LB_SELECTSTRING, wParam, lParam);
            Redraw();
            return r;
        }
        case CB_GETITEMHEIGHT:
            return Forward(LB_GETITEMHEIGHT, 0, 0);
        case CB_SETITEMHEIGHT:
            return Forward(LB_SETITEMHEIGHT, 0, lParam);
        case CB_SHOWDROPDOWN:
            if (wParam)
                Drop();
            else
                Close(false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return dropped_;
        case CB_GETDROPPEDCONTROLRECT:
            if (lParam) {
                RECT r;
                GetWindowRect(hwnd_, &r);
                r.bottom = r.top + (r.bottom - r.top) + ListHeight();
                *reinterpret_cast<RECT*>(lParam) = r;
            }
            return TRUE;
        case WM_GETTEXT: {
            std::string t = CurrentText();
            if (wParam == 0 || !lParam)
                return 0;
            size_t n = SnapToCharBoundary(t, std::min(t.size(), size_t(wParam - 1)));
            t.copy(reinterpret_cast<char*>(lParam), n);
            reinterpret_cast<char*>(lParam)[n] = 0;
            return LRESULT(n);
        }
        case WM_GETTEXTLENGTH:
            return LRESULT(CurrentText().size());
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (!dropped_) {
                if (GetFocus() != hwnd_)
                    SetFocus(hwnd_);
                Drop();
                return 0;
            }
            if (InList(p)) {
                pressedInList_ = true;
                TrackList(p);
                return 0;
            }
            // A press anywhere but the list closes it without a choice.
            Close(false);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (dropped_)
                TrackList(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONUP: {
            if (!dropped_)
                return 0;
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (InList(p)) {
                int i = ListItemAt(p);
                if (i >= 0) {
                    Forward(LB_SETCURSEL, WPARAM(i), 0);
                    Close(true);
                }
            }
            pressedInList_ = false;
            return 0;
        }
        case WM_MOUSEWHEEL:
            if (dropped_)
                return Forward(WM_MOUSEWHEEL, wParam, lParam);
            Step(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1);
            return 0;
        case WM_CAPTURECHANGED:
            if (dropped_ && HandleFromValue(uintptr_t(lParam)) != hwnd_)
                Close(false);
            return 0;
        case WM_CANCELMODE:
            if (dropped_)
                Close(false);
            return 0;
        case WM_KEYDOWN:
            KeyDown(int(wParam));
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_DOWN || wParam == VK_UP) {
                dropped_ ? Close(true) : Drop();
                return 0;
            }
            return Default(message, wParam, lParam);
        case WM_CHAR: {
            if (wParam < 0x20)
                return 0;
            std::string ch = EncodeCodePoint(uint32_t(wParam));
            int cur = int(Forward(LB_GETCURSEL, 0, 0));
            int found =
                int(Forward(LB_FINDSTRING, WPARAM(cur), LPARAM(reinterpret_cast<uintptr_t>(ch.c_str()))));
            if (found >= 0 && found != cur) {
                Forward(LB_SETCURSEL, WPARAM(found), 0);
                Redraw();
                if (!dropped_)
                    NotifyCommand(CBN_SELCHANGE);
            }
            return 0;
        }
        case WM_SETFOCUS:
            Redraw();
            NotifyCommand(CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (dropped_)
                Close(false);
            Redraw();
            NotifyCommand(CBN_KILLFOCUS);
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        bool enabled = Enabled();
        look::Fill(dc, c, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
        look::SunkenEdge(dc, c);
        int bw = std::min<int>(c.bottom - 4, 16);
        RECT button{c.right - 2 - bw, 2, c.right - 2, c.bottom - 2};
        look::ArrowButton(dc, button, look::Arrow::Down, dropped_, enabled);
        RECT face{3, 3, button.left - 1, c.bottom - 3};
        bool focused = Focused() && !dropped_;
        if (focused)
            look::Fill(dc, face, GetSysColor(COLOR_HIGHLIGHT));
        RECT t = face;
        t.left += 2;
        COLORREF color = !enabled  ? GetSysColor(COLOR_GRAYTEXT)
                         : focused ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                   : GetSysColor(COLOR_WINDOWTEXT);
        std::string text = CurrentText();
        if (Style() & CBS_OWNERDRAWFIXED) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_COMBOBOX;
            dis.CtlID = UINT(Id());
            dis.itemID = UINT(Forward(LB_GETCURSEL, 0, 0));
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (focused ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            dis.hwndItem = hwnd_;
            dis.hDC = dc;
            dis.rcItem = face;
            dis.itemData = ULONG_PTR(Forward(LB_GETITEMDATA, WPARAM(dis.itemID), 0));
            if (HWND p = Parent())
                SendMessage(p, WM_DRAWITEM, WPARAM(Id()), LPARAM(reinterpret_cast<uintptr_t>(&dis)));
            return;
        }
        look::Text(dc, text.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color, Font());
        if (focused)
            look::FocusRect(dc, face);
    }

  private:
    LRESULT Forward(UINT message, WPARAM wParam, LPARAM lParam) const {
        return list_ ? SendMessage(list_, message, wParam, lParam) : CB_ERR;
    }

    std::string CurrentText() const {
        int cur = int(Forward(LB_GETCURSEL, 0, 0));
        if (cur < 0)
            return {};
        int len = int(Forward(LB_GETTEXTLEN, WPARAM(cur), 0));
        if (len < 0)
            return {};
        std::string s(size_t(len) + 1, '\0');
        Forward(LB_GETTEXT, WPARAM(cur), LPARAM(reinterpret_cast<uintptr_t>(s.data())));
        s.resize(size_t(len));
        return s;
    }

    int FaceHeight() const { return look::LineHeight(Font()) + 8; }

    void FitFace() {
        RECT r;
        GetWindowRect(hwnd_, &r);
        int face = FaceHeight();
        if (requested_ > 0 && requested_ < face)
            face = requested_;
        if (r.bottom - r.top != face)
            SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, face,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    int ListHeight() const {
        int h = int(Forward(LB_GETITEMHEIGHT, 0, 0));
        int n = std::clamp(int(Forward(LB_GETCOUNT, 0, 0)), 1, kVisibleItems);
        int byItems = n * h + 4; // and the list's edge
        int byRequest = requested_ - FaceHeight();
        if (byRequest >= h + 4)
            return std::min(byItems, std::max(byRequest, std::min(byItems, 3 * h + 4)));
        return byItems;
    }

    void Drop() {
        if (dropped_ || !list_ || !Enabled())
            return;
        NotifyCommand(CBN_DROPDOWN);
        if (!IsWindow(hwnd_))
            return;
        RECT r;
        GetWindowRect(hwnd_, &r);
        int h = ListHeight();
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        int y = r.bottom;
        if (work.bottom > work.top && y + h > work.bottom && r.top - h >= work.top)
            y = r.top - h;
        SetWindowPos(list_, HWND_TOPMOST, r.left, y, r.right - r.left, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        startSel_ = int(Forward(LB_GETCURSEL, 0, 0));
        // Scrolled to the top, then as far as the chosen item needs.
        Forward(LB_SETTOPINDEX, 0, 0);
        if (startSel_ >= 0)
            Forward(LB_SETCURSEL, WPARAM(startSel_), 0);
        dropped_ = true;
        SetCapture(hwnd_);
        Redraw();
    }

    // Closes the list; a choice (accept) keeps the highlighted item, a cancel restores the
    // selection the list had when it dropped.
    void Close(bool accept) {
        if (!dropped_)
            return;
        dropped_ = false;
        pressedInList_ = false;
        if (list_)
            ShowWindow(list_, SW_HIDE);
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        int now = int(Forward(LB_GETCURSEL, 0, 0));
        if (!accept && now != startSel_) {
            Forward(LB_SETCURSEL, WPARAM(startSel_), 0);
            now = startSel_;
        }
        Redraw();
        NotifyCommand(accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
        if (!IsWindow(hwnd_))
            return;
        NotifyCommand(CBN_CLOSEUP);
        if (accept && now != startSel_ && IsWindow(hwnd_))
            NotifyCommand(CBN_SELCHANGE);
    }

    POINT ToList(POINT p) const {
        MapWindowPoints(hwnd_, list_, &p, 1);
        return p;
    }

    bool InList(POINT p) const {
        if (!list_ || !IsWindowVisible(list_))
            return false;
        POINT q = ToList(p);
        RECT r;
        GetClientRect(list_, &r);
        return q.x >= r.left && q.x < r.right && q.y >= r.top && q.y < r.bottom;
    }

    int ListItemAt(POINT p) const {
        ListBoxAccess* access = ListBoxAccessOf(list_);
        return access ? access->ItemAt(ToList(p)) : -1;
    }

    void TrackList(POINT p) {
        if (!InList(p))
            return;
        int i = ListItemAt(p);
        if (ListBoxAccess* access = ListBoxAccessOf(list_); access && i >= 0)
            access->SetHot(i);
    }

    void Step(int delta) {
        int n = int(Forward(LB_GETCOUNT, 0, 0));
        if (n == 0)
            return;
        int cur = int(Forward(LB_GETCURSEL, 0, 0));
        int next = cur < 0 ? 0 : std::clamp(cur + delta, 0, n - 1);
        if (next == cur)
            return;
        Forward(LB_SETCURSEL, WPARAM(next), 0);
        Redraw();
        if (!dropped_)
            NotifyCommand(CBN_SELCHANGE);
    }

    void KeyDown(int vk) {
        int n = int(Forward(LB_GETCOUNT, 0, 0));
        switch (vk) {
        case VK_F4:
            dropped_ ? Close(true) : Drop();
            return;
        case VK_UP:
            Step(-1);
            return;
        case VK_DOWN:
            Step(1);
            return;
        case VK_HOME:
            Step(-n);
            return;
        case VK_END:
            Step(n);
            return;
        case VK_PRIOR:
            Step(-(kVisibleItems - 1));
            return;
        case VK_NEXT:
            Step(kVisibleItems - 1);
            return;
        case VK_RETURN:
            if (dropped_)
                Close(true);
            return;
        case VK_ESCAPE:
            if (dropped_)
                Close(false);
            return;
        default:
            return;
        }
    }

    HWND list_ = nullptr;
    bool dropped_ = false;
    bool pressedInList_ = false;
    int startSel_ = -1;
    int requested_ = 0;
};

} // namespace

void RegisterComboBoxClass() {
    RegisterControlClass(WC_COMBOBOX, MakeControl<ComboBoxControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
