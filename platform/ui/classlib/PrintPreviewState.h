// What a frame keeps while it shows print preview, to be put back when the preview closes:
// the pane it hid, its menu, accelerators and active view, and the bars it hid.
#pragma once

#include "platform/ui/classlib/View.h"

#include <vector>

class CFrameWnd;

constexpr UINT AFX_IDW_PANE_SAVE = 0xEA21;   // the hidden main pane's id during preview
constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802; // the preview's toolbar

// The close procedure preview mode starts with: closing the frame closes the preview (the
// frame stays).
BOOL AfxPreviewCloseProc(CFrameWnd* frame);

struct CPrintPreviewState {
    virtual ~CPrintPreviewState() = default;

    UINT nIDMainPane = AFX_IDW_PANE_FIRST; // the pane preview hides
    HMENU hMenu = nullptr;
    DWORD dwStates = 0; // bars (by bit of id - AFX_IDW_CONTROLBAR_FIRST) that stay visible in preview
    HWND hWndFocus = nullptr;
    HACCEL hAccelTable = nullptr;
    CView* pViewActiveOld = nullptr;
    // Called instead of closing the frame while the preview shows; FALSE keeps it open.
    BOOL (*lpfnCloseProc)(CFrameWnd* frame) = AfxPreviewCloseProc;
    std::vector<HWND> hiddenBars; // bars the preview hid, shown again when it closes
};
