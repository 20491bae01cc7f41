// The one nested message loop: what dialogs, menus, message boxes, property sheets, drag
// and drop and the programs' own waits run while they wait for the user. It serves the
// same queue as the outer loop, so sent messages, posted messages, input, paints and
// timers all keep running inside it.
//
//     ModalLoop loop;
//     loop.SetFilter([&](MSG& m) { return TakeMouse(m); }) // true: taken, not dispatched
//         .SetIdle([&](LONG count) { return ScrollABit(count); })
//         .SetEndCondition([&] { return dropped; })
//         .SetDeadline(WindowClockMs() + 120000);
//     switch (loop.Run()) { ... }
//
// The quit message ends every loop it passes through and is left for the loop outside
// (this is the one place that puts it back), so the outermost GetMessage sees it once.
#pragma once

#include "platform/ui/system/Window.h"

#include <cstdint>
#include <functional>

enum class ModalLoopEnd {
    Ended,    // the end condition held, or End() was called
    Quit,     // WM_QUIT arrived; it was put back for the loop outside
    Deadline, // the deadline passed first
};

class ModalLoop {
  public:
    static constexpr uint64_t kNoDeadline = UINT64_MAX;

    // Sees each retrieved message before it is translated and dispatched (the application's
    // filter, PreTranslateMessage, comes after it); true when it took the message, which
    // then goes no further. Never sees WM_QUIT.
    using Filter = std::function<bool(MSG& msg)>;
    // Runs when the queue is empty, before the loop waits: with 0 first, then with a growing
    // count while it returns true and nothing arrives. Each retrieved message starts the
    // count again at 0.
    using Idle = std::function<bool(LONG count)>;
    // The loop runs until this returns true; asked before each retrieval and after each
    // message, idle call and wait.
    using EndCondition = std::function<bool()>;
    using Enter = std::function<void()>;
    using Leave = std::function<void(ModalLoopEnd how)>;

    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    ModalLoop& SetFilter(Filter filter) { filter_ = std::move(filter); return *this; }
    ModalLoop& SetIdle(Idle idle) { idle_ = std::move(idle); return *this; }
    ModalLoop& SetEndCondition(EndCondition done) { done_ = std::move(done); return *this; }
    // On the window system's clock (WindowClockMs); kNoDeadline for none.
    ModalLoop& SetDeadline(uint64_t clockMs) { deadline_ = clockMs; return *this; }
    // Called once as the loop starts (before its first retrieval) and once as it ends,
    // however it ends.
    ModalLoop& OnEnter(Enter enter) { enter_ = std::move(enter); return *this; }
    ModalLoop& OnLeave(Leave leave) { leave_ = std::move(leave); return *this; }

    // Runs the loop on the user-interface thread until it ends; may run again afterwards.
    ModalLoopEnd Run();
    // Ends the running loop after the message being handled (from a handler, the filter or
    // the idle hook); loops nested inside it run on until they end themselves.
    void End();
    bool IsRunning() const { return running_; }

    // The loops running now, innermost first through Outer().
    static ModalLoop* Innermost();
    static int Depth();
    ModalLoop* Outer() const { return outer_; }

  private:
    bool ShouldEnd() const;

    Filter filter_;
    Idle idle_;
    EndCondition done_;
    Enter enter_;
    Leave leave_;
    uint64_t deadline_ = kNoDeadline;
    bool running_ = false;
    bool ended_ = false;
    ModalLoop* outer_ = nullptr;
};

// Retrieves and dispatches messages (through the application's filter) while
// `keepRunning()` is true; waits when there is nothing to do. Returns false when the quit
// message arrived: it is put back for the outer loop.
bool RunNestedLoop(const std::function<bool()>& keepRunning);
