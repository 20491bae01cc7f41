// Translation and dispatch: the characters that key presses make, the delivery of a
// retrieved message to its window (or to its timer's procedure), and the one step every
// loop runs on a retrieved message.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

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
    MQ_UI_THREAD_ONLY();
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
    MQ_UI_THREAD_ONLY();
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

void PumpRetrievedMessage(MSG& msg) {
    MQ_UI_THREAD_ONLY();
    if (auto filter = GetWindowObjectHooks().preTranslate; filter && filter(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}
