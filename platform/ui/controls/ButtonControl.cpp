#include "platform/ui/controls/ButtonControl.h"

// The button class: push buttons (default or not), check boxes, radio buttons, group boxes
// and owner-drawn buttons. A press arms the button; releasing over it clicks it, which
// toggles the automatic kinds and sends BN_CLICKED to the parent.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

class ButtonControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE: {
            DWORD type = Kind();
            if (type == BS_DEFPUSHBUTTON)
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW)
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (type == BS_GROUPBOX)
                return DLGC_STATIC;
            return DLGC_BUTTON;
        }
        case WM_NCHITTEST:
            if (Kind() == BS_GROUPBOX)
                return HTTRANSPARENT;
            return Default(message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (Kind() == BS_GROUPBOX)
                return 0;
            SetFocus(hwnd_);
            SetCapture(hwnd_);
            tracking_ = true;
            SetPushed(true);
            return 0;
        case WM_MOUSEMOVE:
            if (tracking_ && GetCapture() == hwnd_)
                SetPushed(Inside(lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (!tracking_)
                return 0;
            tracking_ = false;
            bool click = (state_ & BST_PUSHED) && Inside(lParam);
            SetPushed(false);
            if (GetCapture() == hwnd_)
                ReleaseCapture();
            if (click)
                Click();
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (tracking_) {
                tracking_ = false;
                SetPushed(false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && Kind() != BS_GROUPBOX && !(lParam & (1 << 30))) {
                spaceDown_ = true;
                SetPushed(true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                SetPushed(false);
                Click();
            }
            return 0;
        case WM_CHAR:
            return 0;
        case WM_SETFOCUS:
            state_ |= BST_FOCUS;
            RedrawChange(ODA_FOCUS);
            if (Style() & BS_NOTIFY)
                NotifyCommand(BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            state_ &= ~BST_FOCUS;
            if (spaceDown_ || tracking_) {
                spaceDown_ = tracking_ = false;
                SetPushed(false);
                if (GetCapture() == hwnd_)
                    ReleaseCapture();
            }
            RedrawChange(ODA_FOCUS);
            if (Style() & BS_NOTIFY)
                NotifyCommand(BN_KILLFOCUS);
            return 0;
        case BM_GETCHECK:
            return state_ & 3;
        case BM_SETCHECK: {
            UINT check = UINT(wParam) & 3;
            DWORD type = Kind();
            if (type != BS_3STATE && type != BS_AUTO3STATE && check == BST_INDETERMINATE)
                check = BST_CHECKED;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX ||
                type == BS_OWNERDRAW)
                return 0;
            if ((state_ & 3) != check) {
                state_ = (state_ & ~3u) | check;
                Redraw();
            }
            return 0;
        }
        case BM_GETSTATE:
            return state_;
        case BM_SETSTATE:
            SetPushed(wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            DWORD style = (Style() & ~0xFFFFu) | (DWORD(wParam) & 0xFFFF);
            SetWindowLongPtr(hwnd_, GWL_STYLE, LONG_PTR(style));
            if (LOWORD(lParam))
                Redraw();
            return 0;
        }
        case BM_CLICK:
            if (Enabled())
                Click();
            return 0;
        case BM_SETIMAGE: {
            HANDLE old = image_;
            image_ = reinterpret_cast<HANDLE>(uintptr_t(lParam));
            imageType_ = UINT(wParam);
            Redraw();
            return LRESULT(reinterpret_cast<uintptr_t>(old));
        }
        case BM_GETIMAGE:
            return LRESULT(reinterpret_cast<uintptr_t>(image_));
        case WM_SETTEXT: {
            LRESULT r = Default(message, wParam, lParam);
            Redraw();
            return r;
        }
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT r = Client();
        std::string text = GetWindowTextOf(hwnd_);
        bool enabled = Enabled();
        DWORD type = Kind();
        bool focused = (state_ & BST_FOCUS) != 0;
        if (type == BS_OWNERDRAW) {
            OwnerDraw(dc, ODA_DRAWENTIRE);
            return;
        }
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (Style() & BS_PUSHLIKE)) {
            bool pressed = (state_ & BST_PUSHED) || ((Style() & BS_PUSHLIKE) && (state_ & 3));
            look::PushButton(dc, r, text.c_str(), pressed, type == BS_DEFPUSHBUTTON, focused, enabled,
                             Font());
            if (image_ && imageType_ == IMAGE_ICON) {
                SIZE s = GetIconSize(reinterpret_cast<HICON>(image_));
                DrawIconEx(dc, (r.right - s.cx) / 2, (r.bottom - s.cy) / 2, reinterpret_cast<HICON>(image_),
                           0, 0, 0, nullptr, DI_NORMAL);
            }
            return;
        }
        HBRUSH bg = ControlColor(dc, WM_CTLCOLORBTN);
        FillRect(dc, &r, bg);
        COLORREF textColor = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
        int lh = look::LineHeight(Font());
        if (type == BS_GROUPBOX) {
            RECT frame{r.left, r.top + lh / 2, r.right, r.bottom};
            look::EtchedFrame(dc, frame);
            if (!text.empty()) {
                SIZE ext{};
                HGDIOBJ old = SelectObject(dc, Font());
                GetTextExtentPoint32(dc, text.c_str(), -1, &ext);
                SelectObject(dc, old);
                RECT label{r.left + 8, r.top, r.left + 8 + ext.cx + 4, r.top + lh};
                FillRect(dc, &label, bg);
                label.left += 2;
                look::Text(dc, text.c_str(), label, DT_LEFT | DT_TOP | DT_SINGLELINE, textColor, Font());
            }
            return;
        }
        int box = 13;
        int top = r.top + (r.bottom - r.top - box) / 2;
        bool leftText = (Style() & BS_LEFTTEXT) != 0;
        RECT b{leftText ? r.right - box : r.left, top, leftText ? r.right : r.left + box, top + box};
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            look::RadioDot(dc, b, (state_ & 3) != 0, enabled);
        else
            look::CheckBox(dc, b, state_ & 3, enabled);
        RECT t{leftText ? r.left : b.right + 4, r.top, leftText ? b.left - 4 : r.right, r.bottom};
        look::Text(dc, text.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColor, Font());
        if (focused && !text.empty()) {
            SIZE ext{};
            HGDIOBJ old = SelectObject(dc, Font());
            GetTextExtentPoint32(dc, text.c_str(), -1, &ext);
            SelectObject(dc, old);
            int mid = (r.top + r.bottom) / 2;
            RECT f{t.left - 1, mid - lh / 2 - 1, std::min<LONG>(t.left + ext.cx + 1, t.right),
                   mid + lh / 2 + 1};
            look::FocusRect(dc, f);
        }
    }

  private:
    DWORD Kind() const { return Style() & BS_TYPEMASK; }

    bool Inside(LPARAM lParam) const {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r = Client();
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    }

    void SetPushed(bool pushed) {
        UINT next = pushed ? (state_ | BST_PUSHED) : (state_ & ~BST_PUSHED);
        if (next != state_) {
            state_ = next;
            RedrawChange(ODA_SELECT);
        }
    }

    // The owner draws the button into `dc`; `action` says what changed.
    void OwnerDraw(HDC dc, UINT action) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(Id());
        dis.itemAction = action;
        dis.itemState = ((state_ & BST_PUSHED) ? ODS_SELECTED : 0) | ((state_ & BST_FOCUS) ? ODS_FOCUS : 0) |
                        (Enabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd_;
        dis.hDC = dc;
        dis.rcItem = Client();
        if (HWND p = Parent())
            SendMessage(p, WM_DRAWITEM, WPARAM(Id()), LPARAM(reinterpret_cast<uintptr_t>(&dis)));
    }

    // A change of the pressed or focus state: an owner-drawn button is drawn at once with
    // the action that names the change (its owner may draw only what changed), the others
    // are repainted.
    void RedrawChange(UINT action) {
        if (Kind() == BS_OWNERDRAW && IsWindowVisible(hwnd_)) {
            if (HDC dc = GetDC(hwnd_)) {
                OwnerDraw(dc, action);
                ReleaseDC(hwnd_, dc);
                return;
            }
        }
        Redraw();
    }

    void Click() {
        switch (Kind()) {
        case BS_AUTOCHECKBOX:
            SendMessage(hwnd_, BM_SETCHECK, (state_ & 3) ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        case BS_AUTO3STATE:
            SendMessage(hwnd_, BM_SETCHECK, ((state_ & 3) + 1) % 3, 0);
            break;
        case BS_AUTORADIOBUTTON:
            CheckInGroup();
            break;
        default:
            break;
        }
        NotifyCommand(BN_CLICKED);
    }

    // Checks this automatic radio button and clears the others of its group: the siblings
    // from the nearest WS_GROUP at or before it up to the next WS_GROUP.
    void CheckInGroup() {
        HWND parent = GetParent(hwnd_);
        if (!parent) {
            SendMessage(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
            return;
        }
        std::vector<HWND> siblings;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            siblings.push_back(h);
        size_t self = 0;
        while (self < siblings.size() && siblings[self] != hwnd_)
            ++self;
        if (self == siblings.size())
            return;
        size_t first = self;
        while (first > 0 && !(GetWindowLongPtr(siblings[first], GWL_STYLE) & WS_GROUP))
            --first;
        for (size_t i = first; i < siblings.size(); ++i) {
            if (i > first && (GetWindowLongPtr(siblings[i], GWL_STYLE) & WS_GROUP))
                break;
            HWND h = siblings[i];
            if (h == hwnd_)
                continue;
            DWORD style = DWORD(GetWindowLongPtr(h, GWL_STYLE));
            if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && GetClassNameOf(h) == WC_BUTTON)
                SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        SendMessage(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
    }

    UINT state_ = 0;
    bool tracking_ = false;
    bool spaceDown_ = false;
    HANDLE image_ = nullptr;
    UINT imageType_ = IMAGE_BITMAP;
};

} // namespace

void RegisterButtonClass() {
    RegisterControlClass(WC_BUTTON, MakeControl<ButtonControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
