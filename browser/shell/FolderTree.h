// The tree of the shell namespace that the folder pane and the choose-folder dialog show:
// the desktop at its root, then only folders, each filled when it is first expanded and
// sorted in the shell's order. Selecting a folder opens it in the main folder view
// (FolderView.h); the tree renames folders in place, makes new folders, deletes folders to
// the trash, starts a drag of the selected folder as a dropped-file list, shows the folder
// menu and re-reads volumes and folders when asked or when volumes come and go.
#pragma once

#include "browser/shell/FolderItemData.h"
#include "browser/shell/ShellImageList.h"
#include "platform/ui/classlib/TreeCtrl.h"

#include <cstdint>
#include <string>

// Notifications to the owner: WM_PARENTNOTIFY with one of these in wParam.
constexpr UINT kTreeGotFocus = 7;          // lParam: the window that lost the focus
constexpr UINT kTreeLostFocus = 8;         // lParam: the window that gets the focus
constexpr UINT kTreeSelChanged = 1526;     // lParam: the new item's attributes, bit 31 clear
constexpr UINT kTreeDragBegins = 1529;     // lParam: the dragged item
constexpr UINT kTreeDragEnded = 1533;      // lParam: 0
constexpr UINT kFolderTreeId = 3000;       // the control id both owners give the tree
constexpr UINT kFolderMenuId = 139;        // the folder context menu of the resource library
constexpr UINT kNewFolderNameId = 129;     // the first name of a new folder
constexpr UINT kVolumeCheckTimer = 0x4652; // polls the volume table while the tree exists
constexpr UINT kVolumeCheckMs = 2000;

class CFolderTree : public CTreeCtrl {
  public:
    CFolderTree() = default;
    ~CFolderTree() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEditable(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL PreTranslateMessage(MSG* msg) override;

    void InitShellRoot();
    HTREEITEM InsertShellItem(const ItemIdList* parentAbsoluteId, const ItemIdList& relativeId,
                              const std::shared_ptr<ShellFolder>& parentFolder, HTREEITEM parentItem,
                              HTREEITEM insertAfter);
    int FillChildren(const ItemIdList& absoluteId, const std::shared_ptr<ShellFolder>& folder,
                     HTREEITEM item);

    // The selected folder's parsing name (a path), or the name of a virtual folder.
    std::string GetSelectedPath();
    // Expands and selects the tree down to a file-system folder; FALSE when the volume or
    // a folder on the way is missing (the deepest one found stays selected).
    BOOL SelectPath(const std::string& path);
    void RefreshDrives();
    void RefreshItem(HTREEITEM item);
    void CreateNewFolder();
    void DeleteFolder();
    void DeleteItemTree(HTREEITEM item, BOOL keepParentButton);
    // The folder pane's cut and copy of the selected folder: its path goes on the clipboard
    // as a dropped-file list; a cut also marks the item (TVIS_CUT, the mark of an earlier
    // cut goes). FALSE, and the clipboard untouched, for an item without a file-system path
    // or, for a cut, one that may not be moved (a volume, a mount point, the desktop).
    BOOL CopyFolderToClipboard(BOOL cut);
    HTREEITEM GetCutItem() const { return m_cutItem; }
    // Takes the cut mark off (the pane does so after a transfer and on any key).
    void ClearCutMark();

    // Set while a drag from the tree runs, and by the folder pane while another drag is
    // over the tree; selection changes are ignored meanwhile.
    void SetDragging(BOOL on) { m_dragging = on ? 1 : 0; }
    BOOL IsDragging() const { return m_dragging != 0; }
    CWnd* GetOwnerWindow() const { return m_owner; }

    FolderItemData* GetRecord(HTREEITEM item) const {
        return item ? reinterpret_cast<FolderItemData*>(GetItemData(item)) : nullptr;
    }
    // The file-system path of an item with the desktop rule applied; empty for virtual items.
    std::string GetItemPath(HTREEITEM item) const;
    // The item's attributes as its folder says now (all bits); 0 when it is gone.
    uint32_t GetCurrentAttributes(HTREEITEM item) const;
    HTREEITEM FindComputerItem() const;

  protected:
    void OnItemExpanding(NMHDR* nm, LRESULT* result);
    void OnSelChanged(NMHDR* nm, LRESULT* result);
    void OnBeginLabelEdit(NMHDR* nm, LRESULT* result);
    void OnEndLabelEdit(NMHDR* nm, LRESULT* result);
    void OnDeleteItem(NMHDR* nm, LRESULT* result);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnDestroy();
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

  private:
    void Notify(UINT code, LPARAM value);
    void SortItemChildren(HTREEITEM item);
    void RefreshTree(HTREEITEM item);
    int CheckMedia(HTREEITEM item);
    int UpdateDriveItem(const VolumeInfo& volume, HTREEITEM item);
    void RebindChildren(HTREEITEM item);
    void FreeRecord(HTREEITEM item);
    void ShowContextMenu(CPoint point);
    void OpenInView(const std::string& path);
    void SyncPrintOrder();
    void OnShellChange(uint32_t event);
    std::string ParsingNameWithDesktopRule(HTREEITEM item) const;
    int SetChildrenCount(HTREEITEM item, int count);

    int m_dragging = 0;
    CWnd* m_owner = nullptr;
    uint64_t m_changeToken = 0;
    HTREEITEM m_cutItem = nullptr;
    CShellImageList m_images; // the tree's normal image list
};

// The shell's order of two items of one folder, for TVM_SORTCHILDRENCB (lParam: the folder).
int CompareShellItems(LPARAM record1, LPARAM record2, LPARAM folder);
