// The drop target of the folder pane: files dragged over the tree go to the folder under
// the pointer. The pane is told what happens (WM_PARENTNOTIFY codes below) and carries the
// transfer out itself.
#pragma once

#include "platform/ui/classlib/OleDropTarget.h"
#include "platform/ui/controls/TreeViewControl.h"

class CFolderTree;

constexpr UINT kDropOverItem = 1530;  // lParam: the tree item under the pointer
constexpr UINT kDropPending = 1531;   // lParam: 1 copy, 2 move
constexpr UINT kDropOnItem = 1532;    // lParam: the item the files were dropped on
constexpr UINT kDropAsCopy = 57634;   // as the copy command
constexpr UINT kDropAsCut = 57635;    // as the cut command
constexpr UINT kDropAsPaste = 57637;  // lParam: the dropped-file block, freed after the send
constexpr int kDropScrollMargin = 15; // pixels at the tree's top and bottom that scroll it
constexpr DWORD kDropScrollEveryMs = 200;

class CFolderDropTarget : public COleDropTarget {
  public:
    BOOL Register(CWnd* pane, CFolderTree* tree);

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

  private:
    CPoint ToTree(CWnd* wnd, CPoint point) const;
    bool AcceptsItem(HTREEITEM item) const;
    CWnd* m_pane = nullptr;
    CFolderTree* m_tree = nullptr;
    DWORD m_lastScroll = 0;
};
