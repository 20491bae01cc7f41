#include "platform/ui/controls/ProgressControl.h"

// The progress bar class: a range, a position and a step; drawn as a sunken well with a
// filled bar (in blocks unless PBS_SMOOTH).
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>

namespace ui {

namespace {

class ProgressControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case PBM_SETRANGE: {
            LRESULT old = MAKELONG(WORD(low_), WORD(high_));
            SetRange(int(LOWORD(lParam)), int(HIWORD(lParam)));
            return old;
        }
        case PBM_SETRANGE32: {
            LRESULT old = MAKELONG(WORD(low_), WORD(high_));
            SetRange(int(int32_t(wParam)), int(int32_t(lParam)));
            return old;
        }
        case PBM_GETRANGE: {
            if (lParam) {
                auto* r = reinterpret_cast<PBRANGE*>(lParam);
                r->iLow = low_;
                r->iHigh = high_;
            }
            return wParam ? low_ : high_;
        }
        case PBM_SETPOS:
            return SetPos(int(int32_t(wParam)));
        case PBM_DELTAPOS:
            return SetPos(pos_ + int(int32_t(wParam)));
        case PBM_SETSTEP: {
            int old = step_;
            step_ = int(int32_t(wParam));
            return old;
        }
        case PBM_STEPIT: {
            // Stepping past the end starts again from the beginning.
            int next = pos_ + step_;
            if (next > high_)
                next = low_ + (next - high_);
            return SetPos(next);
        }
        case PBM_GETPOS:
            return pos_;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        look::Fill(dc, c, GetSysColor(COLOR_BTNFACE));
        look::SunkenEdge(dc, c);
        RECT in{c.left + 2, c.top + 2, c.right - 2, c.bottom - 2};
        if (high_ <= low_ || in.right <= in.left)
            return;
        bool vertical = (Style() & PBS_VERTICAL) != 0;
        int span = vertical ? in.bottom - in.top : in.right - in.left;
        int filled = int(int64_t(span) * (pos_ - low_) / (high_ - low_));
        COLORREF bar = GetSysColor(COLOR_HIGHLIGHT);
        if (Style() & PBS_SMOOTH) {
            RECT f = vertical ? RECT{in.left, in.bottom - filled, in.right, in.bottom}
                              : RECT{in.left, in.top, in.left + filled, in.bottom};
            look::Fill(dc, f, bar);
            return;
        }
        int thick = vertical ? in.right - in.left : in.bottom - in.top;
        int block = std::max(4, thick * 2 / 3);
        for (int at = 0; at < filled; at += block + 2) {
            int len = std::min(block, span - at);
            RECT f = vertical ? RECT{in.left + 1, in.bottom - at - len, in.right - 1, in.bottom - at}
                              : RECT{in.left + at, in.top + 1, in.left + at + len, in.bottom - 1};
            look::Fill(dc, f, bar);
        }
    }

  private:
    void SetRange(int low, int high) {
        low_ = low;
        high_ = high;
        pos_ = std::clamp(pos_, std::min(low_, high_), std::max(low_, high_));
        Redraw();
    }

    int SetPos(int pos) {
        int old = pos_;
        pos_ = std::clamp(pos, std::min(low_, high_), std::max(low_, high_));
        if (pos_ != old)
            Redraw();
        return old;
    }

    int low_ = 0;
    int high_ = 100;
    int pos_ = 0;
    int step_ = 10;
};

} // namespace

void RegisterProgressClass() {
    RegisterControlClass(PROGRESS_CLASS, MakeControl<ProgressControl>, CS_PARENTDC, nullptr);
}

} // namespace ui
