#include "platform/ui/controls/UpDownControl.h"

// The up-down (spin) class: two arrow buttons. A press asks the parent with UDN_DELTAPOS
// (which may refuse), then moves the position within the range (wrapping with UDS_WRAP),
// writes it into the buddy with UDS_SETBUDDYINT and tells the parent with WM_VSCROLL (or
// WM_HSCROLL for UDS_HORZ) SB_THUMBPOSITION. Holding the button repeats on a timer.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ui {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelay = 500;
constexpr UINT kRepeatDelay = 100;

class UpDownControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_CREATE: {
            LRESULT r = Default(message, wParam, lParam);
            if (Style() & UDS_AUTOBUDDY) {
                HWND prev = GetWindow(hwnd_, GW_HWNDPREV);
                if (prev)
                    SetBuddy(prev);
            }
            return r;
        }
        case UDM_SETRANGE:
            min_ = short(HIWORD(lParam));
            max_ = short(LOWORD(lParam));
            pos_ = std::clamp(pos_, std::min(min_, max_), std::max(min_, max_));
            return 0;
        case UDM_GETRANGE:
            return MAKELONG(WORD(short(max_)), WORD(short(min_)));
        case UDM_SETRANGE32:
            min_ = int(int32_t(wParam));
            max_ = int(int32_t(lParam));
            pos_ = std::clamp(pos_, std::min(min_, max_), std::max(min_, max_));
            return 0;
        case UDM_GETRANGE32:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = min_;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = max_;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            int old = pos_;
            int v = message == UDM_SETPOS ? int(short(LOWORD(lParam))) : int(int32_t(lParam));
            pos_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
            UpdateBuddy();
            return message == UDM_SETPOS ? LRESULT(short(old)) : LRESULT(old);
        }
        case UDM_GETPOS: {
            ReadBuddy();
            return MAKELONG(WORD(short(pos_)), 0);
        }
        case UDM_GETPOS32:
            ReadBuddy();
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = FALSE;
            return pos_;
        case UDM_SETBUDDY: {
            HWND old = buddy_;
            SetBuddy(HandleFromValue(uintptr_t(wParam)));
            return LRESULT(HandleValue(old));
        }
        case UDM_GETBUDDY:
            return LRESULT(HandleValue(buddy_));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            pressed_ = UpperHalf(p) ? 1 : -1;
            SetCapture(hwnd_);
            Redraw();
            Step(pressed_);
            if (pressed_ != 0)
                SetTimer(hwnd_, kRepeatTimer, kFirstDelay, nullptr);
            return 0;
        }
        case WM_LBUTTONUP:
            if (pressed_ != 0)
                Release();
            return 0;
        case WM_CAPTURECHANGED:
            if (pressed_ != 0 && HandleFromValue(uintptr_t(lParam)) != hwnd_)
                Release();
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer && pressed_ != 0) {
                SetTimer(hwnd_, kRepeatTimer, kRepeatDelay, nullptr);
                Step(pressed_);
            }
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }

    // The buddy's arrow keys step the control (UDS_ARROWKEYS); the buddy's own procedure
    // is not replaced, the dialog manager passes these keys on.
    void ArrowKey(bool up) { Step(up ? 1 : -1); }

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        bool enabled = Enabled();
        bool horz = (Style() & UDS_HORZ) != 0;
        RECT a = c, b = c;
        if (horz) {
            a.right = b.left = c.right / 2;
            look::ArrowButton(dc, a, look::Arrow::Left, pressed_ == -1, enabled);
            look::ArrowButton(dc, b, look::Arrow::Right, pressed_ == 1, enabled);
        } else {
            a.bottom = b.top = c.bottom / 2;
            look::ArrowButton(dc, a, look::Arrow::Up, pressed_ == 1, enabled);
            look::ArrowButton(dc, b, look::Arrow::Down, pressed_ == -1, enabled);
        }
    }

  private:
    bool UpperHalf(POINT p) const {
        RECT c = Client();
        if (Style() & UDS_HORZ)
            return p.x >= c.right / 2;
        return p.y < c.bottom / 2;
    }

    void Release() {
        pressed_ = 0;
        KillTimer(hwnd_, kRepeatTimer);
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        Redraw();
    }

    void SetBuddy(HWND buddy) {
        buddy_ = buddy && IsWindow(buddy) ? buddy : nullptr;
        if (!buddy_)
            return;
        DWORD style = Style();
        if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
            // Sits against the buddy's side, as tall as it, inside the buddy's old width.
            RECT br;
            GetWindowRect(buddy_, &br);
            HWND parent = GetParent(hwnd_);
            POINT tl{br.left, br.top};
            POINT brp{br.right, br.bottom};
            if (parent) {
                ScreenToClient(parent, &tl);
                ScreenToClient(parent, &brp);
            }
            RECT own = Client();
            int w = own.right > 0 ? own.right : 16;
            int h = brp.y - tl.y;
            if (style & UDS_ALIGNRIGHT) {
                MoveWindow(buddy_, tl.x, tl.y, std::max<int>(0, brp.x - tl.x - w), h, TRUE);
                MoveWindow(hwnd_, brp.x - w, tl.y, w, h, TRUE);
            } else {
                MoveWindow(buddy_, tl.x + w, tl.y, std::max<int>(0, brp.x - tl.x - w), h, TRUE);
                MoveWindow(hwnd_, tl.x, tl.y, w, h, TRUE);
            }
        }
        UpdateBuddy();
    }

    void UpdateBuddy() {
        if (!buddy_ || !(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy_))
            return;
        std::string s = std::to_string(pos_);
        if (!(Style() & UDS_NOTHOUSANDS) && std::abs(pos_) >= 1000) {
            std::string digits = std::to_string(std::abs(pos_));
            std::string grouped;
            for (size_t i = 0; i < digits.size(); ++i) {
                if (i > 0 && (digits.size() - i) % 3 == 0)
                    grouped += ',';
                grouped += digits[i];
            }
            s = (pos_ < 0 ? "-" : "") + grouped;
        }
        SetWindowText(buddy_, s.c_str());
    }

    void ReadBuddy() {
        if (!buddy_ || !(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy_))
            return;
        std::string t = GetWindowTextOf(buddy_);
        std::string digits;
        for (char ch : t)
            if ((ch >= '0' && ch <= '9') || (ch == '-' && digits.empty()))
                digits += ch;
        if (digits.empty() || digits == "-")
            return;
        long v = std::strtol(digits.c_str(), nullptr, 10);
        pos_ = int(std::clamp<long>(v, std::min(min_, max_), std::max(min_, max_)));
    }

    // The upper (or right) arrow moves toward the maximum. The delta the parent sees says
    // which way the position moves: reversed ranges (the default 100 down to 0) make the
    // upper arrow a negative step.
    void Step(int direction) {
        ReadBuddy();
        int delta = (min_ <= max_) ? direction : -direction;
        NMUPDOWN nm;
        nm.iPos = pos_;
        nm.iDelta = delta;
        if (NotifyParent(nm.hdr, UDN_DELTAPOS) != 0)
            return;
        if (!IsWindow(hwnd_))
            return;
        int lo = std::min(min_, max_), hi = std::max(min_, max_);
        int next = pos_ + nm.iDelta;
        if (next > hi)
            next = (Style() & UDS_WRAP) ? lo : hi;
        else if (next < lo)
            next = (Style() & UDS_WRAP) ? hi : lo;
        if (next != pos_) {
            pos_ = next;
            UpdateBuddy();
        }
        HWND p = Parent();
        if (p)
            SendMessage(p, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos_),
                        LPARAM(HandleValue(hwnd_)));
    }

    int min_ = 100;
    int max_ = 0;
    int pos_ = 0;
    int pressed_ = 0;
    HWND buddy_ = nullptr;
};

} // namespace

void RegisterUpDownClass() {
    RegisterControlClass(UPDOWN_CLASS, MakeControl<UpDownControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
