// CListRenderer: draws everything inside the owner-drawn list for one view mode. The list
// calls Draw on its off-screen bitmap with the item store's lock held, so a renderer reads
// the records freely.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/RuntimeClass.h"

class COwnerDrawListCtrl;

// Events of OnHeaderEvent.
constexpr int kListResized = 0;
constexpr int kColumnWidthsChanged = 1;
constexpr int kFitColumn = 2;

class CListRenderer : public CObject {
    DECLARE_DYNCREATE(CListRenderer)
  public:
    CListRenderer() = default;
    ~CListRenderer() override = default;
    CListRenderer(const CListRenderer&) = delete;
    CListRenderer& operator=(const CListRenderer&) = delete;

    // Binds the renderer to its list (renderers are made by class name, then attached).
    // FALSE when what it needs cannot be made.
    virtual BOOL Attach(COwnerDrawListCtrl* list);
    COwnerDrawListCtrl* GetList() const { return m_list; }

    // Paints the visible part of the list; cells that do not meet `clip` (client
    // coordinates; none: everything) are left alone. `itemIndex` is passed along by the
    // list and not used by the renderers of the browser.
    virtual void Draw(HDC dc, const RECT* clip, int itemIndex) {}
    virtual void OnHeaderEvent(int column, int value, int event) {}
    virtual void GetFirstColumnWidth(int* width) {}

  protected:
    COwnerDrawListCtrl* m_list = nullptr;
};
