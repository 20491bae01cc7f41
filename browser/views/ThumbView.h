// CThumbView: the view of the browser's main frame, where the folder's files are shown. It
// holds the owner-drawn list (which holds the item store) and the thumbnail engine that
// fills the store, and does the selection with the mouse: clicks with Ctrl and Shift, the
// rubber band with automatic scrolling, the right button, the wheel and the double click
// that opens a file.
#pragma once

#include "browser/images/ThumbnailEngine.h"
#include "browser/views/ListControlSite.h"
#include "browser/views/OwnerDrawListCtrl.h"
#include "browser/views/ViewCommands.h"
#include "browser/views/ViewFileCommands.h"
#include "browser/views/ViewPrinting.h"
#include "platform/ui/classlib/OleDropTarget.h"
#include "platform/ui/classlib/View.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the view hands to painting, printing and the search dialogs.
struct ThumbViewSettings {
    int32_t width = 0; // of the list's drawing area
    int32_t height = 0;
    HBRUSH background = nullptr;
    int32_t sortKey = 0;
    int32_t ascending = 1;
    int32_t filter = 0;
    int32_t viewMode = 0;
};

class CThumbView : public CView, public IListControlSite, public IViewCommands, public IViewCommandSite {
    DECLARE_DYNCREATE(CThumbView)

  public:
    static constexpr UINT kListId = 1001;
    static constexpr UINT_PTR kScrollTimer = 3;
    static constexpr UINT kScrollDelayMs = 500;
    static constexpr int kScrollEdge = 10;       // pixels from the top or bottom edge
    static constexpr int kThumbBox = 128;        // the box thumbnails are made for
    static constexpr UINT kCmdFilterAll = 32800; // the main frame's "show all files"
    static constexpr UINT kCmdDelete = 32778;
    // Private messages other parts send the view; answered 0.
    static constexpr UINT kMsgReserved0 = 0x8100, kMsgReserved2 = 0x8102, kMsgReserved3 = 0x8103;

    CThumbView();
    ~CThumbView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    // The preview lays out on the printer the last print dialog chose.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnEndPrinting(HDC dc, CPrintInfo* info) override;
    void OnDraw(HDC dc) override;

    // Shows a folder: the store is emptied (or, for the folder already shown, its marks
    // and filtered list are cleared) and the engine scans it. The engine's start result.
    int OpenFolder(const std::string& path);
    void StopScan();
    // Adds the file `name` of the current folder at `index` (-1: the end). 1 for an empty
    // name, else the id of the new record (-1 when it could not be stored).
    int AddFile(const std::string& name, BOOL makeVisible, int index);
    // Bits of RefreshFiles: 1 picture and image data, 2 the name from the path (when the
    // file exists), 8 size and last-write time; -1 all. 1 done, 0 not found.
    static constexpr int kRefreshPicture = 1, kRefreshName = 2, kRefreshFileData = 8;
    int RefreshFiles(int index, const std::string& path, int what);
    std::string GetCurrentFolder() const { return m_folder; }
    void GetViewSettings(ThumbViewSettings& out);
    int SelectAll();
    int DeselectAll();
    int InvertSelection();

    // The setters of the main frame: thumbnail side (128, 96, 64, 48, 32), view mode 0 to 2,
    // sort key 0 to 3 (the folder shown is reopened), direction, filter kind 0 to 7.
    void SetThumbSize(int side);
    void SetViewMode(int mode);
    void SortBy(int key);
    void SetSortDirection(int ascending);
    void ToggleSortOrder();
    void SetFilter(int kind);
    int GetSortKey() const { return m_sortKey.load(); }
    int GetSortAscending() const { return m_ascending.load(); }
    int GetFilter() const { return m_filter.load(); }
    int GetViewMode() const { return m_viewMode; }

    // How many scans have reported their end (0x8101) since the view was made.
    int GetFinishedScans() const { return m_finishedScans; }
    COwnerDrawListCtrl& GetList() { return m_list; }
    CThumbnailEngine& GetEngine() { return m_engine; }
    // Band state, for tests and painting: running, and its rectangle in client coordinates.
    BOOL IsBandRunning() const { return m_pressed == -1 && m_banding; }
    CRect GetBandRect();
    // The row pitch the band and the content coordinates count in: cell plus gap.
    int GetRowPitch();

    // What a plain click on a selected item's name runs (default: the rename dialog).
    using RenameHandler = std::function<void(int index)>;
    void SetRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }
    // What the print-order and print commands run (the frame's); none: they do nothing.
    void SetPrinting(IViewPrinting* printing) { m_printing = printing; }
    IViewPrinting* GetPrinting() const { return m_printing; }

    // The main frame's commands (ThumbViewCommands.cpp); the setters above serve them too.
    int OnEditCopy() override;
    int OnEditCut() override;
    void OnEditPaste() override;
    void DeleteSelected() override;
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
    void ShowPrintOrder() override;
    void ShowProperties() override;
    void OnPrintCommand(UINT id) override;
    int CountSelected() override;
    BOOL CanSetWallpaper() override;
    int GetClipboardMode() const { return m_commands.GetClipboardMode(); }
    // The selected items in shown order (index, name), and the shown index of a name (-1).
    std::vector<std::pair<int, std::string>> SelectedItems();
    int ShownIndexOf(const std::string& name);

    // What the commands need of the view.
    CItemStore* GetItemStore() override { return &m_list.GetStore(); }
    HWND GetMainWindow() override;
    void PauseEngine() override;
    void ResumeEngine() override;
    void ListChanged() override;
    void AddFileItem(const std::string& name) override { AddFile(name, FALSE, -1); }

    // Dropping onto the view and dragging out of it (ThumbViewDragDrop.cpp).
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    // Drags the selected files out from the press at `point` (client coordinates); the
    // effect the drop took.
    DROPEFFECT DragSelection(CPoint point, UINT keys);

    // IListControlSite
    void OnListMouse(UINT message, UINT flags, CPoint point) override;
    void OnListMouseWheel(UINT flags, short delta, CPoint point) override;
    int GetListSortKey() override { return m_sortKey.load(); }
    BOOL RunListSearch(int kind) override;
    void OnListPainted() override;

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC dc);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // The list's wheel turns (OnListMouseWheel); the view's own go on to the frame.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnTimer(UINT_PTR id);
    LRESULT OnThumbnailsDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnReserved(WPARAM wParam, LPARAM lParam);

    // Content y of a client point: client y plus the rows scrolled away.
    int ContentY(int clientY);
    int TopRow();
    void SelectByBand();
    void DrawBand(HDC dc);
    // Opens a shown item with its program; `inFolder`: the item's folder is the program's
    // working folder.
    void OpenItem(int index, bool inFolder = true);
    void RenameAt(int index);
    int FirstSelectedShown(bool deselectOthers);
    void ShowOpenError(int code);
    // The record behind a shown index, or none (a stale id).
    CItemInfo* ShownRecord(int index);

    COwnerDrawListCtrl m_list;
    CThumbnailEngine m_engine;
    std::unique_ptr<CThumbnailEngine> m_itemEngine; // makes single records (AddFile, RefreshFiles)
    std::unique_ptr<CThumbnailStoreAdapter<CItemStore>> m_storeAdapter;
    ScanRequest m_request;
    std::string m_folder;
    HBRUSH m_background = nullptr;
    // Read by the engine's worker when it sorts after a scan.
    std::atomic<int> m_sortKey{0};
    std::atomic<int> m_ascending{1};
    std::atomic<int> m_filter{0};
    int m_viewMode = 0;
    int m_clipboardMode = 0;
    int m_renameIndex = -1;
    BOOL m_folderReopened = TRUE;
    BOOL m_dragging = FALSE; // a press on a cell prepared a drag
    int m_pressed = -1;
    int m_hitWithGaps = -1;
    int m_anchor = 1;
    int m_previousAnchor = 0;
    int m_rangeStart = -1;
    int m_rangeEnd = -1;
    CPoint m_bandStart;
    CPoint m_bandEnd;
    int m_topAtPress = 0;
    int m_topNow = 0;
    BOOL m_itemWasUnselected = FALSE;
    UINT_PTR m_timer = 0;
    bool m_banding = false; // a press outside the cells holds the capture
    RenameHandler m_rename;
    IViewPrinting* m_printing = nullptr;
    int m_finishedScans = 0;
    CViewFileCommands m_commands{*this};
    COleDropTarget m_dropTarget;
    BOOL m_enginePaused = FALSE;

    DECLARE_MESSAGE_MAP()
};
