// CThumbView: the view of the browser's main frame, where the folder's files are shown.
#pragma once

#include "browser/views/ItemStore.h"
#include "browser/views/ViewCommands.h"
#include "browser/views/ViewFileCommands.h"
#include "platform/ui/classlib/OleDropTarget.h"
#include "platform/ui/classlib/View.h"

#include <memory>
#include <string>

class CThumbView : public CView, public IViewCommands, public IViewCommandSite {
    DECLARE_DYNCREATE(CThumbView)

  public:
    void OnDraw(HDC dc) override;

    // The view's operations (ThumbViewCommands.cpp).
    int OnEditCopy() override;
    int OnEditCut() override;
    void OnEditPaste() override;
    void DeleteSelected() override;
    void SelectAll() override;
    void DeselectAll() override;
    void InvertSelection() override;
    void SortBy(int key) override;
    void ToggleSortOrder() override;
    void SetFilter(int kind) override;
    void SetThumbSize(int pixels) override;
    void SetViewMode(int mode) override;
    void ClearSearchMarks() override;
    void SearchByName() override;
    void SearchByDate() override;
    void ConvertFormat(int mode) override;
    void RotateSelected(int turn) override;
    void RenameFirstSelected() override;
    void OpenWithProgram() override;
    void SetAsWallpaper() override;
    void StartRavendel(int type) override;
    void ReopenFolder() override;
    void OpenFolder(const char* path) override;
    void ShowPrintOrder() override;
    void ShowProperties() override;
    void OnPrintCommand(UINT id) override;
    int CountSelected() override;
    BOOL CanSetWallpaper() override;

    // What the commands need of the view.
    CItemStore* GetItemStore() override { return &m_store; }
    std::string GetCurrentFolder() override { return m_currentFolder; }
    HWND GetMainWindow() override;
    void PauseEngine() override {}
    void ResumeEngine() override {}
    void ListChanged() override;
    int GetClipboardMode() const { return m_commands.GetClipboardMode(); }

    // Dropping onto the view (ThumbViewDragDrop.cpp).
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    // Drags the selected files out of the view from the press at `point` (client
    // coordinates). The effect the drop took.
    DROPEFFECT DragSelection(CPoint point, UINT keys);
    BOOL IsDragging() const { return m_dragging; }

  protected:
    BOOL OnEraseBkgnd(HDC dc);
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);

    CItemStore m_store;
    std::string m_currentFolder;
    CViewFileCommands m_commands{*this};
    COleDropTarget m_dropTarget;
    BOOL m_dragging = FALSE;
    BOOL m_folderReopened = FALSE;
    int m_sortKey = 0;
    int m_sortAscending = 1;
    int m_filterKind = 0;

    DECLARE_MESSAGE_MAP()
};
