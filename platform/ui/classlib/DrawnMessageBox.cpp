#include "platform/ui/classlib/DrawnMessageBox.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlLook.h"
#include "platform/ui/classlib/Dialog.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 21;
constexpr UINT kShowBoxMessage = WM_APP + 0x3F01;

struct ButtonSpec {
    int id;
    const char* text;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO:
        return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "キャンセル"}};
    default:
        return {{IDOK, "OK"}};
    }
}

class CMessageBoxDialog : public CDialog {
  public:
    CMessageBoxDialog(const MessageBoxRequest& r, const DialogTemplate* t, CWnd* owner)
        : CDialog(t, owner), request_(r), buttons_(ButtonsOf(r.type)) {}

  protected:
    BOOL OnInitDialog() override {
        const int margin = 12, iconSize = 32, gap = 10, buttonH = 24, buttonGap = 8;
        HFONT font = look::UiFont();
        RECT work{};
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        int maxText = std::max(200, int(work.right - work.left) * 3 / 5);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        RECT tr{0, 0, maxText, 0};
        DrawText(dc, request_.text.c_str(), -1, &tr,
                 DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        int buttonW = 80;
        for (const ButtonSpec& b : buttons_) {
            SIZE ext{};
            GetTextExtentPoint32(dc, b.text, -1, &ext);
            buttonW = std::max(buttonW, int(ext.cx) + 24);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        bool icon = (request_.type & MB_ICONMASK) != 0;
        int textX = margin + (icon ? iconSize + gap : 0);
        int textW = std::max<int>(tr.right, 60);
        int textH = std::max<int>(tr.bottom, icon ? iconSize : 0);
        int rowW = int(buttons_.size()) * buttonW + (int(buttons_.size()) - 1) * buttonGap;
        int clientW = std::max(textX + textW + margin, rowW + 2 * margin);
        int buttonsY = margin + textH + 16;
        int clientH = buttonsY + buttonH + margin;
        if (icon) {
            HWND h = ::CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, margin, margin,
                                      iconSize, iconSize, m_hWnd, reinterpret_cast<HMENU>(uintptr_t(kIconId)),
                                      nullptr, nullptr);
            (void)h;
        }
        HWND text = ::CreateWindowEx(0, WC_STATIC, request_.text.c_str(),
                                     WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textX,
                                     margin + (textH - int(tr.bottom)) / 2, textW, tr.bottom, m_hWnd,
                                     reinterpret_cast<HMENU>(uintptr_t(kTextId)), nullptr, nullptr);
        ::SendMessage(text, WM_SETFONT, WPARAM(reinterpret_cast<uintptr_t>(font)), FALSE);
        UINT defIndex = (request_.type & 0x0F00) >> 8;
        if (defIndex >= buttons_.size())
            defIndex = 0;
        int x = (clientW - rowW) / 2;
        HWND focus = nullptr;
        for (size_t i = 0; i < buttons_.size(); ++i) {
            DWORD style =
                WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            if (i == 0)
                style |= WS_GROUP;
            HWND b =
                ::CreateWindowEx(0, WC_BUTTON, buttons_[i].text, style, x, buttonsY, buttonW, buttonH, m_hWnd,
                                 reinterpret_cast<HMENU>(uintptr_t(buttons_[i].id)), nullptr, nullptr);
            ::SendMessage(b, WM_SETFONT, WPARAM(reinterpret_cast<uintptr_t>(font)), FALSE);
            if (i == defIndex) {
                focus = b;
                m_nDefId = buttons_[i].id;
            }
            x += buttonW + buttonGap;
        }
        RECT wr, cr;
        ::GetWindowRect(m_hWnd, &wr);
        ::GetClientRect(m_hWnd, &cr);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, clientW + (wr.right - wr.left) - cr.right,
                       clientH + (wr.bottom - wr.top) - cr.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow(m_pParentWnd);
        if (focus)
            ::SetFocus(focus);
        return FALSE; // the focus is set
    }

    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        int id = LOWORD(wParam);
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        if (id == IDCANCEL && !Has(IDCANCEL)) {
            // Escape or the close box: a box without Cancel closes only when it is a plain
            // OK box, and then answers OK.
            if (buttons_.size() == 1 && Has(IDOK))
                EndDialog(IDOK);
            return TRUE;
        }
        if (Has(id))
            EndDialog(id);
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DRAWITEM && wParam == kIconId) {
            DrawIcon(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        if (message == WM_CLOSE) {
            OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

  private:
    bool Has(int id) const {
        return std::any_of(buttons_.begin(), buttons_.end(),
                           [id](const ButtonSpec& b) { return b.id == id; });
    }

    // The kind's sign: a red disc with a cross, a yellow triangle with "!", a blue disc
    // with "i" or "?".
    void DrawIcon(const DRAWITEMSTRUCT& dis) {
        HDC dc = dis.hDC;
        RECT r = dis.rcItem;
        look::Fill(dc, r, GetSysColor(COLOR_BTNFACE));
        UINT kind = request_.type & MB_ICONMASK;
        int size = std::min(r.right - r.left, r.bottom - r.top);
        COLORREF fill = kind == MB_ICONHAND          ? RGB(200, 30, 30)
                        : kind == MB_ICONEXCLAMATION ? RGB(240, 200, 40)
                                                     : RGB(30, 80, 200);
        const char* sign = kind == MB_ICONHAND          ? "×"
                           : kind == MB_ICONEXCLAMATION ? "!"
                           : kind == MB_ICONQUESTION    ? "?"
                                                        : "i";
        double c = size / 2.0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                double px = x + 0.5, py = y + 0.5;
                bool inside;
                if (kind == MB_ICONEXCLAMATION) {
                    // A triangle with its point at the top.
                    double half = (py / size) * c;
                    inside = py >= 1 && py <= size - 1 && px >= c - half && px <= c + half;
                } else {
                    double dx = px - c, dy = py - c;
                    inside = dx * dx + dy * dy <= (c - 0.5) * (c - 0.5);
                }
                if (inside)
                    SetPixel(dc, r.left + x, r.top + y, fill);
            }
        }
        LOGFONT lf{};
        GetObject(look::UiBoldFont(), sizeof(lf), &lf);
        lf.lfHeight = -size * 2 / 3;
        HFONT big = CreateFontIndirect(&lf);
        RECT t = r;
        if (kind == MB_ICONEXCLAMATION)
            t.top += size / 6;
        look::Text(dc, sign, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   kind == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255), big);
        DeleteObject(big);
    }

    MessageBoxRequest request_;
    std::vector<ButtonSpec> buttons_;
};

// Keeps the other top-level windows disabled while a task-modal box without an owner runs.
class TaskModalScope {
  public:
    explicit TaskModalScope(bool active) {
        if (!active)
            return;
        EnumWindows(
            [](HWND h, LPARAM self) -> BOOL {
                auto* scope = reinterpret_cast<TaskModalScope*>(self);
                if (IsWindowVisible(h) && IsWindowEnabled(h)) {
                    EnableWindow(h, FALSE);
                    scope->disabled_.push_back(h);
                }
                return TRUE;
            },
            LPARAM(reinterpret_cast<uintptr_t>(this)));
    }
    ~TaskModalScope() {
        for (HWND h : disabled_)
            if (IsWindow(h))
                EnableWindow(h, TRUE);
    }

  private:
    std::vector<HWND> disabled_;
};

LRESULT RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kShowBoxMessage && lParam)
        return ShowDrawnMessageBox(*reinterpret_cast<const MessageBoxRequest*>(lParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

int ShowDrawnMessageBox(const MessageBoxRequest& request) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 60;
    t.cy = 30;
    t.caption = request.caption;
    HWND owner = request.owner && IsWindow(request.owner) ? request.owner : nullptr;
    bool taskModal = !owner && (request.type & MB_TASKMODAL);
    TaskModalScope scope(taskModal);
    CMessageBoxDialog box(request, &t, owner ? CWnd::FromHandle(owner) : nullptr);
    INT_PTR r = box.DoModal();
    return r > 0 ? int(r) : FirstButtonOf(request.type);
}

DrawnMessageBoxSink::DrawnMessageBoxSink() : uiThread_(std::this_thread::get_id()) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, "MqMessageBoxRelay", &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = RelayProc;
        wc.lpszClassName = "MqMessageBoxRelay";
        RegisterClass(&wc);
    }
    relay_ = CreateWindowEx(WS_EX_TOOLWINDOW, "MqMessageBoxRelay", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            nullptr, nullptr);
    previous_ = SetMessageBoxSink(this);
}

DrawnMessageBoxSink::~DrawnMessageBoxSink() {
    SetMessageBoxSink(previous_);
    if (relay_ && IsWindow(relay_))
        DestroyWindow(relay_);
}

int DrawnMessageBoxSink::Show(const MessageBoxRequest& request) {
    if (std::this_thread::get_id() == uiThread_)
        return ShowDrawnMessageBox(request);
    // Another thread: the user-interface thread shows it; this one waits for the answer.
    if (!relay_)
        return FirstButtonOf(request.type);
    LRESULT r = SendMessage(relay_, kShowBoxMessage, 0, LPARAM(reinterpret_cast<uintptr_t>(&request)));
    return r > 0 ? int(r) : FirstButtonOf(request.type);
}
