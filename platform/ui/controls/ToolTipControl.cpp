#include "platform/ui/controls/ToolTipControl.h"

// The tool tip class: tools are windows (TTF_IDISHWND) or rectangles of a window; the
// owner relays its mouse messages (TTM_RELAYEVENT) and the tip shows near the pointer once
// it has rested on a tool for the initial delay, and goes after the auto-pop delay, a
// press or when the pointer leaves the tool.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlBase.h"
#include "platform/ui/controls/ControlLook.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// While a tip waits or shows: is the pointer still over its tool? A pointer that jumps off
// the tool straight out of the windows that relay their moves sends no move that says so.
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheckMs = 100;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect;
    std::string text;
    bool callback = false;
    LPARAM lParam = 0;
};

class ToolTipControl : public ControlBase {
  public:
    using ControlBase::ControlBase;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NCCREATE:
            // A tip is a top-level popup that never takes activation.
            SetWindowLongPtr(hwnd_, GWL_EXSTYLE,
                             GetWindowLongPtr(hwnd_, GWL_EXSTYLE) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                                 WS_EX_NOACTIVATE);
            return Default(message, wParam, lParam);
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case TTM_ADDTOOL: {
            auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            if (!ti || !ti->hwnd)
                return FALSE;
            Tool t;
            t.flags = ti->uFlags;
            t.hwnd = ti->hwnd;
            t.id = ti->uId;
            t.rect = ti->rect;
            t.lParam = ti->lParam;
            t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
            if (!t.callback && ti->lpszText)
                t.text = ti->lpszText;
            tools_.push_back(t);
            return TRUE;
        }
        case TTM_DELTOOL: {
            auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            if (!ti)
                return 0;
            int i = Index(ti->hwnd, ti->uId);
            if (i >= 0) {
                if (i == current_)
                    Pop();
                tools_.erase(tools_.begin() + i);
                if (current_ > i)
                    --current_;
                if (hover_ == i)
                    hover_ = -1;
                else if (hover_ > i)
                    --hover_;
            }
            return 0;
        }
        case TTM_NEWTOOLRECT:
        case TTM_UPDATETIPTEXT: {
            auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            int i = ti ? Index(ti->hwnd, ti->uId) : -1;
            if (i < 0)
                return 0;
            if (message == TTM_NEWTOOLRECT) {
                tools_[size_t(i)].rect = ti->rect;
            } else {
                tools_[size_t(i)].callback = ti->lpszText == LPSTR_TEXTCALLBACK;
                tools_[size_t(i)].text = (!tools_[size_t(i)].callback && ti->lpszText) ? ti->lpszText : "";
                if (i == current_)
                    Show(i);
            }
            return 0;
        }
        case TTM_GETTOOLCOUNT:
            return LRESULT(tools_.size());
        case TTM_ACTIVATE:
            active_ = wParam != 0;
            if (!active_) {
                Pop();
                KillTimer(hwnd_, kShowTimer);
                hover_ = -1;
            }
            return 0;
        case TTM_SETDELAYTIME: {
            int v = int(short(LOWORD(lParam)));
            switch (int(wParam)) {
            case TTDT_AUTOMATIC:
                initial_ = v < 0 ? 500 : v;
                autoPop_ = initial_ * 10;
                break;
            case TTDT_INITIAL:
                initial_ = v < 0 ? 500 : v;
                break;
            case TTDT_AUTOPOP:
                autoPop_ = v < 0 ? 5000 : v;
                break;
            default:
                break;
            }
            return 0;
        }
        case TTM_POP:
            Pop();
            return 0;
        case TTM_RELAYEVENT:
            if (auto* msg = reinterpret_cast<const MSG*>(lParam))
                Relay(*msg);
            return 0;
        case WM_TIMER:
            if (wParam == kShowTimer) {
                KillTimer(hwnd_, kShowTimer);
                if (active_ && hover_ >= 0)
                    Show(hover_);
            } else if (wParam == kPopTimer) {
                Pop();
            } else if (wParam == kLeaveTimer) {
                POINT cursor;
                if (hover_ < 0 || (GetCursorPos(&cursor) && ToolAt(cursor) != hover_))
                    Leave();
            }
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc) override {
        RECT c = Client();
        look::Fill(dc, c, GetSysColor(COLOR_INFOBK));
        look::Frame(dc, c, GetSysColor(COLOR_WINDOWFRAME));
        RECT t{c.left + 4, c.top + 2, c.right - 4, c.bottom - 2};
        look::Text(dc, shown_.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   GetSysColor(COLOR_INFOTEXT), Font());
    }

  private:
    int Index(HWND hwnd, UINT_PTR id) const {
        for (size_t i = 0; i < tools_.size(); ++i)
            if (tools_[i].hwnd == hwnd && tools_[i].id == id)
                return int(i);
        return -1;
    }

    // The tool under a screen point.
    int ToolAt(POINT screen) const {
        for (size_t i = 0; i < tools_.size(); ++i) {
            const Tool& t = tools_[i];
            if (t.flags & TTF_IDISHWND) {
                HWND w = HandleFromValue(uintptr_t(t.id));
                RECT r;
                if (IsWindow(w) && IsWindowVisible(w) && GetWindowRect(w, &r) && screen.x >= r.left &&
                    screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
                    return int(i);
                continue;
            }
            if (!IsWindow(t.hwnd))
                continue;
            POINT p = screen;
            ScreenToClient(t.hwnd, &p);
            if (p.x >= t.rect.left && p.x < t.rect.right && p.y >= t.rect.top && p.y < t.rect.bottom)
                return int(i);
        }
        return -1;
    }

    void Relay(const MSG& msg) {
        if (msg.message == WM_MOUSEMOVE) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (msg.hwnd)
                ClientToScreen(msg.hwnd, &p);
            int tool = ToolAt(p);
            if (tool == hover_)
                return;
            hover_ = tool;
            Pop();
            KillTimer(hwnd_, kShowTimer);
            KillTimer(hwnd_, kLeaveTimer);
            if (tool >= 0 && active_) {
                SetTimer(hwnd_, kShowTimer, UINT(initial_), nullptr);
                SetTimer(hwnd_, kLeaveTimer, kLeaveCheckMs, nullptr);
            }
            return;
        }
        if ((msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) ||
            msg.message == WM_MOUSEWHEEL) {
            // A press ends the tip; it comes back only after the pointer moves to a tool again.
            Pop();
            KillTimer(hwnd_, kShowTimer);
        }
    }

    std::string TextOf(int i) {
        Tool& t = tools_[size_t(i)];
        if (!t.callback)
            return t.text;
        NMTTDISPINFO info;
        info.lParam = t.lParam;
        info.uFlags = t.flags;
        NMHDR& h = info.hdr;
        h.hwndFrom = hwnd_;
        h.idFrom = t.id;
        h.code = TTN_GETDISPINFO;
        SendMessage(t.hwnd, WM_NOTIFY, WPARAM(t.id), LPARAM(reinterpret_cast<uintptr_t>(&info)));
        if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK)
            return info.lpszText;
        info.szText[sizeof(info.szText) - 1] = 0;
        return info.szText;
    }

    void Show(int i) {
        shown_ = TextOf(i);
        if (shown_.empty() || !Valid(i))
            return;
        current_ = i;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font());
        SIZE ext{};
        GetTextExtentPoint32(dc, shown_.c_str(), int(shown_.size()), &ext);
        SelectObject(dc, old);
        DeleteDC(dc);
        POINT cursor;
        GetCursorPos(&cursor);
        int w = ext.cx + 10, h = look::LineHeight(Font()) + 6;
        int x = cursor.x, y = cursor.y + 20;
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        if (work.right > work.left) {
            x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - w));
            if (y + h > work.bottom)
                y = cursor.y - h - 4;
        }
        NMHDR nm;
        nm.hwndFrom = hwnd_;
        nm.idFrom = tools_[size_t(i)].id;
        nm.code = TTN_SHOW;
        HWND owner = tools_[size_t(i)].hwnd;
        SendMessage(owner, WM_NOTIFY, WPARAM(nm.idFrom), LPARAM(reinterpret_cast<uintptr_t>(&nm)));
        SetWindowPos(hwnd_, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Redraw();
        SetTimer(hwnd_, kPopTimer, UINT(std::max(1, autoPop_)), nullptr);
    }

    bool Valid(int i) const { return i >= 0 && i < int(tools_.size()); }

    // The pointer is no longer over the tool it was over: no tip, and a new one only after
    // it moves onto a tool again.
    void Leave() {
        KillTimer(hwnd_, kLeaveTimer);
        KillTimer(hwnd_, kShowTimer);
        hover_ = -1;
        Pop();
    }

    void Pop() {
        KillTimer(hwnd_, kPopTimer);
        if (current_ < 0)
            return;
        int i = current_;
        current_ = -1;
        ShowWindow(hwnd_, SW_HIDE);
        if (Valid(i)) {
            NMHDR nm;
            nm.hwndFrom = hwnd_;
            nm.idFrom = tools_[size_t(i)].id;
            nm.code = TTN_POP;
            SendMessage(tools_[size_t(i)].hwnd, WM_NOTIFY, WPARAM(nm.idFrom),
                        LPARAM(reinterpret_cast<uintptr_t>(&nm)));
        }
    }

    std::vector<Tool> tools_;
    bool active_ = true;
    int hover_ = -1;
    int current_ = -1;
    int initial_ = 500;
    int autoPop_ = 5000;
    std::string shown_;
};

} // namespace

void RegisterToolTipClass() {
    RegisterControlClass(TOOLTIPS_CLASS, MakeControl<ToolTipControl>, CS_SAVEBITS, nullptr);
}

} // namespace ui
