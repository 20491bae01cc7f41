// CMenuBar: the browser's drawn menu bar, a control bar with five bitmap buttons. A press
// on a button pops up that button's menu of the bundle's menu 130 under it, its items
// brought up to date from the frame, the folder pane and the view first; moving the pointer
// onto another button (or Left/Right in the menu) closes the menu and opens that one.
#pragma once

#include "platform/ui/classlib/ControlBar.h"

#include <cstdint>

class CItemStore;
class IMenuBarHost;

class CMenuBar : public CControlBar {
  public:
    static constexpr UINT kBarId = 133;
    static constexpr int kMaxButtons = 5;
    // Button states.
    static constexpr int kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3;

    CMenuBar();
    ~CMenuBar() override = default;

    void SetHost(IMenuBarHost* host) { m_host = host; }
    // The bar's window (class without class style, arrow cursor, white background) with the
    // window bits of `style` plus WS_CLIPSIBLINGS | WS_CLIPCHILDREN, the bar bits of `style`
    // kept; every button normal, placed from the layout table. FALSE when the window cannot
    // be made.
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id = kBarId);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // TRUE: every button that is not normal becomes normal; FALSE: every button that is not
    // disabled becomes disabled. Changed buttons are repainted at once.
    void EnableButtons(BOOL enable);
    // The size of the bar's window while it is visible, else 0 x 0.
    CSize GetBarSize() const;
    // Pops up menu `index` under its button and runs it; returns when it has closed.
    void OpenMenu(int index);

    int GetButtonCount() const { return m_count; }
    int GetOpenIndex() const { return m_openIndex; }
    int GetButtonState(int i) const { return i >= 0 && i < m_count ? m_states[i] : -1; }
    CRect GetButtonRect(int i) const { return i >= 0 && i < m_count ? m_rects[i] : CRect(); }
    BOOL IsSwitchPending() const { return m_switchPending != 0; }

    // Brings the items of the whole menu up to date before it pops up.
    virtual void UpdateMenuItems(HMENU menu);

    // The counts the items' rules use, over the shown records of `store` under its lock:
    // records whose kind bit (1 << kind, kinds 0-5) lies in `mask` (a record of no known
    // kind, and the unused bit 0x40, count nothing), and selected records.
    static int CountKinds(CItemStore* store, uint32_t mask);
    static int CountSelected(CItemStore* store);
    // Any top-level window carries the property "RAVENDEL" (the slide show runs).
    static BOOL SlideShowRuns();

    // What tells a menu bar apart: its buttons' commands, menu, layout table, size, pictures.
    struct Look {
        int buttons;
        UINT firstCommand;
        UINT menuId;
        UINT layoutTable;
        CSize docked;
        UINT bitmaps[4][kMaxButtons]; // normal, pressed, hover, disabled
    };

  protected:
    explicit CMenuBar(const Look& look);

    virtual BOOL IsMenuActive();
    // The button under a client point, -1 for none.
    int ButtonAt(CPoint point) const;
    void SetState(int i, int state, bool repaintNow);
    // Capture, open index, pressed look, then the menu (and the neighbours moved on to).
    void StartMenu(int index);
    void EndTracking(int index);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnSetFocus(CWnd* oldWnd);
    LRESULT OnNextMenu(WPARAM key, LPARAM);
    DECLARE_MESSAGE_MAP()

    Look m_look;
    IMenuBarHost* m_host = nullptr;
    int m_switchPending = 0;
    int m_openIndex = -1;
    int m_states[kMaxButtons] = {};
    CRect m_rects[kMaxButtons];
    CSize m_dockedSize;
    int m_count = 0;
    int m_nextMenu = -1; // the neighbour asked for with Left/Right while a menu ran
};
