// Which thread is the user-interface thread, and the check that the window system's
// handle-level calls come from it. Only PostMessage, PostThreadMessage, PostQuitMessage and
// SendMessage (which then waits for the user-interface thread) may be called from other
// threads; InvalidateRect and InvalidateRgn from another thread hand their work to the
// user-interface thread. Debug and test builds check every other entry point
// (MQ_UI_THREAD_CHECKS, off in Release builds).
#pragma once

// What a call from another thread does: by default the function's name goes to stderr and
// the program aborts. Tests may install a handler to observe it instead (null restores the
// default); returns the previous handler. Any thread may call the handler.
using WrongThreadHandler = void (*)(const char* function);
WrongThreadHandler SetWrongThreadHandler(WrongThreadHandler handler);

// Whether this build checks the thread of handle-level calls.
bool UiThreadChecksEnabled();

namespace ui {

// True on the user-interface thread, and before any desktop was installed.
bool OnUiThreadOrNone();
void ReportWrongThread(const char* function);

} // namespace ui

#if MQ_UI_THREAD_CHECKS
// The first line of every handle-level entry point of the window system.
#define MQ_UI_THREAD_ONLY()                                                                      \
    do {                                                                                         \
        if (!::ui::OnUiThreadOrNone())                                                           \
            ::ui::ReportWrongThread(__func__);                                                   \
    } while (0)
#else
#define MQ_UI_THREAD_ONLY() ((void)0)
#endif

// The first line of an entry point that another thread may call by handing the work to the
// user-interface thread: on another thread it returns `forward` (in every build).
#define MQ_UI_THREAD_OR_FORWARD(forward)                                                         \
    do {                                                                                         \
        if (!::ui::OnUiThreadOrNone())                                                           \
            return (forward);                                                                    \
    } while (0)
