// A frame for the bar tests: it carries the bars as the main frame will (caption bar, menu
// bar, a view that logs clicks), answers the menu bar's questions from fields the test
// sets, and records the commands that reach it.
#pragma once

#include "browser/shell/CaptionBar.h"
#include "browser/shell/MenuBar.h"
#include "browser/shell/MenuBarHost.h"
#include "browser/shell/MenuBarView.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/tests/Artifacts.h"

#include <set>
#include <vector>

namespace bartest {

class CClickView : public CWnd {
  public:
    int clicks = 0;

  protected:
    void OnLButtonDown(UINT, CPoint) { ++clicks; }
    void OnPaint() {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        HBRUSH b = CreateSolidBrush(RGB(90, 90, 96));
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickView, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

class CBarFrame : public CFrameWnd, public IMenuBarHost, public IMenuBarView {
  public:
    CCaptionBar captionBar;
    CMenuBar menuBar;
    CClickView view;
    std::vector<UINT> commands;

    BOOL menuActive = TRUE;
    uint32_t paneWord = 0;
    BOOL dcim = FALSE;
    int undoKind = 0;
    std::set<UINT> visibleBars;
    MenuBarSettings settings;
    CItemStore* store = nullptr;

    // Creates the frame at `rect` with its bars docked at the top and the view below.
    BOOL Make(const CRect& rect) {
        if (!Create(nullptr, "Marlquin", WS_POPUP | WS_VISIBLE, rect))
            return FALSE;
        EnableDocking(CBRS_ALIGN_ANY);
        menuBar.SetHost(this);
        const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
        if (!captionBar.Create(this, style, CCaptionBar::kBarId) ||
            !menuBar.Create(this, style, CMenuBar::kBarId))
            return FALSE;
        if (!view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
            return FALSE;
        RecalcLayout();
        return TRUE;
    }

    BOOL IsMenuActive() override { return menuActive; }
    IMenuBarView* GetMenuBarView() override { return this; }
    uint32_t GetFolderPaneWord() override { return paneWord; }
    BOOL IsInDcimFolder() override { return dcim; }
    int GetUndoKind() override { return undoKind; }
    BOOL IsBarVisible(UINT command) override { return visibleBars.count(command) ? TRUE : FALSE; }
    MenuBarSettings GetMenuBarSettings() override { return settings; }
    CItemStore* GetItemStore() override { return store; }

  protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0) {
            commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

} // namespace bartest
