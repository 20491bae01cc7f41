#include "platform/ui/classlib/OleDropSource.h"

#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/system/Keys.h"
#include "platform/ui/system/Messages.h"
#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/Window.h"

SCODE COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed || (keyState & m_dwButtonCancel))
        return DRAGDROP_S_CANCEL;
    if (!(keyState & m_dwButtonDrop))
        return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) {
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

BOOL COleDropSource::OnBeginDrag(CWnd* wnd) {
    m_bDragStarted = FALSE;
    m_dwButtonCancel = m_dwButtonDrop = 0;
    // The button that is down drops; the other one cancels.
    if (GetKeyState(VK_LBUTTON) < 0) {
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
    } else if (GetKeyState(VK_RBUTTON) < 0) {
        m_dwButtonDrop = MK_RBUTTON;
        m_dwButtonCancel = MK_LBUTTON;
    }
    HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!hwnd || !m_dwButtonDrop)
        return FALSE;
    ::SetCapture(hwnd);
    // The pointer's and the keys' messages are this wait's; the rest of the queue runs on.
    bool stop = false;
    ModalLoop loop;
    loop.SetFilter([&](MSG& msg) {
            const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
            const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
            if (!mouse && !key)
                return false;
            if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_LBUTTONDOWN ||
                msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
                stop = true;
            else if (mouse)
                m_bDragStarted = !(msg.pt.x >= m_rectStartDrag.left && msg.pt.x < m_rectStartDrag.right &&
                                   msg.pt.y >= m_rectStartDrag.top && msg.pt.y < m_rectStartDrag.bottom);
            return true;
        })
        .SetEndCondition([&] { return m_bDragStarted || stop || ::GetCapture() != hwnd; });
    if (loop.Run() == ModalLoopEnd::Quit)
        m_bDragStarted = FALSE; // the loop put the quit message back
    if (!m_bDragStarted && ::GetCapture() == hwnd)
        ::ReleaseCapture();
    return m_bDragStarted;
}
