#include "platform/ui/classlib/CmdUI.h"

#include "platform/ui/classlib/Wnd.h"

void CCmdUI::Enable(BOOL bOn) {
    m_bEnableChanged = TRUE;
    if (!m_pOther)
        return;
    // A control that is being disabled hands the focus on first, so it is not lost.
    if (!bOn && ::GetFocus() == m_pOther->GetSafeHwnd())
        ::SetFocus(::GetParent(m_pOther->GetSafeHwnd()));
    m_pOther->EnableWindow(bOn);
}

void CCmdUI::SetCheck(int nCheck) {
    constexpr UINT BM_SETCHECK = 0x00F1;
    if (m_pOther)
        m_pOther->SendMessage(BM_SETCHECK, WPARAM(nCheck), 0);
}

void CCmdUI::SetText(const char* text) {
    if (m_pOther)
        m_pOther->SetWindowText(text ? text : "");
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target)
        return FALSE;
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
