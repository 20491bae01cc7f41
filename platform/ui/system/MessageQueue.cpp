// Sending, posting and retrieving messages; the queue order of the originals: messages sent
// from other threads, then posted and input messages in the order they came, then the quit
// message, then WM_PAINT for a window with something to paint, then WM_TIMER for a due timer.
#include "platform/ui/system/WindowSystem.h"

#include <algorithm>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

DWORD ThreadIdNow() {
    return DWORD(syscall(SYS_gettid));
}
DWORD g_uiThreadId = 0;

bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

bool WindowMatches(HWND msgWindow, HWND filter) {
    if (!filter)
        return true;
    if (filter == HandleFromValue(uintptr_t(-1)))
        return msgWindow == nullptr;
    return msgWindow == filter || IsChild(filter, msgWindow);
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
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

uint64_t WindowSystem::Now() const {
    return backend ? backend->NowMs() : 0;
}

LRESULT WindowSystem::CallProc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (w.object && GetWindowObjectHooks().call)
        return GetWindowObjectHooks().call(w.object, w.handle, message, wParam, lParam);
    if (w.proc)
        return w.proc(w.handle, message, wParam, lParam);
    return DefWindowProc(w.handle, message, wParam, lParam);
}

LRESULT WindowSystem::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool viaHooks) {
    auto held = Hold(hwnd);
    if (!held)
        return 0;
    if (viaHooks && !hooks.empty()) {
        auto list = hooks;
        for (auto& h : list) {
            if (h->removed || h->kind != WH_CALLWNDPROC)
                continue;
            CWPSTRUCT cwp{lParam, wParam, message, hwnd};
            h->proc(HC_ACTION, 1, LPARAM(&cwp));
        }
        if (!Find(hwnd))
            return 0;
    }
    return CallProc(*held, message, wParam, lParam);
}

bool WindowSystem::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool input,
                        void (*release)(LPARAM)) {
    QueuedMessage q;
    q.release = release;
    q.msg.hwnd = hwnd;
    q.msg.message = message;
    q.msg.wParam = wParam;
    q.msg.lParam = lParam;
    q.input = input;
    WindowBackend* b = nullptr;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (hwnd && !liveHandles.count(HandleValue(hwnd)))
            return false;
        b = backend;
        if (!b)
            return false;
        q.msg.time = DWORD(b->NowMs());
        if (OnUiThread())
            q.msg.pt = cursorPos; // the pointer belongs to the user-interface thread
        queue.push_back(q);
    }
    b->Wake();
    return true;
}

void WindowSystem::PostInput(const MSG& msg) {
    std::lock_guard<std::mutex> lock(queueMutex);
    QueuedMessage q;
    q.msg = msg;
    q.input = true;
    queue.push_back(q);
}

void WindowSystem::PostFront(const MSG& msg) {
    std::lock_guard<std::mutex> lock(queueMutex);
    QueuedMessage q;
    q.msg = msg;
    queue.push_front(q);
}

bool WindowSystem::ProcessSends() {
    bool any = false;
    for (;;) {
        std::shared_ptr<PendingSend> p;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (sends.empty())
                return any;
            p = sends.front();
            sends.pop_front();
        }
        any = true;
        ++inSend;
        LRESULT r = p->task ? p->task() : Send(p->hwnd, p->message, p->wParam, p->lParam);
        --inSend;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            p->result = r;
            p->done = true;
        }
        sendDone.notify_all();
    }
}

uint64_t WindowSystem::NextTimerDue() const {
    uint64_t due = WindowBackend::kNoDeadline;
    for (const TimerRecord& t : timers)
        due = std::min(due, t.due);
    return due;
}

bool WindowSystem::HasWork(DWORD mask) {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if ((mask & QS_SENDMESSAGE) && !sends.empty())
            return true;
        for (const QueuedMessage& q : queue) {
            if (!q.input && (mask & QS_POSTMESSAGE))
                return true;
            if (q.input) {
                UINT m = q.msg.message;
                if ((mask & QS_KEY) && m >= WM_KEYFIRST && m <= WM_KEYLAST)
                    return true;
                if ((mask & QS_MOUSEMOVE) && (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE))
                    return true;
                if ((mask & QS_MOUSEBUTTON) && IsMouseMessage(m) && m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE)
                    return true;
                if ((mask & QS_POSTMESSAGE) && !(m >= WM_KEYFIRST && m <= WM_KEYLAST) && !IsMouseMessage(m))
                    return true;
            }
        }
        if ((mask & QS_POSTMESSAGE) && quitPosted)
            return true;
    }
    if ((mask & QS_PAINT) && FindWindowToPaint(nullptr))
        return true;
    if ((mask & QS_TIMER) && NextTimerDue() <= Now())
        return true;
    return false;
}

void WindowSystem::WaitForWork(uint64_t deadline) {
    if (!backend)
        return;
    deadline = std::min(deadline, NextTimerDue());
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (!sends.empty())
            return;
    }
    backend->WaitUntil(deadline);
}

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

DWORD GetUiThreadId() {
    return g_uiThreadId;
}

namespace ui {
void SetUiThreadIdToCurrent() {
    g_uiThreadId = ThreadIdNow();
}
} // namespace ui

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& s = Sys();
    if (auto elsewhere = GetProcessWindowHooks().sendElsewhere; elsewhere && hwnd && hwnd != HWND_BROADCAST) {
        bool local = false;
        {
            std::lock_guard<std::mutex> lock(s.queueMutex);
            local = s.liveHandles.count(HandleValue(hwnd)) != 0;
        }
        LRESULT r = 0;
        if (!local && elsewhere(hwnd, message, wParam, lParam, false, &r))
            return r;
    }
    if (s.OnUiThread())
        return s.Send(hwnd, message, wParam, lParam);
    // From another thread: queue it for the user-interface thread and wait for its answer.
    auto p = std::make_shared<PendingSend>();
    p->hwnd = hwnd;
    p->message = message;
    p->wParam = wParam;
    p->lParam = lParam;
    WindowBackend* b = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        if (!s.liveHandles.count(HandleValue(hwnd)) || !s.backend)
            return 0;
        b = s.backend;
        s.sends.push_back(p);
    }
    b->Wake();
    std::unique_lock<std::mutex> lock(s.queueMutex);
    s.sendDone.wait(lock, [&] { return p->done; });
    return p->result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& s = Sys();
    if (hwnd == HWND_BROADCAST) {
        if (!s.OnUiThread())
            return FALSE; // the window list belongs to the user-interface thread
        std::vector<HWND> tops = s.topLevels;
        for (HWND t : tops)
            s.Post(t, message, wParam, lParam);
        return TRUE;
    }
    // No window: a message for the thread's queue itself.
    if (s.Post(hwnd, message, wParam, lParam))
        return TRUE;
    LRESULT ignored = 0;
    auto elsewhere = GetProcessWindowHooks().sendElsewhere;
    return hwnd && elsewhere && elsewhere(hwnd, message, wParam, lParam, true, &ignored) ? TRUE : FALSE;
}

BOOL PostOwnedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, PostedRelease release) {
    // Only a window of this process can own memory of this process.
    if (!hwnd || hwnd == HWND_BROADCAST)
        return FALSE;
    return Sys().Post(hwnd, message, wParam, lParam, false, release) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId != g_uiThreadId || threadId == 0)
        return FALSE;
    return Sys().Post(nullptr, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    auto& s = Sys();
    WindowBackend* b = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.quitPosted = true;
        s.quitCode = exitCode;
        b = s.backend;
    }
    if (b)
        b->Wake();
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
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
    if (!msg)
        return FALSE;
    return Sys().Peek(msg, hwnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

unsigned CharOfKey(WPARAM vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return unsigned(vk - 'A' + 1);
        return (shift != caps) ? unsigned(vk) : unsigned(vk - 'A' + 'a');
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? unsigned(shifted[vk - '0']) : unsigned(vk);
    }
    if (vk >= WPARAM(VK_NUMPAD0) && vk <= WPARAM(VK_NUMPAD9))
        return unsigned('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_ESCAPE:
        return 27;
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    }
    return 0;
}

namespace {

// The character a key makes with the current modifier state, 0 for none.
unsigned CharForKey(WPARAM vk) {
    auto& s = Sys();
    return CharOfKey(vk, s.keyState[VK_SHIFT] & 0x80, s.keyState[VK_CONTROL] & 0x80,
                     s.keyState[VK_CAPITAL] & 0x01);
}

} // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    unsigned ch = CharForKey(msg->wParam);
    if (!ch)
        return FALSE;
    MSG c = *msg;
    c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    c.wParam = ch;
    Sys().PostFront(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    auto& s = Sys();
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(intptr_t(msg->lParam));
        // Only timers that exist call their procedure: a message cannot name any function.
        for (const TimerRecord& t : s.timers)
            if (t.hwnd == msg->hwnd && t.id == UINT_PTR(msg->wParam) && t.proc == proc) {
                proc(msg->hwnd, WM_TIMER, UINT_PTR(msg->wParam), DWORD(s.Now()));
                return 0;
            }
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    auto held = s.Hold(msg->hwnd);
    if (!held)
        return 0;
    LRESULT r = s.CallProc(*held, msg->message, msg->wParam, msg->lParam);
    return r;
}

BOOL WaitMessage() {
    auto& s = Sys();
    while (!s.HasWork(QS_ALLINPUT)) {
        s.WaitForWork(WindowBackend::kNoDeadline);
        s.ProcessSends();
    }
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, void* const* contexts, WaitReady ready, DWORD timeoutMs,
                                DWORD wakeMask) {
    auto& s = Sys();
    uint64_t start = s.Now();
    uint64_t deadline = timeoutMs == 0xFFFFFFFF ? WindowBackend::kNoDeadline : start + timeoutMs;
    for (;;) {
        for (DWORD i = 0; i < count; ++i)
            if (ready && ready(contexts[i]))
                return WAIT_OBJECT_0 + i;
        if (s.HasWork(wakeMask))
            return WAIT_OBJECT_0 + count;
        if (s.Now() >= deadline)
            return WAIT_TIMEOUT;
        // The predicates cannot wake us: look again every few milliseconds.
        uint64_t step = count ? std::min<uint64_t>(deadline, s.Now() + 5) : deadline;
        s.WaitForWork(step);
        s.ProcessSends();
    }
}

DWORD GetQueueStatus(UINT flags) {
    auto& s = Sys();
    DWORD have = 0;
    for (DWORD bit :
         {QS_KEY, QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_POSTMESSAGE, QS_TIMER, QS_PAINT, QS_SENDMESSAGE})
        if ((flags & bit) && s.HasWork(bit))
            have |= bit;
    return (have << 16) | have;
}

BOOL InSendMessage() {
    return Sys().inSend > 0 ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

DWORD GetMessageTime() {
    return Sys().lastMessage.time;
}

DWORD GetMessagePos() {
    return MAKELONG(WORD(Sys().lastMessage.pt.x), WORD(Sys().lastMessage.pt.y));
}

UINT RegisterWindowMessage(const char* name) {
    static std::map<std::string, UINT> registered;
    if (!name || !*name)
        return 0;
    std::string key = FoldCase(name);
    auto it = registered.find(key);
    if (it != registered.end())
        return it->second;
    UINT id = 0xC000 + UINT(registered.size());
    registered[key] = id;
    return id;
}

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    if (idHook != WH_CALLWNDPROC || !proc)
        return nullptr;
    auto h = std::make_shared<HookRecord>();
    h->kind = idHook;
    h->proc = proc;
    Sys().hooks.push_back(h);
    return reinterpret_cast<HHOOK>(h.get());
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = Sys().hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (reinterpret_cast<HHOOK>(it->get()) == hook) {
            (*it)->removed = true;
            hooks.erase(it);
            return TRUE;
        }
    return FALSE;
}

// Every hook sees every message here; the chain call has nothing left to do.
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) {
    return 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    auto& s = Sys();
    if (hwnd && !s.Find(hwnd))
        return 0;
    // The originals raise very short periods to 10 ms.
    UINT interval = std::max<UINT>(elapseMs, 10);
    if (!hwnd)
        id = s.nextTimerId++;
    for (TimerRecord& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = s.Now() + interval;
            t.proc = proc;
            return hwnd ? (id ? id : 1) : id;
        }
    s.timers.push_back(TimerRecord{hwnd, id, interval, s.Now() + interval, proc});
    if (s.backend)
        s.backend->Wake();
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& t = Sys().timers;
    auto it =
        std::find_if(t.begin(), t.end(), [&](const TimerRecord& r) { return r.hwnd == hwnd && r.id == id; });
    if (it == t.end())
        return FALSE;
    t.erase(it);
    return TRUE;
}

uint64_t WindowClockMs() {
    return Sys().Now();
}

void PumpRetrievedMessage(MSG& msg) {
    if (auto filter = GetWindowObjectHooks().preTranslate; filter && filter(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}
