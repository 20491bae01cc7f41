#include "platform/ui/controls/ScrollBarControl.h"

// The scroll bar class (SBS_HORZ, SBS_VERT). It tells its parent what the user did with
// WM_HSCROLL or WM_VSCROLL and moves its thumb only when told (SetScrollPos), as the
// originals do; only dragging the thumb moves it on its own. Holding an arrow or the
// track repeats the step on a timer.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>

namespace ui {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 80;

enum class Part { None, ArrowLow, TrackLow, Thumb, TrackHigh, ArrowHigh };

class ScrollBarControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case SBM_SETPOS: {
            int old = pos_;
            pos_ = Clamp(int(int32_t(wParam)));
            if (lParam)
                Redraw();
            return old;
        }
        case SBM_GETPOS:
            return pos_;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            int old = pos_;
            min_ = int(int32_t(wParam));
            max_ = int(int32_t(lParam));
            pos_ = Clamp(pos_);
            if (message == SBM_SETRANGEREDRAW)
                Redraw();
            return old;
        }
        case SBM_GETRANGE:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = min_;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = max_;
            return 0;
        case SBM_SETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!si)
                return pos_;
            if (si->fMask & SIF_RANGE) {
                min_ = si->nMin;
                max_ = si->nMax;
            }
            if (si->fMask & SIF_PAGE)
                page_ = si->nPage;
            if (si->fMask & SIF_POS)
                pos_ = si->nPos;
            pos_ = Clamp(pos_);
            if (wParam)
                Redraw();
            return pos_;
        }
        case SBM_GETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!si)
                return FALSE;
            if (si->fMask & SIF_RANGE) {
                si->nMin = min_;
                si->nMax = max_;
            }
            if (si->fMask & SIF_PAGE)
                si->nPage = page_;
            if (si->fMask & SIF_POS)
                si->nPos = pos_;
            if (si->fMask & SIF_TRACKPOS)
                si->nTrackPos = dragging_ ? trackPos_ : pos_;
            return TRUE;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            pressed_ = HitTest(p);
            if (pressed_ == Part::None)
                return 0;
            SetCapture(hwnd_);
            if (pressed_ == Part::Thumb) {
                dragging_ = true;
                trackPos_ = pos_;
                grabOffset_ = Along(p) - ThumbRect().first;
            } else {
                Fire();
                SetTimer(hwnd_, kRepeatTimer, kFirstDelay, nullptr);
            }
            Redraw();
            return 0;
        }
        case WM_MOUSEMOVE:
            if (dragging_) {
                int newPos =
                    PosFromThumb(Along(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) - grabOffset_);
                if (newPos != trackPos_) {
                    trackPos_ = newPos;
                    Send(SB_THUMBTRACK, trackPos_);
                    Redraw();
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (pressed_ != Part::None)
                Finish(true);
            return 0;
        case WM_CAPTURECHANGED:
            if (pressed_ != Part::None && HandleFromValue(uintptr_t(lParam)) != hwnd_)
                Finish(false);
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer && pressed_ != Part::None && pressed_ != Part::Thumb) {
                SetTimer(hwnd_, kRepeatTimer, kRepeatDelay, nullptr);
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(hwnd_, &p);
                if (HitTest(p) == pressed_)
                    Fire();
            }
            return 0;
        case WM_KEYDOWN: {
            int code = -1;
            switch (wParam) {
            case VK_UP:
            case VK_LEFT:
                code = SB_LINEUP;
                break;
            case VK_DOWN:
            case VK_RIGHT:
                code = SB_LINEDOWN;
                break;
            case VK_PRIOR:
                code = SB_PAGEUP;
                break;
            case VK_NEXT:
                code = SB_PAGEDOWN;
                break;
            case VK_HOME:
                code = SB_TOP;
                break;
            case VK_END:
                code = SB_BOTTOM;
                break;
            default:
                break;
            }
            if (code >= 0) {
                Send(code, pos_);
                Send(SB_ENDSCROLL, pos_);
            }
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        bool enabled = Enabled() && max_ > min_;
        look::Fill(dc, c, GetSysColor(COLOR_SCROLLBAR));
        int a = ArrowSize();
        bool vert = Vertical();
        RECT low = vert ? RECT{0, 0, c.right, a} : RECT{0, 0, a, c.bottom};
        RECT high = vert ? RECT{0, c.bottom - a, c.right, c.bottom} : RECT{c.right - a, 0, c.right, c.bottom};
        look::ArrowButton(dc, low, vert ? look::Arrow::Up : look::Arrow::Left, pressed_ == Part::ArrowLow,
                          enabled);
        look::ArrowButton(dc, high, vert ? look::Arrow::Down : look::Arrow::Right,
                          pressed_ == Part::ArrowHigh, enabled);
        if (!enabled)
            return;
        if (pressed_ == Part::TrackLow || pressed_ == Part::TrackHigh) {
            auto [t0, t1] = ThumbRect();
            int s = pressed_ == Part::TrackLow ? a : t1;
            int e = pressed_ == Part::TrackLow ? t0 : Length() - a;
            RECT tr = vert ? RECT{0, s, c.right, e} : RECT{s, 0, e, c.bottom};
            look::Fill(dc, tr, GetSysColor(COLOR_3DDKSHADOW));
        }
        auto [t0, t1] = ThumbRect();
        RECT thumb = vert ? RECT{0, t0, c.right, t1} : RECT{t0, 0, t1, c.bottom};
        look::Fill(dc, thumb, GetSysColor(COLOR_BTNFACE));
        look::RaisedEdge(dc, thumb);
    }

  private:
    bool Vertical() const { return (Style() & SBS_VERT) != 0; }
    int Length() const {
        RECT c = Client();
        return Vertical() ? c.bottom : c.right;
    }
    int Breadth() const {
        RECT c = Client();
        return Vertical() ? c.right : c.bottom;
    }
    int ArrowSize() const { return std::min(Breadth(), Length() / 2); }
    int Along(POINT p) const { return Vertical() ? p.y : p.x; }

    int MaxPos() const {
        if (page_ > 0)
            return std::max(min_, max_ - int(page_) + 1);
        return max_;
    }
    int Clamp(int p) const { return std::clamp(p, std::min(min_, MaxPos()), std::max(min_, MaxPos())); }

    std::pair<int, int> ThumbRect() const {
        int a = ArrowSize();
        int track = std::max(0, Length() - 2 * a);
        int span = max_ - min_ + 1;
        int size = page_ > 0 ? int(int64_t(track) * int64_t(page_) / std::max(1, span)) : Breadth();
        size = std::clamp(size, std::min(8, track), track);
        int range = MaxPos() - min_;
        int p = dragging_ ? trackPos_ : pos_;
        int off = range > 0 ? int(int64_t(track - size) * (p - min_) / range) : 0;
        return {a + off, a + off + size};
    }

    int PosFromThumb(int start) const {
        int a = ArrowSize();
        auto [t0, t1] = ThumbRect();
        int size = t1 - t0;
        int track = std::max(1, Length() - 2 * a - size);
        int range = MaxPos() - min_;
        int off = std::clamp(start - a, 0, track);
        return Clamp(min_ + int((int64_t(off) * range + track / 2) / track));
    }

    Part HitTest(POINT p) const {
        RECT c = Client();
        if (p.x < 0 || p.y < 0 || p.x >= c.right || p.y >= c.bottom || max_ <= min_)
            return Part::None;
        int v = Along(p), a = ArrowSize();
        if (v < a)
            return Part::ArrowLow;
        if (v >= Length() - a)
            return Part::ArrowHigh;
        auto [t0, t1] = ThumbRect();
        if (v < t0)
            return Part::TrackLow;
        if (v >= t1)
            return Part::TrackHigh;
        return Part::Thumb;
    }

    void Send(int code, int pos) {
        HWND p = Parent();
        if (p)
            SendMessage(p, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                        LPARAM(HandleValue(hwnd_)));
    }

    void Fire() {
        switch (pressed_) {
        case Part::ArrowLow:
            Send(SB_LINEUP, pos_);
            break;
        case Part::ArrowHigh:
            Send(SB_LINEDOWN, pos_);
            break;
        case Part::TrackLow:
            Send(SB_PAGEUP, pos_);
            break;
        case Part::TrackHigh:
            Send(SB_PAGEDOWN, pos_);
            break;
        default:
            break;
        }
    }

    void Finish(bool released) {
        Part was = pressed_;
        pressed_ = Part::None;
        KillTimer(hwnd_, kRepeatTimer);
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        if (was == Part::Thumb) {
            dragging_ = false;
            if (released)
                Send(SB_THUMBPOSITION, trackPos_);
        }
        Send(SB_ENDSCROLL, pos_);
        Redraw();
    }

    int min_ = 0;
    int max_ = 100;
    UINT page_ = 0;
    int pos_ = 0;
    Part pressed_ = Part::None;
    bool dragging_ = false;
    int trackPos_ = 0;
    int grabOffset_ = 0;
};

} // namespace

void RegisterScrollBarClass() {
    RegisterControlClass(WC_SCROLLBAR, MakeControl<ScrollBarControl>, CS_DBLCLKS | CS_PARENTDC, nullptr);
}

} // namespace ui
