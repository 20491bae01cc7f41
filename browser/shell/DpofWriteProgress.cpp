#include "browser/shell/DpofWriteProgress.h"

#include "platform/resources/Resources.h"
#include "platform/ui/system/ModalLoop.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT_PTR kStayTimer = 1;

} // namespace

BEGIN_MESSAGE_MAP(CDpofWriteProgress, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CDpofWriteProgress::~CDpofWriteProgress() {
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDpofWriteProgress::Begin(int32_t jobs, UINT textId) {
    m_jobs = std::max<int32_t>(jobs, 0);
    m_cancelled = false;
    const DialogTemplate* t = FindDialogTemplate(m_texts, kTemplateId);
    // Without its template the write goes on without a window.
    if (!t || !CreateIndirect(t, m_owner))
        return;
    std::string text;
    if (LoadString(m_texts, textId, text))
        SetDlgItemText(kMessageId, text.c_str());
    // The bar takes the place of the frame the template keeps for it.
    if (CWnd* frame = GetDlgItem(kBarId)) {
        RECT r{};
        ::GetWindowRect(frame->m_hWnd, &r);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
        frame->ShowWindow(SW_HIDE);
        if (m_bar.Create(WS_CHILD | WS_VISIBLE, r, this, 0))
            m_bar.SetRange32(0, std::max<int32_t>(m_jobs, 1));
    }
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
    return !m_cancelled;
}

void CDpofWriteProgress::End(bool completed) {
    if (!::IsWindow(m_hWnd))
        return;
    if (completed && !m_cancelled) {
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

void CDpofWriteProgress::Show(int32_t written) {
    const int32_t percent =
        m_jobs > 0 ? int32_t(int64_t(std::clamp(written, 0, m_jobs)) * 100 / m_jobs) : 100;
    if (m_bar.m_hWnd)
        m_bar.SetPos(std::clamp(written, 0, m_jobs));
    SetDlgItemText(kPercentId, (std::to_string(percent) + "%").c_str());
    UpdateWindow();
}

// Serves what waits in the queue (the cancel button, painting) without waiting for more.
void CDpofWriteProgress::PumpWaiting() {
    MSG msg;
    while (::IsWindow(m_hWnd) && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is ending: stop the write and leave the message to the outer loop.
            ::PostQuitMessage(int(msg.wParam));
            m_cancelled = true;
            return;
        }
        if ((msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd)) && CWnd::WalkPreTranslateTree(m_hWnd, &msg))
            continue;
        ::PumpRetrievedMessage(msg);
    }
}

BOOL CDpofWriteProgress::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCancelId && HIWORD(wParam) == BN_CLICKED) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDpofWriteProgress::OnCancel() {
    // The window stays until the writer has stopped; End closes it.
    m_cancelled = true;
}

void CDpofWriteProgress::OnTimer(UINT_PTR id) {
    if (id == kStayTimer) {
        KillTimer(kStayTimer);
        m_stayed = true;
    }
}
