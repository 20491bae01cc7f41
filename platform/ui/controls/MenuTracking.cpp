// TrackPopupMenu: popups of our own look in a loop of their own. The first popup holds the
// mouse capture for the whole menu; keys are taken before they reach the focus window.
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/ControlLook.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/ModalLoop.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckWidth = 22;
constexpr int kSubmenuWidth = 16;

struct Level {
    HMENU menu = nullptr;
    HWND popup = nullptr;
    int hot = -1;
};

struct Tracker {
    std::vector<Level> levels;
    HWND owner = nullptr;
    UINT flags = 0;
    bool done = false;
    UINT chosen = 0;
    // A motion over the owner that ended the menu: handed on to that window afterwards.
    HWND passOnTo = nullptr;
    MSG passOn{};
};

Tracker* g_tracker = nullptr;

std::vector<MenuItem> ItemsOf(HMENU menu) {
    std::vector<MenuItem> out;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MenuItem it;
        UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        if (state & MF_POPUP)
            state &= 0xFF; // the high byte holds the submenu's item count
        it.flags = state;
        it.id = GetMenuItemID(menu, i);
        it.text = GetMenuStringOf(menu, UINT(i), MF_BYPOSITION);
        if (GetSubMenu(menu, i))
            it.flags |= MF_POPUP;
        out.push_back(std::move(it));
    }
    return out;
}

bool Selectable(const MenuItem& it) {
    return !(it.flags & MF_SEPARATOR);
}

bool Enabled(const MenuItem& it) {
    return !(it.flags & (MF_GRAYED | MF_DISABLED));
}

int Height(const MenuItem& it) {
    return (it.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
}

RECT ItemRect(HMENU menu, int index, int width) {
    auto items = ItemsOf(menu);
    int y = 2;
    for (int i = 0; i < index && i < int(items.size()); ++i)
        y += Height(items[size_t(i)]);
    int h = index < int(items.size()) ? Height(items[size_t(index)]) : 0;
    return RECT{2, y, width - 2, y + h};
}

int IndexAt(HMENU menu, POINT client, int width) {
    auto items = ItemsOf(menu);
    for (int i = 0; i < int(items.size()); ++i) {
        RECT r = ItemRect(menu, i, width);
        if (client.x >= 0 && client.x < width && client.y >= r.top && client.y < r.bottom)
            return i;
    }
    return -1;
}

SIZE MeasureMenu(HMENU menu) {
    auto items = ItemsOf(menu);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, look::UiFont());
    int label = 60, accel = 0, height = 4;
    for (const MenuItem& it : items) {
        height += Height(it);
        std::string text = it.text;
        size_t tab = text.find('\t');
        std::string left = text.substr(0, tab);
        SIZE ext{};
        GetTextExtentPoint32(dc, left.c_str(), int(left.size()), &ext);
        label = std::max<int>(label, ext.cx);
        if (tab != std::string::npos) {
            std::string right = text.substr(tab + 1);
            GetTextExtentPoint32(dc, right.c_str(), int(right.size()), &ext);
            accel = std::max<int>(accel, ext.cx + 16);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{kCheckWidth + label + accel + kSubmenuWidth + 8, height};
}

void PaintPopup(HWND hwnd, HDC dc, const Level& level) {
    RECT c;
    GetClientRect(hwnd, &c);
    look::Fill(dc, c, GetSysColor(COLOR_MENU));
    look::RaisedEdge(dc, c);
    auto items = ItemsOf(level.menu);
    for (int i = 0; i < int(items.size()); ++i) {
        const MenuItem& it = items[size_t(i)];
        RECT r = ItemRect(level.menu, i, c.right);
        if (it.flags & MF_SEPARATOR) {
            int y = (r.top + r.bottom) / 2;
            look::Fill(dc, RECT{r.left + 2, y - 1, r.right - 2, y}, GetSysColor(COLOR_3DSHADOW));
            look::Fill(dc, RECT{r.left + 2, y, r.right - 2, y + 1}, GetSysColor(COLOR_3DHIGHLIGHT));
            continue;
        }
        bool hot = i == level.hot;
        bool enabled = Enabled(it);
        if (hot)
            look::Fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF color = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                         : hot    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                  : GetSysColor(COLOR_MENUTEXT);
        if (it.flags & MF_CHECKED) {
            RECT box{r.left + 5, r.top + (kItemHeight - 11) / 2, r.left + 16,
                     r.top + (kItemHeight - 11) / 2 + 11};
            if (it.flags & MFT_RADIOCHECK) {
                RECT dot{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
                look::Fill(dc, dot, color);
            } else {
                for (int k = 0; k < 3; ++k)
                    look::Fill(dc, RECT{box.left + 1 + k, box.top + 5 + k, box.left + 2 + k, box.top + 8 + k},
                               color);
                for (int k = 0; k < 6; ++k)
                    look::Fill(dc,
                               RECT{box.left + 4 + k, box.top + 7 - k, box.left + 5 + k, box.top + 10 - k},
                               color);
            }
        }
        size_t tab = it.text.find('\t');
        std::string left = it.text.substr(0, tab);
        RECT t{r.left + kCheckWidth, r.top, r.right - kSubmenuWidth, r.bottom};
        look::Text(dc, left.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, color);
        if (tab != std::string::npos)
            look::Text(dc, it.text.substr(tab + 1).c_str(), t,
                       DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color);
        if (it.flags & MF_POPUP) {
            RECT a{r.right - kSubmenuWidth, r.top, r.right, r.bottom};
            look::ArrowGlyph(dc, a, look::Arrow::Right, enabled);
        }
    }
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (g_tracker)
            for (const Level& l : g_tracker->levels)
                if (l.popup == hwnd)
                    PaintPopup(hwnd, dc, l);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        if (g_tracker && (message == WM_CANCELMODE || HandleFromValue(uintptr_t(lParam)) != hwnd)) {
            g_tracker->done = true;
            PostMessage(hwnd, WM_NULL, 0, 0); // wakes the menu's loop to see it
        }
        if (message == WM_CANCELMODE && GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

const char* PopupClass() {
    static const char* const kName = "MqMenuPopup";
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kName, &wc)) {
        wc = WNDCLASS{};
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = PopupProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kName;
        RegisterClass(&wc);
    }
    return kName;
}

void Redraw(const Level& l) {
    if (l.popup)
        InvalidateRect(l.popup, nullptr, FALSE);
}

bool Open(Tracker& t, HMENU menu, POINT at, UINT align, int position) {
    if (!(t.flags & TPM_NONOTIFY) && t.owner)
        SendMessage(t.owner, WM_INITMENUPOPUP, WPARAM(reinterpret_cast<uintptr_t>(menu)),
                    MAKELPARAM(position, 0));
    if (!IsMenu(menu) || t.done)
        return false;
    SIZE s = MeasureMenu(menu);
    int x = at.x, y = at.y;
    if (align & TPM_RIGHTALIGN)
        x -= s.cx;
    else if (align & TPM_CENTERALIGN)
        x -= s.cx / 2;
    if (align & TPM_BOTTOMALIGN)
        y -= s.cy;
    else if (align & TPM_VCENTERALIGN)
        y -= s.cy / 2;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    if (work.right > work.left) {
        x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - s.cx));
        y = std::clamp<int>(y, work.top, std::max<int>(work.top, work.bottom - s.cy));
    }
    HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, PopupClass(), "",
                                WS_POPUP, x, y, s.cx, s.cy, t.owner, nullptr, nullptr, nullptr);
    if (!popup)
        return false;
    t.levels.push_back(Level{menu, popup, -1});
    ShowWindow(popup, SW_SHOWNA);
    if (t.levels.size() == 1)
        SetCapture(popup);
    return true;
}

void CloseFrom(Tracker& t, size_t depth) {
    while (t.levels.size() > depth) {
        HWND p = t.levels.back().popup;
        t.levels.pop_back();
        if (IsWindow(p))
            DestroyWindow(p);
    }
}

void Choose(Tracker& t, const MenuItem& it) {
    if (!Enabled(it) || (it.flags & (MF_POPUP | MF_SEPARATOR)))
        return;
    t.chosen = it.id;
    t.done = true;
}

void OpenSub(Tracker& t, size_t depth, int index, bool selectFirst) {
    Level& l = t.levels[depth];
    HMENU sub = GetSubMenu(l.menu, index);
    if (!sub || !Enabled(ItemsOf(l.menu)[size_t(index)]))
        return;
    CloseFrom(t, depth + 1);
    RECT wr;
    GetWindowRect(l.popup, &wr);
    RECT ir = ItemRect(l.menu, index, wr.right - wr.left);
    if (Open(t, sub, POINT{wr.right - 3, wr.top + ir.top - 2}, 0, index) && selectFirst) {
        auto items = ItemsOf(sub);
        for (int i = 0; i < int(items.size()); ++i)
            if (Selectable(items[size_t(i)])) {
                t.levels.back().hot = i;
                break;
            }
        Redraw(t.levels.back());
    }
}

// The level and item under a screen point (-1 for none).
std::pair<int, int> Hit(Tracker& t, POINT screen) {
    for (int d = int(t.levels.size()) - 1; d >= 0; --d) {
        RECT wr;
        GetWindowRect(t.levels[size_t(d)].popup, &wr);
        if (screen.x >= wr.left && screen.x < wr.right && screen.y >= wr.top && screen.y < wr.bottom)
            return {d, IndexAt(t.levels[size_t(d)].menu, POINT{screen.x - wr.left, screen.y - wr.top},
                               wr.right - wr.left)};
    }
    return {-1, -1};
}

void ReportMotion(Tracker& t, const MSG& msg);

void Mouse(Tracker& t, const MSG& msg) {
    POINT p = msg.pt;
    auto [depth, index] = Hit(t, p);
    bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                msg.message == WM_RBUTTONDBLCLK;
    bool up = msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (t.flags & TPM_RIGHTBUTTON));
    if (depth < 0) {
        // A press outside every popup ends the menu; the press is not passed on.
        if (down)
            t.done = true;
        else if (msg.message == WM_MOUSEMOVE)
            ReportMotion(t, msg);
        return;
    }
    Level& l = t.levels[size_t(depth)];
    if (msg.message == WM_MOUSEMOVE) {
        if (index != l.hot) {
            l.hot = index;
            Redraw(l);
            CloseFrom(t, size_t(depth) + 1);
            if (index >= 0 && (ItemsOf(l.menu)[size_t(index)].flags & MF_POPUP))
                OpenSub(t, size_t(depth), index, false);
        }
        return;
    }
    if (up && index >= 0) {
        auto items = ItemsOf(l.menu);
        const MenuItem& it = items[size_t(index)];
        if (it.flags & MF_POPUP)
            OpenSub(t, size_t(depth), index, false);
        else
            Choose(t, it);
    }
}

// Motion over the owner (a menu bar) is reported to the window under the pointer as a hit
// test, so the owner can see the pointer reach another of its menus and cancel this one.
// When it does, the motion goes on to it once the menu has closed.
void ReportMotion(Tracker& t, const MSG& msg) {
    if (!t.owner)
        return;
    HWND under = WindowFromPoint(msg.pt);
    if (!under || (under != t.owner && !IsChild(t.owner, under)))
        return;
    SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y));
    if (t.done && IsWindow(under)) {
        t.passOnTo = under;
        t.passOn = msg;
    }
}

// Left at the top level and Right on an item that opens nothing ask the owner for its
// neighbouring menu; an owner that answers nonzero takes over and this menu closes.
bool AskNextMenu(Tracker& t, WPARAM key) {
    if (!t.owner || !SendMessage(t.owner, WM_NEXTMENU, key, 0))
        return false;
    t.done = true;
    return true;
}

// WM_CANCELMODE sent to the owner closes its menu, as the default handling of the message
// does for the menus a window runs.
LRESULT CancelModeHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && cwp && g_tracker && cwp->message == WM_CANCELMODE && g_tracker->owner &&
        cwp->hwnd == g_tracker->owner && !g_tracker->done) {
        g_tracker->done = true;
        // The menu goes at once, not when its loop next looks: the owner may be disabled for
        // a modal window whose own loop runs first, and that window needs the mouse.
        for (const Level& l : g_tracker->levels)
            if (IsWindow(l.popup)) {
                if (GetCapture() == l.popup)
                    ReleaseCapture();
                ShowWindow(l.popup, SW_HIDE);
            }
        if (!g_tracker->levels.empty())
            PostMessage(g_tracker->levels.front().popup, WM_NULL, 0, 0); // wakes the menu's loop
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Move(Tracker& t, int step) {
    Level& l = t.levels.back();
    auto items = ItemsOf(l.menu);
    int n = int(items.size());
    if (n == 0)
        return;
    int i = l.hot;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (Selectable(items[size_t(i)]))
            break;
    }
    l.hot = i;
    Redraw(l);
}

void Key(Tracker& t, const MSG& msg) {
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        // A mnemonic letter chooses (or opens) its item.
        Level& l = t.levels.back();
        auto items = ItemsOf(l.menu);
        unsigned ch = unsigned(msg.wParam);
        if (ch >= 'A' && ch <= 'Z')
            ch = ch - 'A' + 'a';
        for (int i = 0; i < int(items.size()); ++i) {
            const std::string& text = items[size_t(i)].text;
            size_t amp = text.find('&');
            while (amp != std::string::npos && amp + 1 < text.size() && text[amp + 1] == '&')
                amp = text.find('&', amp + 2);
            if (amp == std::string::npos || amp + 1 >= text.size())
                continue;
            unsigned m = static_cast<unsigned char>(text[amp + 1]);
            if (m >= 'A' && m <= 'Z')
                m = m - 'A' + 'a';
            if (m == ch) {
                l.hot = i;
                Redraw(l);
                if (items[size_t(i)].flags & MF_POPUP)
                    OpenSub(t, t.levels.size() - 1, i, true);
                else
                    Choose(t, items[size_t(i)]);
                return;
            }
        }
        return;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return;
    switch (msg.wParam) {
    case VK_UP:
        Move(t, -1);
        break;
    case VK_DOWN:
        Move(t, 1);
        break;
    case VK_RIGHT: {
        Level& l = t.levels.back();
        if (l.hot >= 0 && (ItemsOf(l.menu)[size_t(l.hot)].flags & MF_POPUP))
            OpenSub(t, t.levels.size() - 1, l.hot, true);
        else
            AskNextMenu(t, VK_RIGHT);
        break;
    }
    case VK_LEFT:
        if (t.levels.size() > 1)
            CloseFrom(t, t.levels.size() - 1);
        else
            AskNextMenu(t, VK_LEFT);
        break;
    case VK_ESCAPE:
        if (t.levels.size() > 1)
            CloseFrom(t, t.levels.size() - 1);
        else
            t.done = true;
        break;
    case VK_MENU:
    case VK_F10:
        t.done = true;
        break;
    case VK_RETURN: {
        Level& l = t.levels.back();
        if (l.hot < 0) {
            t.done = true;
            break;
        }
        const MenuItem it = ItemsOf(l.menu)[size_t(l.hot)];
        if (it.flags & MF_POPUP)
            OpenSub(t, t.levels.size() - 1, l.hot, true);
        else
            Choose(t, it);
        break;
    }
    default:
        break;
    }
}

} // namespace

BOOL EndMenu() {
    if (!g_tracker || g_tracker->done)
        return FALSE;
    g_tracker->done = true;
    if (!g_tracker->levels.empty())
        PostMessage(g_tracker->levels.front().popup, WM_NULL, 0, 0);
    return TRUE;
}

HWND CurrentMenuPopup() {
    return g_tracker && !g_tracker->levels.empty() ? g_tracker->levels.back().popup : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsMenu(menu) || g_tracker || (owner && !IsWindow(owner)))
        return FALSE;
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    g_tracker = &t;
    if (owner)
        SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    HHOOK cancelHook = owner ? SetWindowsHookEx(WH_CALLWNDPROC, CancelModeHook, nullptr, 0) : nullptr;
    bool opened = Open(t, menu, POINT{x, y}, flags, 0);
    // The menu takes the mouse and the keyboard; everything else is dispatched as it comes.
    ModalLoop loop;
    loop.SetEndCondition([&] {
            return t.done || t.levels.empty() || !IsWindow(t.levels.front().popup) ||
                   GetCapture() != t.levels.front().popup;
        })
        .SetFilter([&](MSG& msg) {
            if (CallMsgFilter(&msg, MSGF_MENU))
                return true;
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                Mouse(t, msg);
                return true;
            }
            if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) {
                if (msg.message != WM_NCMOUSEMOVE)
                    t.done = true;
                return true;
            }
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
                    TranslateMessage(&msg);
                Key(t, msg);
                return true;
            }
            DispatchMessage(&msg);
            return true;
        });
    if (opened)
        loop.Run();
    HWND first = t.levels.empty() ? nullptr : t.levels.front().popup;
    CloseFrom(t, 0);
    if (first && GetCapture() == first)
        ReleaseCapture();
    g_tracker = nullptr;
    if (cancelHook)
        UnhookWindowsHookEx(cancelHook);
    if (owner && IsWindow(owner))
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    if (t.passOnTo && IsWindow(t.passOnTo)) {
        POINT p = t.passOn.pt;
        ScreenToClient(t.passOnTo, &p);
        PostMessage(t.passOnTo, WM_MOUSEMOVE, t.passOn.wParam, MAKELPARAM(p.x, p.y));
    }
    if (!opened)
        return FALSE;
    if (flags & TPM_RETURNCMD)
        return BOOL(t.chosen);
    if (t.chosen && owner && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
    return TRUE;
}
