#include "browser/shell/CaptionDrag.h"

void CCaptionDrag::Begin(CWnd& bar, CWnd* window, const RECT& workArea) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT r{0, 0, 0, 0};
    if (window)
        window->GetWindowRect(&r);
    m_offset = POINT{r.left - cursor.x, r.top - cursor.y};
    m_active = true;
    bar.SetCapture();
    ::ClipCursor(&workArea);
}

void CCaptionDrag::Move(CWnd* window) const {
    if (!m_active || !window)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    window->SetWindowPos(nullptr, cursor.x + m_offset.x, cursor.y + m_offset.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window->UpdateWindow();
}

void CCaptionDrag::End() {
    if (!m_active)
        return;
    m_active = false;
    ::ClipCursor(nullptr);
    ::ReleaseCapture();
}

void CCaptionDrag::Lost() {
    if (!m_active)
        return;
    m_active = false;
    ::ClipCursor(nullptr);
}
