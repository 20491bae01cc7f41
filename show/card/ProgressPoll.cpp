#include "show/card/ProgressPoll.h"

#include "browser/shell/ProgressDlg.h"
#include "platform/ui/system/Window.h"

bool PollProgressCancel(CProgressDlg& progress) {
    const HWND window = progress.GetSafeHwnd();
    if (!window)
        return false;
    auto mine = [&](HWND h) { return h == window || ::IsChild(window, h); };
    MSG msg{};
    while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        if (mine(msg.hwnd))
            ::DispatchMessage(&msg);
    while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        if (mine(msg.hwnd)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    while (::PeekMessage(&msg, window, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
    return progress.IsCancelled();
}
