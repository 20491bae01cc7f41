// Input from the desktop, the key and button state, capture, focus, activation and cursors.
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/RectGeometry.h"
#include "platform/ui/system/UiThread.h"
#include "platform/ui/system/WindowSystem.h"

#include <algorithm>
#include <cstdlib>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

constexpr UINT kDoubleClickMs = 500;

bool AsyncDown(int vk) {
    return Sys().asyncKeyState[vk] & 0x80;
}

WPARAM MouseKeyFlags() {
    WPARAM f = 0;
    if (AsyncDown(VK_LBUTTON))
        f |= MK_LBUTTON;
    if (AsyncDown(VK_RBUTTON))
        f |= MK_RBUTTON;
    if (AsyncDown(VK_MBUTTON))
        f |= MK_MBUTTON;
    if (AsyncDown(VK_SHIFT))
        f |= MK_SHIFT;
    if (AsyncDown(VK_CONTROL))
        f |= MK_CONTROL;
    return f;
}

POINT Confine(POINT p) {
    auto& s = Sys();
    if (s.cursorClipped) {
        p.x = std::clamp(p.x, s.cursorClip.left, std::max(s.cursorClip.left, s.cursorClip.right - 1));
        p.y = std::clamp(p.y, s.cursorClip.top, std::max(s.cursorClip.top, s.cursorClip.bottom - 1));
    }
    return p;
}

bool TopLevelDisabled(HWND hwnd) {
    HWND top = Sys().TopLevelOf(hwnd);
    return !top || !IsWindowEnabled(top);
}

// Where the pointer goes on when `hwnd` lets it through (a group box over its radio
// buttons, a plain static): to the sibling beneath it at that point and the deepest child
// there, else to its parent; none for a top-level window.
HWND WindowBeneath(HWND hwnd, POINT screen) {
    HWND parent = GetParent(hwnd);
    if (!parent || !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
        return nullptr;
    bool below = false;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == hwnd) {
            below = true;
            continue;
        }
        const LONG_PTR style = GetWindowLongPtr(h, GWL_STYLE);
        RECT r{};
        if (!below || !(style & WS_VISIBLE) || (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_TRANSPARENT) ||
            !GetWindowRect(h, &r) || !RectContains(r, screen))
            continue;
        if (style & WS_DISABLED)
            return parent; // the parent takes input over a disabled child
        HWND deepest = h;
        for (;;) {
            POINT c = screen;
            ScreenToClient(deepest, &c);
            HWND child = ChildWindowFromPointEx(deepest, c, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
            if (!child || child == deepest || (GetWindowLongPtr(child, GWL_STYLE) & WS_DISABLED))
                break;
            deepest = child;
        }
        return deepest;
    }
    return parent;
}

// Where one mouse message goes: to the window holding the mouse, else to the window under
// the pointer that takes it (client or non-client by its hit test). False when no window
// takes it (none there, or a disabled one).
bool RouteMouse(UINT clientMessage, POINT screen, WPARAM keyFlags, MSG& m, bool& byCapture) {
    auto& s = Sys();
    HWND target = s.capture;
    byCapture = target != nullptr;
    int hit = HTCLIENT;
    if (!target) {
        target = WindowFromPoint(screen);
        while (target) {
            hit = int(s.Send(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
            if (hit != HTTRANSPARENT)
                break;
            target = WindowBeneath(target, screen);
        }
        if (!target)
            return false;
        // A disabled window (the owner of a modal loop, say) takes no input.
        if (TopLevelDisabled(target) || !IsWindowEnabled(target))
            return false;
    }
    m.hwnd = target;
    m.pt = screen;
    if (hit == HTCLIENT || byCapture) {
        POINT c = screen;
        ScreenToClient(target, &c);
        m.message = clientMessage;
        m.wParam = keyFlags;
        m.lParam = MAKELPARAM(c.x, c.y);
    } else {
        m.message = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = WPARAM(hit);
        m.lParam = MAKELPARAM(screen.x, screen.y);
    }
    return true;
}

// Queues one mouse message for the window under the pointer (or the capture window).
void QueueMouse(UINT clientMessage, POINT screen, WPARAM extraHigh) {
    auto& s = Sys();
    MSG m;
    bool byCapture = false;
    if (!RouteMouse(clientMessage, screen, MouseKeyFlags() | (extraHigh << 16), m, byCapture))
        return;
    HWND target = m.hwnd;
    s.mouseWindow = target;
    m.time = DWORD(s.Now());
    bool press =
        clientMessage == WM_LBUTTONDOWN || clientMessage == WM_RBUTTONDOWN || clientMessage == WM_MBUTTONDOWN;
    if (press) {
        WindowRecord* w = s.Find(target);
        auto& lc = s.lastClick;
        bool dbl = w && w->cls && (w->cls->style & CS_DBLCLKS) && lc.pending && lc.hwnd == target &&
                   lc.message == m.message && uint64_t(m.time) - lc.time <= kDoubleClickMs &&
                   std::abs(screen.x - lc.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                   std::abs(screen.y - lc.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (dbl) {
            m.message += 2; // DOWN -> DBLCLK in both the client and the non-client ranges
            lc.pending = false;
        } else {
            lc = {target, m.message, uint64_t(m.time), screen, true};
        }
    }
    s.PostInput(m, byCapture);
    if (s.backend)
        s.backend->Wake();
}

bool IsDoubleClick(UINT message) {
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

} // namespace

void DesktopMouseMove(POINT screen) {
    auto& s = Sys();
    screen = Confine(screen);
    s.cursorPos = screen;
    QueueMouse(WM_MOUSEMOVE, screen, 0);
}

void DesktopMouseButton(POINT screen, MouseButton button, bool down) {
    auto& s = Sys();
    screen = Confine(screen);
    s.cursorPos = screen;
    int vk = button == MouseButton::Left    ? VK_LBUTTON
             : button == MouseButton::Right ? VK_RBUTTON
                                            : VK_MBUTTON;
    UINT base = button == MouseButton::Left    ? WM_LBUTTONDOWN
                : button == MouseButton::Right ? WM_RBUTTONDOWN
                                               : WM_MBUTTONDOWN;
    if (down)
        s.asyncKeyState[vk] |= 0x80;
    else
        s.asyncKeyState[vk] &= ~0x80;
    QueueMouse(down ? base : base + 1, screen, 0);
}

void DesktopButtonsReleased() {
    auto& s = Sys();
    for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
        s.asyncKeyState[vk] &= ~0x80;
        s.keyState[vk] &= ~0x80;
    }
}

void DesktopMouseWheel(POINT screen, int notches) {
    auto& s = Sys();
    HWND target = s.focus ? s.focus : s.active;
    if (!target || TopLevelDisabled(target))
        return;
    MSG m;
    m.hwnd = target;
    m.message = WM_MOUSEWHEEL;
    m.wParam = MouseKeyFlags() | (WPARAM(WORD(short(notches * WHEEL_DELTA))) << 16);
    m.lParam = MAKELPARAM(screen.x, screen.y);
    m.time = DWORD(s.Now());
    m.pt = screen;
    s.PostInput(m);
    if (s.backend)
        s.backend->Wake();
}

void DesktopKey(int virtualKey, bool down) {
    auto& s = Sys();
    if (virtualKey <= 0 || virtualKey >= 256)
        return;
    bool wasDown = AsyncDown(virtualKey);
    auto setAsync = [&](int vk) {
        if (down)
            s.asyncKeyState[vk] |= 0x80;
        else
            s.asyncKeyState[vk] &= ~0x80;
    };
    setAsync(virtualKey);
    if (virtualKey == VK_SHIFT)
        setAsync(VK_LSHIFT);
    if (virtualKey == VK_CONTROL)
        setAsync(VK_LCONTROL);
    if (virtualKey == VK_MENU)
        setAsync(VK_LMENU);
    HWND target = s.focus;
    bool sys = AsyncDown(VK_MENU) || virtualKey == VK_MENU || virtualKey == VK_F10;
    if (AsyncDown(VK_CONTROL) && virtualKey != VK_MENU)
        sys = false;
    if (!target) {
        target = s.active;
        sys = true; // with no focus the active window gets system keys
    }
    if (!target || TopLevelDisabled(target))
        return;
    MSG m;
    m.hwnd = target;
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = WPARAM(virtualKey);
    LPARAM l = 1;
    if (AsyncDown(VK_MENU) && virtualKey != VK_MENU)
        l |= LPARAM(1) << 29;
    if (down ? wasDown : true)
        l |= LPARAM(1) << 30;
    if (!down)
        l |= LPARAM(1) << 31;
    m.lParam = l;
    m.time = DWORD(s.Now());
    m.pt = s.cursorPos;
    s.PostInput(m);
    if (s.backend)
        s.backend->Wake();
}

void DesktopText(const char* utf8) {
    auto& s = Sys();
    if (!utf8 || !s.focus || TopLevelDisabled(s.focus))
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned cp = *p;
        int extra = 0;
        if (cp >= 0xF0)
            cp &= 0x07, extra = 3;
        else if (cp >= 0xE0)
            cp &= 0x0F, extra = 2;
        else if (cp >= 0xC0)
            cp &= 0x1F, extra = 1;
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            cp = (cp << 6) | (*p & 0x3F);
        MSG m;
        m.hwnd = s.focus;
        m.message = WM_CHAR;
        m.wParam = cp;
        m.lParam = 1;
        m.time = DWORD(s.Now());
        m.pt = s.cursorPos;
        s.PostInput(m);
    }
    if (s.backend)
        s.backend->Wake();
}

namespace ui {

void WindowSystem::ReleaseCaptureFrom(HWND hwnd, HWND newCapture) {
    if (capture != hwnd)
        return;
    capture = newCapture;
    RerouteCapturedInput(hwnd);
    Send(hwnd, WM_CAPTURECHANGED, 0, LPARAM(HandleValue(newCapture)));
}

void WindowSystem::RerouteCapturedInput(HWND oldCapture) {
    // The window a mouse message goes to is the one that would take it when it is read: a
    // click that came while a menu held the mouse, read after a key ended the menu, goes
    // where the pointer is rather than to the menu.
    struct Routed {
        uint64_t seq;
        MSG msg;
        bool keep = true, byCapture = false;
    };
    std::vector<Routed> routed;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        for (const QueuedMessage& q : queue)
            if (q.input && q.byCapture && q.msg.hwnd == oldCapture)
                routed.push_back({q.seq, q.msg});
    }
    if (routed.empty())
        return;
    // Routing asks windows for their hit test: outside the lock.
    for (Routed& r : routed) {
        const MSG held = r.msg;
        UINT clientMessage = held.message;
        // A double click counted on the window that held the mouse is a plain press elsewhere.
        if (IsDoubleClick(clientMessage))
            clientMessage -= 2;
        r.keep = RouteMouse(clientMessage, held.pt, held.wParam, r.msg, r.byCapture);
        if (r.keep && r.msg.hwnd == oldCapture)
            r.msg.message = held.message;
        if (r.keep && lastClick.pending && lastClick.hwnd == oldCapture)
            lastClick.hwnd = r.msg.hwnd;
    }
    std::lock_guard<std::mutex> lock(queueMutex);
    for (const Routed& r : routed)
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (!it->input || it->seq != r.seq)
                continue;
            if (r.keep) {
                it->msg.hwnd = r.msg.hwnd;
                it->msg.message = r.msg.message;
                it->msg.wParam = r.msg.wParam;
                it->msg.lParam = r.msg.lParam;
                it->byCapture = r.byCapture;
            } else {
                queue.erase(it);
            }
            break;
        }
}

void WindowSystem::ChangeFocus(HWND hwnd) {
    if (hwnd == focus)
        return;
    HWND old = focus;
    focus = hwnd;
    if (old && Find(old))
        Send(old, WM_KILLFOCUS, WPARAM(HandleValue(hwnd)), 0);
    if (focus == hwnd && hwnd && Find(hwnd))
        Send(hwnd, WM_SETFOCUS, WPARAM(HandleValue(old)), 0);
}

void WindowSystem::Activate(HWND hwnd, WORD how) {
    if (hwnd == active)
        return;
    HWND old = active;
    active = hwnd;
    if (old && Find(old)) {
        Send(old, WM_NCACTIVATE, FALSE, 0);
        Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), LPARAM(HandleValue(hwnd)));
    }
    if (active != hwnd)
        return; // a handler activated something else
    if (!old || !hwnd) {
        std::vector<HWND> tops = topLevels;
        for (HWND t : tops)
            if (Find(t))
                Send(t, WM_ACTIVATEAPP, hwnd ? TRUE : FALSE, 0);
    }
    if (!hwnd) {
        if (focus) {
            HWND f = focus;
            focus = nullptr;
            if (Find(f))
                Send(f, WM_KILLFOCUS, 0, 0);
        }
        return;
    }
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    w->lastActivePopup = hwnd;
    if (WindowRecord* o = Find(w->owner))
        o->lastActivePopup = hwnd;
    Send(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (active != hwnd || !Find(hwnd))
        return;
    Send(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0), LPARAM(HandleValue(old)));
    // The focus belongs inside the active window.
    if (active == hwnd && focus && focus != hwnd && !IsChild(hwnd, focus)) {
        HWND f = focus;
        focus = nullptr;
        if (Find(f))
            Send(f, WM_KILLFOCUS, 0, 0);
    }
}

} // namespace ui

SHORT GetKeyState(int vk) {
    MQ_UI_THREAD_ONLY();
    if (vk < 0 || vk >= 256)
        return 0;
    auto& s = Sys();
    BYTE v = s.keyState[vk];
    if (vk == VK_SHIFT)
        v |= s.keyState[VK_LSHIFT] | s.keyState[VK_RSHIFT];
    if (vk == VK_CONTROL)
        v |= s.keyState[VK_LCONTROL] | s.keyState[VK_RCONTROL];
    return SHORT(((v & 0x80) ? 0x8000 : 0) | (v & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk >= 256)
        return 0;
    return (Sys().asyncKeyState[vk] & 0x80) ? SHORT(0x8000) : 0;
}

HWND SetCapture(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!s.Find(hwnd))
        return nullptr;
    HWND old = s.capture;
    if (old == hwnd)
        return old;
    s.capture = hwnd;
    if (old)
        s.RerouteCapturedInput(old);
    if (old && s.Find(old))
        s.Send(old, WM_CAPTURECHANGED, 0, LPARAM(HandleValue(hwnd)));
    return old;
}

BOOL ReleaseCapture() {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (s.capture)
        s.ReleaseCaptureFrom(s.capture, nullptr);
    return TRUE;
}

HWND GetCapture() {
    MQ_UI_THREAD_ONLY();
    return Sys().capture;
}

BOOL ClipCursor(const RECT* rect) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (rect) {
        RECT screen = s.backend ? s.backend->ScreenRect() : RECT{0, 0, 1 << 15, 1 << 15};
        RECT r = RectIntersection(*rect, screen);
        s.cursorClipped = true;
        s.cursorClip = r;
        s.cursorPos = Confine(s.cursorPos);
    } else {
        s.cursorClipped = false;
    }
    if (s.backend)
        s.backend->CursorClipChanged(s.cursorClipped ? &s.cursorClip : nullptr);
    return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!rect)
        return FALSE;
    *rect = s.cursorClipped ? s.cursorClip : (s.backend ? s.backend->ScreenRect() : RECT{});
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    MQ_UI_THREAD_ONLY();
    if (!point)
        return FALSE;
    *point = Sys().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    MQ_UI_THREAD_ONLY();
    DesktopMouseMove(POINT{x, y});
    return TRUE;
}

HWND SetFocus(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    HWND old = s.focus;
    if (!hwnd) {
        s.ChangeFocus(nullptr);
        return old;
    }
    if (!s.Find(hwnd) || TopLevelDisabled(hwnd))
        return nullptr;
    HWND top = s.TopLevelOf(hwnd);
    if (top != s.active) {
        WindowRecord* t = s.Find(top);
        if (t && !(t->exStyle & WS_EX_NOACTIVATE))
            s.Activate(top, WA_ACTIVE);
    }
    if (s.Find(hwnd))
        s.ChangeFocus(hwnd);
    return old;
}

HWND GetFocus() {
    MQ_UI_THREAD_ONLY();
    return Sys().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    HWND old = s.active;
    WindowRecord* w = s.Find(hwnd);
    if (hwnd && (!w || w->parent))
        return nullptr;
    if (hwnd)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    s.Activate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    MQ_UI_THREAD_ONLY();
    return Sys().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return FALSE;
    HWND top = Sys().TopLevelOf(hwnd);
    SetActiveWindow(top);
    return TRUE;
}

HWND GetForegroundWindow() {
    MQ_UI_THREAD_ONLY();
    return Sys().active;
}

HWND GetLastActivePopup(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return nullptr;
    HWND p = w->lastActivePopup;
    if (p && p != hwnd && s.Find(p) && IsWindowVisible(p) && s.Find(p)->owner == hwnd)
        return p;
    return hwnd;
}

UINT GetDoubleClickTime() {
    return kDoubleClickMs;
}

HCURSOR SetCursor(HCURSOR cursor) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    HCURSOR old = s.cursor;
    s.cursor = cursor;
    if (old != cursor && s.backend)
        s.backend->CursorChanged(cursor);
    return old;
}

HCURSOR GetCursor() {
    MQ_UI_THREAD_ONLY();
    return Sys().cursor;
}

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    // The standard shapes; cursors of resource bundles come with the resource loader.
    if (instance || !IS_INTRESOURCE(name))
        return nullptr;
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id < 32512 || id > 32650)
        return nullptr;
    return reinterpret_cast<HCURSOR>(id);
}

UINT CursorShapeOf(HCURSOR cursor) {
    uintptr_t id = reinterpret_cast<uintptr_t>(cursor);
    return (id >= 32512 && id <= 32650) ? UINT(id) : 0;
}
