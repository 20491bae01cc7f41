#include "browser/views/PopupEditBox.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/EditControl.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CPopupEditBox, CWnd)

BEGIN_MESSAGE_MAP(CPopupEditBox, CWnd)
ON_WM_CREATE()
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusReflect)
ON_MESSAGE(WM_REFLECT_BASE + WM_CTLCOLOREDIT, OnCtlColorReflect)
END_MESSAGE_MAP()

CPopupEditBox::~CPopupEditBox() {
    if (m_hWnd)
        DestroyWindow();
    DeleteObject(m_brush);
    if (m_font)
        DeleteObject(m_font);
}

BOOL CPopupEditBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    InitCommonControls();
    return CWnd::Create(RICHEDIT_CLASS, nullptr, style | ES_CENTER, rect, parent, id);
}

int CPopupEditBox::OnCreate(LPCREATESTRUCT cs) {
    if (Default() == -1)
        return -1;
    CHARFORMAT format;
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    format.dwEffects = CFE_AUTOCOLOR;
    format.yHeight = 200; // 10 points
    format.yOffset = 20;
    format.bCharSet = SHIFTJIS_CHARSET;
    std::strncpy(format.szFaceName, "ＭＳ Ｐゴシック", sizeof format.szFaceName - 1);
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(reinterpret_cast<uintptr_t>(&format)));
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, LPARAM(reinterpret_cast<uintptr_t>(&format)));
    SetFocus();
    return 0;
}

void CPopupEditBox::OnKillFocusReflect() {
    ShowWindow(SW_HIDE);
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

LRESULT CPopupEditBox::OnCtlColorReflect(WPARAM dc, LPARAM) {
    SetBkColor(reinterpret_cast<HDC>(uintptr_t(dc)), kBackground);
    return LRESULT(reinterpret_cast<uintptr_t>(m_brush));
}
