// CPopupEditBox: the one-line rich edit over a cell's name in which a file is renamed in
// place. The list makes it hidden; the view shows it and takes its text.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/Wnd.h"

class CPopupEditBox : public CWnd {
    DECLARE_DYNCREATE(CPopupEditBox)
  public:
    static constexpr COLORREF kBackground = RGB(0, 0, 255);

    CPopupEditBox() = default;
    ~CPopupEditBox() override;

    // A rich edit with centred text.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnKillFocusReflect();
    LRESULT OnCtlColorReflect(WPARAM dc, LPARAM control);

    HBRUSH m_brush = CreateSolidBrush(kBackground);
    HFONT m_font = nullptr;

    DECLARE_MESSAGE_MAP()
};
