// CHeaderCtrlEx: the detail view's header, its items drawn flat in the button face colour.
#pragma once

#include "platform/ui/classlib/HeaderCtrl.h"
#include "platform/ui/controls/ControlMessages.h"

class CHeaderCtrlEx : public CHeaderCtrl {
  public:
    CHeaderCtrlEx() = default;
    ~CHeaderCtrlEx() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  private:
    HFONT m_font = nullptr;
};
