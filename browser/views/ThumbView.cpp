#include "browser/views/ThumbView.h"

#include "browser/images/PathUtil.h"
#include "browser/views/DateSearchDlg.h"
#include "browser/views/NameSearchDlg.h"
#include "browser/views/RenameDlg.h"
#include "platform/base/FileAttributes.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/ShellAssociations.h"
#include "platform/base/Strings.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

IMPLEMENT_DYNCREATE(CThumbView, CView)

BEGIN_MESSAGE_MAP(CThumbView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_MESSAGE(WM_THUMBNAILS_DONE, OnThumbnailsDone)
ON_MESSAGE(CThumbView::kMsgReserved0, OnReserved)
ON_MESSAGE(CThumbView::kMsgReserved2, OnReserved)
ON_MESSAGE(CThumbView::kMsgReserved3, OnReserved)
END_MESSAGE_MAP()

namespace {

class StoreLock {
  public:
    explicit StoreLock(CItemStore& store) : m_store(store) { m_store.Lock(); }
    ~StoreLock() { m_store.Unlock(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

  private:
    CItemStore& m_store;
};

// Messages of a failed open, by the shell's result code.
const char* OpenErrorText(int code) {
    switch (code) {
    case 0:
        return "オペレーティングシステムのメモリまたはリソースが足りません。";
    case 2:
        return "指定されたファイルは見つかりませんでした。";
    case 3:
        return "指定されたパスは存在しません。";
    case 11:
        return "実行ファイルの形式が不正です。";
    case 26:
        return "共有違反が発生しました。";
    default:
        return "アプリケーションの起動に失敗しました。";
    }
}

constexpr int kOpenFileNotFound = 2;
constexpr int kOpenPathNotFound = 3;
constexpr int kOpenNoAssociation = 31;

} // namespace

CThumbView::CThumbView() {
    std::srand(unsigned(std::time(nullptr)));
    m_background = CreateSolidBrush(RGB(47, 47, 47));
    m_storeAdapter =
        std::make_unique<CThumbnailStoreAdapter<CItemStore>>(m_list.GetStore(), [this](CItemStore& store) {
            // On the engine's worker: the view's choices are atomics.
            SortRequest request;
            request.key = m_sortKey.load();
            request.direction = m_ascending.load();
            store.Sort(request);
            store.ApplyFilter(m_filter.load());
        });
    m_list.SetSite(this);
}

CThumbView::~CThumbView() {
    // The engine's worker fills the list's store: it ends before the store goes.
    m_engine.Stop();
    if (m_background)
        DeleteObject(m_background);
}

BOOL CThumbView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

int CThumbView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1)
        return -1;
    m_folder.clear();
    if (!m_list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kListId))
        return -1;
    m_list.LoadFrameBitmap(COwnerDrawListCtrl::kFrameBitmaps[m_list.GetSizeIndex()]);
    m_dropTarget.Register(this);
    return 0;
}

void CThumbView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (m_list.GetSafeHwnd()) {
        m_list.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
        m_list.UpdateScrollBar();
    }
}

void CThumbView::OnDestroy() {
    StopScan();
    if (m_timer) {
        KillTimer(kScrollTimer);
        m_timer = 0;
    }
    CView::OnDestroy();
}

void CThumbView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_folderReopened = TRUE;
    m_dragging = FALSE;
}

void CThumbView::OnDraw(HDC) {
    // The list covers the whole client area.
}

BOOL CThumbView::OnEraseBkgnd(HDC) {
    return TRUE;
}

LRESULT CThumbView::OnReserved(WPARAM, LPARAM) {
    return 0;
}

// ---- Folders and items ----

int CThumbView::OpenFolder(const std::string& requested) {
    if (m_engine.IsRunning())
        m_engine.Stop();
    std::string path = requested;
    // The folder tree passes the desktop by its display name.
    const std::string desktop = GetDesktopFolder();
    if (!desktop.empty() && EqualsNoCase(path, LastComponent(desktop)))
        path = desktop;
    m_folderReopened = TRUE;
    CItemStore& store = m_list.GetStore();
    if (!EqualsNoCase(path, m_folder)) {
        store.RemoveAll(1);
    } else {
        // The same folder again: its records stay for the rescan. Without clearing the
        // shown list the store asks for a full reload, and every file would be added a
        // second time.
        store.ClearMarks();
        store.ClearFiltered();
    }
    const int filter = m_filter.load();
    if (filter == kFilterSelected || filter == kFilterFound) {
        if (CWnd* frame = GetParentFrame())
            frame->SendMessage(WM_COMMAND, kCmdFilterAll, 0);
        // A frame without that command still gets every file shown.
        if (m_filter.load() == filter)
            SetFilter(kFilterAll);
    } else {
        m_list.UpdateScrollBar();
        m_list.Invalidate(FALSE);
    }
    m_folder = path;
    m_list.SetFolder(path);
    m_request = ScanRequest{};
    m_request.folder = path;
    m_request.view = m_hWnd;
    m_request.store = m_storeAdapter.get();
    m_request.cellWidth = kThumbBox;
    m_request.cellHeight = kThumbBox;
    m_request.listWindow = m_list.GetSafeHwnd();
    if (CWnd* frame = GetParentFrame())
        m_request.frameWindow = frame->GetSafeHwnd();
    m_engine.SetActive(TRUE);
    return m_engine.Start(m_request);
}

void CThumbView::StopScan() {
    m_engine.SetActive(FALSE);
    if (m_engine.IsRunning())
        m_engine.Stop();
}

LRESULT CThumbView::OnThumbnailsDone(WPARAM, LPARAM) {
    ++m_finishedScans;
    m_list.UpdateScrollBar();
    m_list.Redraw();
    return 0;
}

int CThumbView::AddFile(const std::string& name, BOOL makeVisible, int index) {
    if (name.empty())
        return 1;
    const std::string path = JoinPath(m_folder, name);
    if (!m_itemEngine)
        m_itemEngine = std::make_unique<CThumbnailEngine>();
    ScanRequest request;
    request.folder = m_folder;
    request.cellWidth = kThumbBox;
    request.cellHeight = kThumbBox;
    // A new record has no size or time yet: the engine reads them from the file.
    request.keepFileData = 0;
    ThumbItemInfo info;
    if (m_itemEngine->MakeItem(name, GetFileAttributes(path), &request) == kItemMade) {
        m_itemEngine->GetItemInfo(info);
        info.fileName = name;
    } else {
        // A file that cannot be made into a record still gets an item: its name, shown
        // with the desktop's icon.
        m_itemEngine->GetItemInfo(info);
        if (info.thumbnail) {
            GlobalFree(info.thumbnail);
            info.thumbnail = nullptr;
        }
        info.fileName = name;
        info.kind = -1;
        info.isImage = -1;
    }
    if (index == -1)
        index = m_list.GetItemCount();
    // The list adds under the store's lock; the thumbnail moves into the record's holder.
    const int id = m_list.AddFile(info, index);
    m_itemEngine->ResetItemInfo();
    m_list.UpdateScrollBar();
    m_list.Redraw(nullptr, nullptr, index);
    if (makeVisible)
        m_list.EnsureVisible(index);
    return id;
}

int CThumbView::RefreshFiles(int index, const std::string& path, int what) {
    CItemStore& store = m_list.GetStore();
    {
        StoreLock lock(store);
        if (index < 0 || index >= int(store.GetShown().size()) || !ShownRecord(index))
            return 0;
    }
    if ((what & kRefreshName) && !PathExists(path))
        return 0;
    std::string folder, name;
    GetFolderOfPath(path, folder);
    GetFileNameOfPath(path, name);
    ThumbItemInfo info;
    bool made = false;
    if (what & kRefreshPicture) {
        if (!m_itemEngine)
            m_itemEngine = std::make_unique<CThumbnailEngine>();
        ScanRequest request;
        request.folder = folder;
        request.cellWidth = kThumbBox;
        request.cellHeight = kThumbBox;
        const int result = m_itemEngine->MakeItem(name, GetFileAttributes(path), &request);
        m_itemEngine->GetItemInfo(info);
        m_itemEngine->ResetItemInfo();
        if (result != kItemMade) {
            // Nothing usable was made: the item shows the desktop's icon, as AddFile does.
            if (info.thumbnail)
                GlobalFree(info.thumbnail);
            info = ThumbItemInfo{};
            info.kind = -1;
        }
        made = true;
    }
    FindData data;
    const bool found = (what & kRefreshFileData) && FindFirst(path, data);
    {
        // The holder is swapped under the lock: a paint or the worker may look at it.
        StoreLock lock(store);
        CItemInfo* record = ShownRecord(index);
        if (!record) {
            if (info.thumbnail)
                GlobalFree(info.thumbnail);
            return 0;
        }
        if (what & kRefreshName)
            record->name = name;
        if (made) {
            if (!record->thumbnail)
                record->thumbnail = new CDibHolder;
            record->thumbnail->Free();
            record->thumbnail->Assign(info);
            info.thumbnail = nullptr;
            record->kind = info.kind;
            record->state = info.isImage == 1 ? kThumbDone : kThumbPending;
        }
        if (found) {
            record->lastWrite = data.lastWriteTime;
            record->SetSize(data.size);
        }
    }
    return 1;
}

CItemInfo* CThumbView::ShownRecord(int index) {
    CItemStore& store = m_list.GetStore();
    StoreLock lock(store);
    CItemStore::IdList& shown = store.GetShown();
    if (index < 0)
        return nullptr;
    auto it = store.GetPosition(index, shown);
    return it == shown.end() ? nullptr : store.GetItem(*it);
}

void CThumbView::GetViewSettings(ThumbViewSettings& out) {
    CRect client;
    if (m_list.GetSafeHwnd())
        m_list.GetClientRect(&client);
    out.width = client.Width();
    out.height = client.Height();
    out.background = m_background;
    out.sortKey = m_sortKey.load();
    out.ascending = m_ascending.load();
    out.filter = m_filter.load();
    out.viewMode = m_viewMode;
}

int CThumbView::SelectAll() {
    m_list.GetStore().ModifyAllFlags(kItemSelected, 0);
    return 1;
}

int CThumbView::DeselectAll() {
    m_list.GetStore().ModifyAllFlags(0, kItemSelected);
    return 1;
}

int CThumbView::InvertSelection() {
    CItemStore& store = m_list.GetStore();
    StoreLock lock(store);
    for (auto& [id, record] : store.GetItems())
        if (record)
            record->flags ^= kItemSelected;
    return 1;
}

// ---- Setters ----

void CThumbView::SetThumbSize(int side) {
    for (int i = 0; i < COwnerDrawListCtrl::kSizeCount; ++i)
        if (COwnerDrawListCtrl::kThumbSides[i] == side) {
            m_list.SetThumbnailSize(side, side);
            m_list.LoadFrameBitmap(COwnerDrawListCtrl::kFrameBitmaps[i]);
            m_list.UpdateScrollBar();
            m_list.Invalidate(FALSE);
            return;
        }
}

void CThumbView::SetViewMode(int mode) {
    if (mode < 0 || mode > 2)
        return;
    m_viewMode = mode;
    m_list.SetViewMode(mode);
    m_list.UpdateScrollBar();
    m_list.Invalidate(FALSE);
}

void CThumbView::SortBy(int key) {
    if (key < kSortByName || key > kSortByDate)
        return;
    m_sortKey = key;
    SortRequest request;
    request.key = key;
    request.direction = m_ascending.load();
    request.folder = m_folder;
    {
        CItemStore& store = m_list.GetStore();
        StoreLock lock(store);
        store.Sort(request);
        store.ApplyFilter(m_filter.load());
    }
    if (!m_folder.empty())
        OpenFolder(m_folder);
    else
        m_list.Invalidate(FALSE);
}

void CThumbView::SetSortDirection(int ascending) {
    m_ascending = ascending ? kSortAscending : kSortDescending;
    SortBy(m_sortKey.load());
}

void CThumbView::ToggleSortOrder() {
    SetSortDirection(m_ascending.load() == kSortAscending ? kSortDescending : kSortAscending);
}

void CThumbView::SetFilter(int kind) {
    if (kind < kFilterAll || kind > kFilterTtl)
        return;
    m_filter = kind;
    m_list.GetStore().ApplyFilter(kind);
    m_list.UpdateScrollBar();
    m_list.Invalidate(FALSE);
}

BOOL CThumbView::RunListSearch(int kind) {
    SearchTarget target;
    target.store = &m_list.GetStore();
    target.folder = m_folder;
    target.sortKey = m_sortKey.load();
    target.ascending = m_ascending.load();
    if (CWnd* frame = GetParentFrame())
        target.frame = frame->GetSafeHwnd();
    const INT_PTR result =
        kind == 0 ? CDateSearchDlg::SearchByDate(target, this) : CNameSearchDlg::SearchByName(target, this);
    return result == IDOK;
}

// ---- Keys ----

void CThumbView::OnKeyDown(UINT ch, UINT, UINT) {
    if (ch == VK_DELETE) {
        // The delete command is the main frame's; it comes back to the view's files.
        if (CWnd* frame = GetParentFrame())
            frame->SendMessage(WM_COMMAND, kCmdDelete, 0);
    }
}

void CThumbView::OnKeyUp(UINT, UINT, UINT) {}

// ---- Mouse ----

void CThumbView::OnListMouse(UINT message, UINT flags, CPoint point) {
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, point);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, point);
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, point);
        break;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, point);
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, point);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, point);
        break;
    default:
        break;
    }
}

void CThumbView::OnListMouseWheel(UINT flags, short delta, CPoint point) {
    OnMouseWheel(flags, delta, point);
}

int CThumbView::TopRow() {
    return m_list.GetSafeHwnd() ? m_list.GetScrollPos() : 0;
}

int CThumbView::GetRowPitch() {
    // A row is a cell and the gap below it; counting in cell heights alone puts every row
    // below the first too high.
    return m_list.GetCellBox().Height() + m_list.GetGapY();
}

int CThumbView::ContentY(int clientY) {
    return clientY + GetRowPitch() * TopRow();
}

CRect CThumbView::GetBandRect() {
    const int offset = GetRowPitch() * TopRow();
    CRect r(m_bandStart.x, m_bandStart.y - offset, m_bandEnd.x, m_bandEnd.y - offset);
    r.NormalizeRect();
    return r;
}

void CThumbView::OnLButtonDown(UINT flags, CPoint point) {
    const bool ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
    m_bandStart = m_bandEnd = CPoint(point.x, ContentY(point.y));
    m_topAtPress = m_topNow = TopRow();
    m_hitWithGaps = m_list.HitTest(point, TRUE);
    const int g = m_list.HitTest(point, FALSE);
    const int first = m_list.GetFirstVisibleIndex();
    const CRect label = g >= 0 ? m_list.GetTextRect(g - first) : CRect();
    if (label.PtInRect(point) || !m_list.GetEditor().GetSafeHwnd() || !m_list.GetEditor().IsWindowVisible())
        m_itemWasUnselected = g >= 0 && !(m_list.GetItemFlags(g) & kItemSelected);
    CRect client;
    m_list.GetClientRect(&client);
    if (g == -1 && client.PtInRect(point)) {
        DeselectAll();
        SetCapture();
        m_pressed = -1;
        m_banding = true;
        m_dragging = FALSE;
        m_list.Redraw();
        return;
    }
    if (g >= 0 && !ShownRecord(g))
        return; // a stale id
    if (shift) {
        m_rangeEnd = g;
        if (!ctrl)
            DeselectAll();
        m_list.SelectRange(m_rangeStart, m_rangeEnd);
    } else {
        if (!ctrl && g >= 0 && !(m_list.GetItemFlags(g) & kItemSelected)) {
            DeselectAll();
            m_list.SetItemFlags(g, kItemSelected, 2);
        }
        m_previousAnchor = m_anchor;
        m_rangeStart = g;
        m_anchor = g;
        m_pressed = g;
    }
    if (g >= 0) {
        if (ctrl)
            m_list.SetItemFlags(g, kItemSelected, 2);
        // A press on a cell prepares a drag; the release decides what the click was.
        m_dragging = TRUE;
        m_pressed = g;
        m_list.Redraw();
        DragSelection(point, flags);
        return;
    }
    m_list.Redraw();
}

void CThumbView::OnLButtonUp(UINT flags, CPoint point) {
    const bool ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
    if (m_pressed == -1 && m_banding) {
        m_banding = false;
        if (GetCapture() == this)
            ::ReleaseCapture();
        if (m_timer) {
            KillTimer(kScrollTimer);
            m_timer = 0;
        }
        m_list.Redraw(); // takes the outline away
    } else if (m_pressed != -1 && m_dragging) {
        m_dragging = FALSE;
        m_pressed = -1;
        const int c = m_list.HitTest(point, FALSE);
        if (!m_itemWasUnselected && c >= 0 && ShownRecord(c)) {
            if (ctrl) {
                m_list.SetItemFlags(c, kItemSelected, 3);
            } else if (m_list.GetItemFlags(c) & kItemSelected) {
                DeselectAll();
                m_list.SetItemFlags(c, kItemSelected, 2);
                const CRect label = m_list.GetTextRect(c - m_list.GetFirstVisibleIndex());
                if (label.PtInRect(point)) {
                    m_list.Redraw();
                    if (m_rename)
                        m_rename(c);
                    else
                        RenameAt(c);
                    m_renameIndex = -1;
                }
            }
        }
    } else {
        m_dragging = FALSE;
        if (!shift)
            DeselectAll();
    }
    m_list.Redraw();
    SetFocus();
}

void CThumbView::RenameAt(int index) {
    CItemStore& store = m_list.GetStore();
    int32_t id = -1;
    {
        StoreLock lock(store);
        CItemStore::IdList& shown = store.GetShown();
        auto it = store.GetPosition(index, shown);
        if (it != shown.end())
            id = *it;
    }
    m_renameIndex = index;
    if (id >= 0 && CRenameDlg::RenameItem(store, m_folder, id, this)) {
        std::string name;
        {
            StoreLock lock(store);
            if (CItemInfo* record = store.GetItem(id))
                name = record->name;
        }
        RefreshFiles(index, JoinPath(m_folder, name), -1);
        m_list.Redraw();
    }
}

void CThumbView::OnMouseMove(UINT flags, CPoint point) {
    if (!(flags & MK_LBUTTON) || m_pressed != -1 || !m_banding || GetCapture() != this)
        return;
    m_bandEnd = CPoint(point.x, ContentY(point.y));
    m_topNow = TopRow();
    SelectByBand();
    m_list.Redraw(); // the outline is drawn after the paint (OnListPainted)
    CRect client;
    m_list.GetClientRect(&client);
    if (point.y > client.top + kScrollEdge && point.y < client.bottom - kScrollEdge) {
        if (m_timer) {
            KillTimer(kScrollTimer);
            m_timer = 0;
        }
    } else if (!m_timer) {
        m_timer = SetTimer(kScrollTimer, kScrollDelayMs);
    }
}

void CThumbView::OnTimer(UINT_PTR id) {
    if (id < 1 || id > 3) {
        Default();
        return;
    }
    if (!(m_pressed == -1 && m_banding))
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_list.ScreenToClient(&cursor);
    CRect client;
    m_list.GetClientRect(&client);
    if (cursor.y > client.bottom - kScrollEdge)
        m_list.Scroll(SB_LINEDOWN, 0);
    else if (cursor.y < client.top + kScrollEdge)
        m_list.Scroll(SB_LINEUP, 0);
    m_topNow = TopRow();
    m_bandEnd = CPoint(cursor.x, ContentY(cursor.y));
    SelectByBand();
    m_list.Invalidate(FALSE);
}

void CThumbView::SelectByBand() {
    CRect band(m_bandStart.x, m_bandStart.y, m_bandEnd.x, m_bandEnd.y);
    band.NormalizeRect();
    const int columns = std::max(1, m_list.GetGridSize().cx);
    const int pitch = GetRowPitch();
    const int pitchX = m_list.GetCellBox().Width() + m_list.GetGapX();
    const CRect cell = m_list.GetCellBox();
    const int from = std::min(m_topAtPress, m_topNow) * columns;
    const int to = from + m_list.GetVisibleCount() + std::abs(m_topAtPress - m_topNow) * columns + columns;
    CItemStore& store = m_list.GetStore();
    StoreLock lock(store);
    CItemStore::IdList& shown = store.GetShown();
    auto it = store.GetPosition(from, shown);
    for (int i = from; i < to && it != shown.end(); ++i, ++it) {
        CItemInfo* record = store.GetItem(*it);
        if (!record)
            continue;
        const int left = m_list.GetMarginLeft() + pitchX * (i % columns);
        const int top = m_list.GetMarginTop() + pitch * (i / columns);
        const CPoint centre(left + cell.Width() / 2, top + cell.Height() / 2);
        if (band.PtInRect(centre))
            record->flags |= kItemSelected;
        else
            record->flags &= ~kItemSelected;
    }
}

void CThumbView::OnListPainted() {
    if (!(m_pressed == -1 && m_banding) || !m_list.GetSafeHwnd())
        return;
    // The outline goes on the list's own surface (the view under it is clipped away), after
    // each paint of the list, so that a partial paint cannot leave half an outline.
    if (HDC dc = ::GetDC(m_list.GetSafeHwnd())) {
        DrawBand(dc);
        ::ReleaseDC(m_list.GetSafeHwnd(), dc);
    }
}

void CThumbView::DrawBand(HDC dc) {
    const CRect r = GetBandRect();
    HPEN pen = CreatePen(PS_DASHDOT, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void CThumbView::OnRButtonDown(UINT, CPoint point) {
    m_bandStart = m_bandEnd = CPoint(point.x, ContentY(point.y));
    m_hitWithGaps = m_list.HitTest(point, TRUE);
    const int g = m_list.HitTest(point, FALSE);
    if (g == -1) {
        DeselectAll();
    } else {
        if (!ShownRecord(g))
            return; // a stale id: nothing happens
        if (!(m_list.GetItemFlags(g) & kItemSelected)) {
            DeselectAll();
            m_list.SetItemFlags(g, kItemSelected, 2);
        }
        m_previousAnchor = m_anchor;
        m_rangeStart = g;
        m_anchor = g;
        m_pressed = g;
    }
    m_list.Redraw();
}

void CThumbView::OnRButtonUp(UINT, CPoint point) {
    SetFocus();
    CPoint screen = point;
    m_list.ClientToScreen(&screen);
    m_list.ShowContextMenu(screen);
}

BOOL CThumbView::OnMouseWheel(UINT, short delta, CPoint) {
    m_list.WheelScroll(delta);
    m_list.Invalidate(FALSE);
    return TRUE;
}

void CThumbView::OnLButtonDblClk(UINT, CPoint point) {
    const int g = m_list.HitTest(point, FALSE);
    if (g < 0)
        return;
    OpenItem(g);
}

void CThumbView::OpenItem(int index, bool inFolder) {
    std::string name;
    {
        StoreLock lock(m_list.GetStore());
        CItemInfo* record = ShownRecord(index);
        if (!record)
            return;
        name = record->name;
    }
    const std::string path = JoinPath(m_folder, name);
    if (EndsWithNoCase(name, ".dcf"))
        return;
    if (EndsWithNoCase(name, ".dvf")) {
        // The preview program registered for the still files; nothing runs without one.
        const std::vector<std::string> argv = BuildOpenArguments(GetOpenCommand(".dvf"), path);
        if (argv.empty()) {
            ShowOpenError(kOpenNoAssociation);
            return;
        }
        StartProgram(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()));
        return;
    }
    // The checks come first: a missing file or folder and a missing association are
    // reported, never handed to a program.
    std::string folder;
    GetFolderOfPath(path, folder);
    if (!IsFolder(folder)) {
        ShowOpenError(kOpenPathNotFound);
        return;
    }
    if (!PathExists(path)) {
        ShowOpenError(kOpenFileNotFound);
        return;
    }
    std::string extension;
    GetExtensionOfPath(path, extension);
    const std::vector<std::string> argv = BuildOpenArguments(GetOpenCommand(extension), path);
    if (argv.empty()) {
        ShowOpenError(kOpenNoAssociation);
        return;
    }
    if (StartProgram(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()),
                     inFolder ? folder : std::string()) != ProcessStartResult::Started)
        ShowOpenError(kOpenNoAssociation);
}

void CThumbView::ShowOpenError(int code) {
    AfxMessageBox(OpenErrorText(code), MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
