// The frame's print-preview mode.
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PrintPreviewState.h"

#include <algorithm>

void CFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) {
    if (!state || !m_hWnd)
        return;
    if (preview) {
        m_bInPreviewMode = true;
        m_lpfnCloseProc = state->lpfnCloseProc;
        state->hiddenBars.clear();
        for (CControlBar* bar : m_bars) {
            if (!bar->m_hWnd || !bar->IsWindowVisible())
                continue;
            const UINT id = UINT(bar->GetDlgCtrlID());
            const bool kept = id >= AFX_IDW_CONTROLBAR_FIRST && id < AFX_IDW_CONTROLBAR_FIRST + 32 &&
                              (state->dwStates & (1u << (id - AFX_IDW_CONTROLBAR_FIRST)));
            if (kept)
                continue;
            state->hiddenBars.push_back(bar->m_hWnd);
            bar->ShowWindow(SW_HIDE);
        }
        state->hWndFocus = ::GetFocus();
        HWND pane = ::GetDlgItem(m_hWnd, int(state->nIDMainPane));
        if (pane)
            ::ShowWindow(pane, SW_HIDE);
        state->hAccelTable = m_hAccelTable;
        m_hAccelTable = nullptr;
        // The preview's view becomes the first pane: the old one keeps a spare id meanwhile.
        if (state->nIDMainPane != AFX_IDW_PANE_FIRST)
            pane = ::GetDlgItem(m_hWnd, int(AFX_IDW_PANE_FIRST));
        if (pane)
            ::SetWindowLongPtr(pane, GWLP_ID, LONG_PTR(AFX_IDW_PANE_SAVE));
        RecalcLayout();
        return;
    }
    m_bInPreviewMode = false;
    m_lpfnCloseProc = nullptr;
    if (HWND saved = ::GetDlgItem(m_hWnd, int(AFX_IDW_PANE_SAVE))) {
        // The preview's pane (when it is still there) gives its id back.
        if (HWND previewPane = ::GetDlgItem(m_hWnd, int(AFX_IDW_PANE_FIRST)))
            ::SetWindowLongPtr(previewPane, GWLP_ID, LONG_PTR(AFX_IDW_PANE_SAVE + 1));
        ::SetWindowLongPtr(saved, GWLP_ID, LONG_PTR(AFX_IDW_PANE_FIRST));
    }
    for (HWND bar : state->hiddenBars)
        if (::IsWindow(bar))
            ::ShowWindow(bar, SW_SHOWNA);
    state->hiddenBars.clear();
    RecalcLayout();
    if (HWND pane = ::GetDlgItem(m_hWnd, int(state->nIDMainPane)))
        ::ShowWindow(pane, SW_SHOW);
    m_hAccelTable = state->hAccelTable;
    state->hAccelTable = nullptr;
    if (state->hWndFocus && ::IsWindow(state->hWndFocus) && ::IsWindowVisible(state->hWndFocus))
        ::SetFocus(state->hWndFocus);
}
