// CThumbView: the view of the browser's main frame, where the folder's files are shown.
#pragma once

#include "platform/ui/classlib/View.h"

class CThumbView : public CView {
    DECLARE_DYNCREATE(CThumbView)

  public:
    void OnDraw(HDC dc) override;

  protected:
    BOOL OnEraseBkgnd(HDC dc);

    DECLARE_MESSAGE_MAP()
};
