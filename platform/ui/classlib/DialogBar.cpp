#include "platform/ui/classlib/DialogBar.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/controls/ControlLook.h"

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
    return Create(parent, FindDialogTemplate(AfxGetResourceHandle(), templateId), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, const DialogTemplate* t, UINT style, UINT id) {
    if (!t || !parent)
        return FALSE;
    InitCommonControls();
    HFONT font = look::UiFont();
    int bx = 6, by = 13;
    DialogBaseUnits(font, bx, by);
    m_sizeDefault = SIZE{t->cx * bx / 4, t->cy * by / 8};
    if (!CreateBar(parent, WS_CHILD | WS_VISIBLE | style, id, RECT{0, 0, m_sizeDefault.cx, m_sizeDefault.cy}))
        return FALSE;
    CreateTemplateControls(m_hWnd, *t, font, bx, by, nullptr);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    if (stretch)
        return horizontal ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return CSize(m_sizeDefault.cx, m_sizeDefault.cy);
}

LRESULT CDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        LRESULT r = 0;
        if (OnWndMsg(message, wParam, lParam, &r))
            return r;
        // What the bar does not take itself goes to its frame, as the bar's own commands.
        HWND owner = ::GetParent(m_hWnd);
        return owner ? ::SendMessage(owner, message, wParam, lParam) : 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(c);
        if (id <= 0 || id == 0xFFFF)
            continue;
        CCmdUI ui;
        ui.m_nID = UINT(id);
        ui.m_pOther = CWnd::FromHandle(c);
        ui.DoUpdate(target, disableIfNoHandler && GetClassNameOf(c) == WC_BUTTON);
    }
}
