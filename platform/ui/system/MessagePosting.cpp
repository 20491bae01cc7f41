// Posting: the queue of posted and input messages, filled from any thread and emptied by
// the user-interface thread in the order the messages came; the quit message is a flag
// of its own that retrieval reports after them.
#include "platform/ui/system/WindowSystem.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

namespace ui {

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

void WindowSystem::PostInput(const MSG& msg, bool byCapture) {
    std::lock_guard<std::mutex> lock(queueMutex);
    QueuedMessage q;
    q.msg = msg;
    q.input = true;
    q.byCapture = byCapture;
    q.seq = ++inputSeq;
    queue.push_back(q);
}

void WindowSystem::PostFront(const MSG& msg) {
    std::lock_guard<std::mutex> lock(queueMutex);
    QueuedMessage q;
    q.msg = msg;
    queue.push_front(q);
}

} // namespace ui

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
    if (threadId != GetUiThreadId() || threadId == 0)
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
