// The state of one command's user-interface item (a bar button, a menu entry): update
// handlers enable, check or retitle it; bars subclass it to apply the state their way.
#pragma once

#include "platform/ui/classlib/CmdTarget.h"

#include <string>

class CCmdUI {
  public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    virtual void SetText(const char* text);
    // The handler declines: routing goes on to the next target.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks `target` for the item's state; with `disableIfNoHandler`, an item no command
    // handler serves is disabled. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CWnd* m_pOther = nullptr; // the control the item is, when it is one
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Keeps the state an update leaves behind: for tests and for bars that draw it later.
class CCmdUIState : public CCmdUI {
  public:
    void Enable(BOOL bOn = TRUE) override {
        m_bEnableChanged = TRUE;
        enabled = bOn;
    }
    void SetCheck(int nCheck = 1) override { check = nCheck; }
    void SetText(const char* t) override { text = t ? t : ""; }

    BOOL enabled = TRUE;
    int check = 0;
    std::string text;
};
