#include "platform/ui/system/ModalLoop.h"

#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

#include <optional>

namespace {

// Only the user-interface thread runs loops.
ModalLoop* g_innermost = nullptr;

} // namespace

ModalLoop* ModalLoop::Innermost() {
    return g_innermost;
}

int ModalLoop::Depth() {
    int n = 0;
    for (ModalLoop* l = g_innermost; l; l = l->outer_)
        ++n;
    return n;
}

bool ModalLoop::ShouldEnd() const {
    return ended_ || (done_ && done_());
}

void ModalLoop::End() {
    MQ_UI_THREAD_ONLY();
    if (!running_)
        return;
    ended_ = true;
    // A loop nested inside this one may be waiting; when it ends, this one looks again.
    if (WindowBackend* b = GetWindowBackend())
        b->Wake();
}

ModalLoopEnd ModalLoop::Run() {
    MQ_UI_THREAD_ONLY();
    auto& s = ui::WindowSystem::Get();
    running_ = true;
    ended_ = false;
    outer_ = g_innermost;
    g_innermost = this;
    struct Unlink {
        explicit Unlink(ModalLoop* loop) : self(loop) {}
        Unlink(const Unlink&) = delete;
        ModalLoop* self;
        ~Unlink() {
            g_innermost = self->outer_;
            self->outer_ = nullptr;
            self->running_ = false;
        }
    };
    std::optional<Unlink> unlink(std::in_place, this); // also when a handler throws
    if (enter_)
        enter_();
    ModalLoopEnd how = ModalLoopEnd::Ended;
    int quitCode = 0;
    LONG idleCount = 0;
    bool idleDone = !idle_;
    MSG msg;
    for (;;) {
        if (ShouldEnd())
            break;
        if (deadline_ != kNoDeadline && s.Now() >= deadline_) {
            how = ModalLoopEnd::Deadline;
            break;
        }
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                how = ModalLoopEnd::Quit;
                quitCode = int(msg.wParam);
                break;
            }
            idleCount = 0;
            idleDone = !idle_;
            if (filter_ && filter_(msg))
                continue;
            ::PumpRetrievedMessage(msg);
            continue;
        }
        if (!idleDone) {
            if (!idle_(idleCount++))
                idleDone = true;
            continue;
        }
        s.WaitForWork(deadline_);
    }
    unlink.reset();
    if (leave_)
        leave_(how);
    // The one place the quit message is put back: the loop outside this one ends on it too,
    // and the outermost loop retrieves it once (the queue keeps one quit, not a count).
    if (how == ModalLoopEnd::Quit)
        ::PostQuitMessage(quitCode);
    return how;
}

bool RunNestedLoop(const std::function<bool()>& keepRunning) {
    ModalLoop loop;
    loop.SetEndCondition([&] { return !keepRunning(); });
    return loop.Run() != ModalLoopEnd::Quit;
}
