// Retrieval: GetMessage and PeekMessage with their window and range filters, in the order
// of the originals: messages sent from other threads, then posted and input messages in
// the order they came, then the quit message, then WM_PAINT for a window with something
// to paint, then WM_TIMER for a due timer. Input leaving the queue updates the key state,
// sets the cursor and activates a clicked window first.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/MessageFilters.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

void UpdateKeyStateFrom(const MSG& msg) {
    auto& s = Sys();
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg.wParam < 256) {
            if (!(s.keyState[msg.wParam] & 0x80))
                s.keyState[msg.wParam] ^= 0x01; // toggle on each press
            s.keyState[msg.wParam] |= 0x80;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (msg.wParam < 256)
            s.keyState[msg.wParam] &= ~0x80;
        break;
    default:
        break;
    }
    if (IsMouseMessage(msg.message) && msg.message < WM_MOUSEFIRST + 0x100) {
        WPARAM keys = msg.message >= WM_MOUSEFIRST ? msg.wParam : 0;
        if (msg.message >= WM_MOUSEFIRST) {
            auto set = [&](int vk, bool down) {
                if (down)
                    s.keyState[vk] |= 0x80;
                else
                    s.keyState[vk] &= ~0x80;
            };
            set(VK_LBUTTON, keys & MK_LBUTTON);
            set(VK_RBUTTON, keys & MK_RBUTTON);
            set(VK_MBUTTON, keys & MK_MBUTTON);
        }
    }
}

// What the originals do as a mouse message leaves the queue: the cursor is set, and a
// press activates the top-level window that was clicked.
void BeforeMouseMessage(const MSG& msg) {
    auto& s = Sys();
    if (!s.Find(msg.hwnd))
        return;
    bool nonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    UINT clientMsg = nonClient ? msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : msg.message;
    bool press = clientMsg == WM_LBUTTONDOWN || clientMsg == WM_RBUTTONDOWN || clientMsg == WM_MBUTTONDOWN;
    int hit = HTCLIENT;
    if (nonClient)
        hit = int(msg.wParam);
    if (press) {
        HWND top = s.TopLevelOf(msg.hwnd);
        if (top && top != s.active) {
            LRESULT ma = s.Send(msg.hwnd, WM_MOUSEACTIVATE, WPARAM(HandleValue(top)),
                                MAKELPARAM(hit, int(msg.message)));
            WindowRecord* t = s.Find(top);
            if (t && (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && !(t->exStyle & WS_EX_NOACTIVATE) &&
                !(t->style & WS_DISABLED)) {
                SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                s.Activate(top, WA_CLICKACTIVE);
            }
        }
    }
    if (press && !nonClient) {
        // Each ancestor hears of a press in a child, at the point in its own coordinates.
        HWND child = msg.hwnd;
        while (WindowRecord* c = s.Find(child)) {
            if (!c->parent || (c->exStyle & WS_EX_NOPARENTNOTIFY))
                break;
            POINT p = msg.pt;
            ScreenToClient(c->parent, &p);
            s.Send(c->parent, WM_PARENTNOTIFY, clientMsg, MAKELPARAM(p.x, p.y));
            child = c->parent;
        }
        if (!s.Find(msg.hwnd))
            return;
    }
    if (!s.capture && s.Find(msg.hwnd))
        s.Send(msg.hwnd, WM_SETCURSOR, WPARAM(HandleValue(msg.hwnd)), MAKELPARAM(hit, int(msg.message)));
}

} // namespace

namespace ui {

bool WindowSystem::Peek(MSG* out, HWND hwnd, UINT first, UINT last, UINT flags) {
    ProcessSends();
    bool remove = flags & PM_REMOVE;
    for (;;) {
        QueuedMessage found;
        bool have = false;
        std::vector<QueuedMessage> dropped;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            for (auto it = queue.begin(); it != queue.end();) {
                const MSG& m = it->msg;
                if (m.hwnd && !liveHandles.count(HandleValue(m.hwnd))) {
                    if (it->release)
                        dropped.push_back(*it);
                    it = queue.erase(it); // its window is gone
                    continue;
                }
                if (WindowMatches(m.hwnd, hwnd) && InRange(m.message, first, last)) {
                    found = *it;
                    have = true;
                    if (remove)
                        queue.erase(it);
                    break;
                }
                ++it;
            }
        }
        // Outside the lock: a release may post again.
        for (const QueuedMessage& d : dropped)
            d.release(d.msg.lParam);
        if (!have)
            break;
        if (found.input && remove) {
            UpdateKeyStateFrom(found.msg);
            if (IsMouseMessage(found.msg.message)) {
                BeforeMouseMessage(found.msg);
                if (!Find(found.msg.hwnd))
                    continue;
            }
        }
        *out = found.msg;
        lastMessage = found.msg;
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (quitPosted) {
            if (remove)
                quitPosted = false;
            *out = MSG{};
            out->message = WM_QUIT;
            out->wParam = WPARAM(quitCode);
            out->time = DWORD(Now());
            return true;
        }
    }
    // The thread-only filter (-1) asks for messages without a window: never WM_PAINT.
    if (InRange(WM_PAINT, first, last) && hwnd != HandleFromValue(uintptr_t(-1))) {
        if (HWND p = FindWindowToPaint(hwnd)) {
            *out = MSG{};
            out->hwnd = p;
            out->message = WM_PAINT;
            out->time = DWORD(Now());
            out->pt = cursorPos;
            return true;
        }
    }
    if (InRange(WM_TIMER, first, last)) {
        uint64_t now = Now();
        TimerRecord* best = nullptr;
        for (TimerRecord& t : timers)
            if (t.due <= now && WindowMatches(t.hwnd, hwnd) && (!best || t.due < best->due))
                best = &t;
        if (best) {
            *out = MSG{};
            out->hwnd = best->hwnd;
            out->message = WM_TIMER;
            out->wParam = WPARAM(best->id);
            out->lParam = LPARAM(reinterpret_cast<intptr_t>(best->proc));
            out->time = DWORD(now);
            out->pt = cursorPos;
            if (remove)
                best->due = now + best->interval;
            return true;
        }
    }
    return false;
}

} // namespace ui

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!msg)
        return -1;
    for (;;) {
        if (s.Peek(msg, hwnd, filterMin, filterMax, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        s.WaitForWork(WindowBackend::kNoDeadline);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MQ_UI_THREAD_ONLY();
    if (!msg)
        return FALSE;
    return Sys().Peek(msg, hwnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

DWORD GetMessageTime() {
    MQ_UI_THREAD_ONLY();
    return Sys().lastMessage.time;
}

DWORD GetMessagePos() {
    MQ_UI_THREAD_ONLY();
    return MAKELONG(WORD(Sys().lastMessage.pt.x), WORD(Sys().lastMessage.pt.y));
}
