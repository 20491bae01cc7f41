// COwnerDrawListCtrl: the grid of the thumbnail view. The files of the folder live in its
// item store; the cells are laid out here, every pixel inside is drawn by the renderer of
// the view mode into an off-screen bitmap, the skinned scroll bar at the right edge scrolls
// it row by row, and mouse input goes on to the view (IListControlSite).
#pragma once

#include "browser/images/ThumbItemInfo.h"
#include "browser/skin/DesignScrollBar.h"
#include "browser/views/ItemStore.h"
#include "browser/views/ListControlSite.h"
#include "browser/views/ListRenderer.h"
#include "browser/views/PopupEditBox.h"
#include "browser/views/ShellInfoCache.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/ListCtrl.h"

#include <memory>
#include <string>

class COwnerDrawListCtrl : public CListCtrl, public IItemStoreOwner {
  public:
    // Control ids of the children.
    static constexpr UINT kScrollBarId = 1155;
    static constexpr UINT kEditorId = 2007;
    static constexpr UINT kHeaderId = 5000;
    static constexpr int kScrollBarWidth = 19;

    // Pictures of the user-interface bundle.
    static constexpr UINT kScrollTrack = 431;
    static constexpr UINT kScrollUp[4] = {432, 433, 434, 435};
    static constexpr UINT kScrollDown[4] = {436, 437, 438, 439};
    static constexpr UINT kScrollThumb[4] = {440, 441, 442, 443};
    static constexpr UINT kFrameBitmaps[5] = {500, 501, 502, 503, 504};
    // The context menu (its first popup) and the command it goes without.
    static constexpr UINT kContextMenu = 137;
    static constexpr UINT kCmdFindSourceStill = 32859;
    // Commands the header sends to the frame.
    static constexpr UINT kCmdSortByName = 32796;
    static constexpr UINT kCmdSortByExtension = 32797;
    static constexpr UINT kCmdSortBySize = 32798;
    static constexpr UINT kCmdSortByDate = 32799;
    static constexpr UINT kCmdReverseOrder = 32819;

    static constexpr int kSizeCount = 5;
    static constexpr int kThumbSides[kSizeCount] = {128, 96, 64, 48, 32};
    static constexpr int kCellSides[kSizeCount] = {154, 122, 90, 74, 58};

    static constexpr COLORREF kBackground = RGB(68, 68, 68);

    COwnerDrawListCtrl();
    ~COwnerDrawListCtrl() override;

    // Where the pictures (bitmaps 431-443, 448-451, 500-504) and the menus come from; none:
    // the picture module (PictureModule.h) and the default module. Set before Create.
    void SetResourceModules(HINSTANCE pictures, HINSTANCE menus) {
        m_pictures = pictures;
        m_menus = menus;
    }
    void SetSite(IListControlSite* site) { m_site = site; }
    IListControlSite* GetSite() const { return m_site; }

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The folder the records' names are relative to.
    void SetFolder(const std::string& folder) { m_folder = folder; }
    const std::string& GetFolder() const { return m_folder; }
    BOOL GetCurrentFolder(std::string& folder) override;
    std::string GetFullPath(const std::string& name) const;

    // Modes 0 thumbnails, 1 thumbnails with information, 2 detail rows; others change
    // nothing. The chosen thumbnail size comes back with mode 0.
    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    // 128, 96, 64, 48 or 32 choose the size; other widths keep it.
    void SetThumbnailSize(int width, int height);
    int GetSizeIndex() const { return m_sizeIndex; }
    BOOL LoadFrameBitmap(UINT id);
    void SetMargins(int x, int y) {
        m_marginLeft = x;
        m_marginTop = y;
    }
    void SetGaps(int x, int y) {
        m_gapX = x;
        m_gapY = y;
    }

    // Makes a record of the engine's result (its thumbnail moves into the record) and adds
    // it at `position` of the shown list; the record's id.
    int32_t AddFile(ThumbItemInfo& result, int position);

    // Counts (these stand for the list-view control's own: the items are the store's).
    // Every walk over the records holds the store's lock.
    int GetItemCount();
    int GetTotalCount();
    int GetSelectedCount();
    int GetShownSelectedCount();
    uint32_t GetItemFlags(int index);
    // Operation 1 AND, 2 OR, 3 XOR, anything else assigns; 0 when there is no record.
    int SetItemFlags(int index, uint32_t value, int operation);
    void SelectRange(int a, int b);

    // Geometry, in client coordinates; slots count from the first visible index.
    CSize GetGridSize();
    CRect GetCellRect(int slot);
    CRect GetImageRect(int slot);
    CRect GetTextRect(int slot);
    CRect GetContentRect(int firstIndex);
    int HitTest(CPoint point, BOOL extended);
    void EnsureVisible(int index);
    int GetFirstVisibleIndex();
    int GetVisibleCount();

    void SetFocusIndex(int index);
    int GetFocusIndex(BOOL allowPrevious) const;

    void SearchByDate();
    void SearchByName();
    void ShowContextMenu(CPoint screenPoint);
    // A DROPFILES block for the double-NUL list of `bytes` bytes (both terminators
    // included); none on failure.
    static HGLOBAL BuildDropFiles(const char* list, size_t bytes);

    // Paints the list into `dc` (none: the window's own context); 0 while a paint runs.
    int Redraw(HDC dc = nullptr, const RECT* clip = nullptr, int itemIndex = -1);
    // While a renderer draws: whether `rect` (client coordinates) meets what this paint
    // repaints. Cells that do not are skipped.
    BOOL NeedsPaint(const RECT& rect) const;
    void UpdateScrollBar();
    // One row per message: a negative delta scrolls down, a positive one up.
    void WheelScroll(short delta);
    // A vertical scroll code (SB_LINEUP ...) as the scroll bar sends it.
    void Scroll(UINT code, int position);

    // For the renderers and the view.
    CItemStore& GetStore() { return m_store; }
    CListRenderer* GetRenderer() const { return m_renderer.get(); }
    // Takes a renderer of the caller's (tests); the old one is deleted once it is in place.
    void SetRenderer(std::unique_ptr<CListRenderer> renderer);
    CDesignScrollBar* GetScrollBar() const { return m_scrollBar.get(); }
    CPopupEditBox& GetEditor() { return m_editor; }
    HFONT GetListFont() const { return m_font; }
    COLORREF GetTextColor() const { return m_textColor; }
    HDC GetFrameDC() const { return m_frameDC; }
    HINSTANCE GetPictureModule() const { return m_pictures; }
    CShellInfoCache& GetShellInfo() { return m_shellInfo; }
    const CRect& GetCellBox() const { return m_cellRect; }
    const CRect& GetImageBox() const { return m_imageRect; }
    const CRect& GetTextBox() const { return m_textRect; }
    int GetMarginLeft() const { return m_marginLeft; }
    int GetMarginTop() const { return m_marginTop; }
    int GetGapX() const { return m_gapX; }
    int GetGapY() const { return m_gapY; }
    int GetFontHeight() const { return m_fontHeight; }
    int GetScrollPos() const;
    int GetScrollMax() const;
    bool IsPainting() const { return m_painting == 0; }

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Columns and rows without the "empty list" rule; both at least 1.
    int Columns() const;
    int RowPitch() const { return m_cellRect.Height() + m_gapY; }
    // Recomputes the cell, image and text boxes for the mode and the client width.
    void ComputeRects(int width, int height);
    // Moves the list to another top row: the pixels that stay visible move, the band that
    // comes in is repainted.
    void ScrollToRow(int row);
    // The part of the client area whose pixels move with the rows.
    CRect ScrollingArea() const;
    void SendToFrame(UINT command);
    // Redraw limited to `area` (client coordinates) within `clip`; none: all of clip.
    int RedrawArea(HDC dc, const RECT* clip, HRGN area, int itemIndex);
    HDC EnsureBackBuffer(HDC like, int width, int height);
    void FreeBackBuffer();

    IListControlSite* m_site = nullptr;
    HINSTANCE m_pictures = nullptr;
    HINSTANCE m_menus = nullptr;
    std::string m_folder;

    int m_viewMode = 0;
    int m_sizeIndex = 0;
    int m_marginLeft = 14;
    int m_marginTop = 14;
    int m_gapX = 4;
    int m_gapY = 15;
    int m_fontHeight = 12;
    int m_fontWidth = 0;
    COLORREF m_textColor = RGB(74, 167, 100);
    CRect m_cellRect;
    CRect m_imageRect;
    CRect m_textRect;
    int m_focusIndex = -1;
    int m_previousFocus = 0;
    int m_focusColumn = -1;
    int m_focusRow = -1;
    int m_painting = 1; // 0 while a paint runs

    CBitmap m_frameBitmap;
    HDC m_frameDC = nullptr;
    HGDIOBJ m_frameOld = nullptr;
    HFONT m_font = nullptr;
    std::unique_ptr<CDesignScrollBar> m_scrollBar;
    CPopupEditBox m_editor;
    std::unique_ptr<CListRenderer> m_renderer;
    CItemStore m_store;
    CShellInfoCache m_shellInfo;

    // The off-screen bitmap, kept between paints while the client size stays.
    HDC m_backDC = nullptr;
    HBITMAP m_backBitmap = nullptr;
    HGDIOBJ m_backOld = nullptr;
    int m_backWidth = 0;
    int m_backHeight = 0;
    HRGN m_paintArea = nullptr; // while a renderer draws

    DECLARE_MESSAGE_MAP()
};
