#include "browser/shell/DpofWriteProgress.h"

#include "platform/ui/system/ModalLoop.h"

#include <algorithm>

namespace {

constexpr UINT_PTR kStayTimer = 1;

} // namespace

BEGIN_MESSAGE_MAP(CDpofWriteProgress, CProgressDlg)
ON_WM_TIMER()
END_MESSAGE_MAP()

void CDpofWriteProgress::Begin(int32_t jobs, UINT textId) {
    m_jobs = std::max<int32_t>(jobs, 0);
    ResetCancelled();
    m_stopped = false;
    // Without its template the write goes on without a window.
    if (!Create(m_owner, m_texts))
        return;
    SetMessageId(textId);
    if (m_over != m_owner)
        CenterWindow(m_over);
    ShowWindow(SW_SHOWNOACTIVATE);
    Show(0);
    UpdateWindow();
}

bool CDpofWriteProgress::Step(int32_t written) {
    if (::IsWindow(m_hWnd)) {
        Show(written);
        PumpWaiting();
    }
    return !IsCancelled() && !m_stopped;
}

void CDpofWriteProgress::End(bool completed) {
    if (!::IsWindow(m_hWnd))
        return;
    if (completed && !IsCancelled() && !m_stopped) {
        Show(m_jobs);
        m_stayed = false;
        SetTimer(kStayTimer, kStayMs, nullptr);
        HWND self = m_hWnd;
        RunNestedLoop([&] { return !m_stayed && ::IsWindow(self); });
        if (::IsWindow(self))
            KillTimer(kStayTimer);
    }
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

// The dialog's callers give it percentages.
void CDpofWriteProgress::Show(int32_t written) {
    const int32_t percent =
        m_jobs > 0 ? int32_t(int64_t(std::clamp(written, 0, m_jobs)) * 100 / m_jobs) : 100;
    SetProgress(percent, 100);
}

// Serves what waits in the queue (the cancel button, painting) without waiting for more.
void CDpofWriteProgress::PumpWaiting() {
    MSG msg;
    while (::IsWindow(m_hWnd) && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is ending: stop the write and leave the message to the outer loop.
            ::PostQuitMessage(int(msg.wParam));
            m_stopped = true;
            return;
        }
        if ((msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd)) && CWnd::WalkPreTranslateTree(m_hWnd, &msg))
            continue;
        ::PumpRetrievedMessage(msg);
    }
}

void CDpofWriteProgress::OnTimer(UINT_PTR id) {
    if (id == kStayTimer) {
        KillTimer(kStayTimer);
        m_stayed = true;
    }
}
