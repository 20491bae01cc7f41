#include "browser/views/OwnerDrawListCtrl.h"

#include "browser/images/PathUtil.h"
#include "browser/skin/PictureModule.h"
#include "browser/views/RenderDetail.h"
#include "browser/views/RenderThumb.h"
#include "browser/views/RenderThumbInfo.h"
#include "platform/base/Memory.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Regions.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/Menu.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/ListViewControl.h"
#include "platform/ui/controls/ScrollBarControl.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kNmCustomDraw = NM_FIRST - 12;

// Takes the store's lock for a scope.
struct StoreLock {
    explicit StoreLock(CItemStore& store) : store(store) { store.Lock(); }
    ~StoreLock() { store.Unlock(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    CItemStore& store;
};

// The record at position `index` of the shown list; none past its end or for a stale id.
// The caller holds the lock.
CItemInfo* ShownRecord(CItemStore& store, int index) {
    if (index < 0)
        return nullptr;
    CItemStore::IdList& shown = store.GetShown();
    auto it = store.GetPosition(index, shown);
    return it == shown.end() ? nullptr : store.GetItem(*it);
}

} // namespace

BEGIN_MESSAGE_MAP(COwnerDrawListCtrl, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

COwnerDrawListCtrl::COwnerDrawListCtrl() : m_renderer(std::make_unique<CRenderThumb>()) {}

COwnerDrawListCtrl::~COwnerDrawListCtrl() {
    if (m_hWnd)
        DestroyWindow();
    m_renderer.reset();
    FreeBackBuffer();
    if (m_frameDC) {
        SelectObject(m_frameDC, m_frameOld);
        DeleteDC(m_frameDC);
    }
    if (m_font)
        DeleteObject(m_font);
    m_store.RemoveAll(1);
}

BOOL COwnerDrawListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!m_pictures)
        m_pictures = ::GetPictureModule(); // the program's, not this list's own accessor
    // A list-view window whose items, scrolling and painting are all the list's own.
    return CListCtrl::Create(style | LVS_LIST | LVS_NOSCROLL, rect, parent, id);
}

BOOL COwnerDrawListCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    // The list scrolls itself and paints every pixel; dropped files come to it.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    cs.dwExStyle |= WS_EX_ACCEPTFILES;
    return CListCtrl::PreCreateWindow(cs);
}

BOOL COwnerDrawListCtrl::GetCurrentFolder(std::string& folder) {
    folder = m_folder;
    return TRUE;
}

std::string COwnerDrawListCtrl::GetFullPath(const std::string& name) const {
    return m_folder.empty() ? name : JoinPath(m_folder, name);
}

int COwnerDrawListCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    m_store.Init(this);
    m_viewMode = 0;
    m_sizeIndex = 0;
    m_marginLeft = m_marginTop = 14;
    m_gapX = 4;
    m_gapY = 15;
    m_focusIndex = -1;
    m_previousFocus = 0;
    m_focusColumn = m_focusRow = -1;
    m_painting = 1;
    if (!m_renderer || m_renderer->GetList() != this) {
        auto renderer = std::make_unique<CRenderThumb>();
        if (renderer->Attach(this))
            m_renderer = std::move(renderer);
    }

    auto bar = std::make_unique<CDesignScrollBar>();
    CRect client;
    GetClientRect(&client);
    const CRect barRect(client.right - kScrollBarWidth, 0, client.right, client.bottom);
    if (bar->Create(CDesignScrollBar::kVertical, barRect, this, kScrollBarId) &&
        bar->CreateParts(m_pictures, kScrollTrack, kScrollUp, kScrollDown, kScrollThumb)) {
        bar->SetRange(0, 0, FALSE);
        bar->SetPos(0, FALSE);
        bar->Show(TRUE);
        m_scrollBar = std::move(bar);
    }
    SetThumbnailSize(128, 128);
    LoadFrameBitmap(kFrameBitmaps[0]);
    m_font = CreateFont(m_fontHeight, m_fontWidth, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                        "ＭＳ Ｐゴシック");
    m_editor.Create(WS_CHILD, CRect(0, 0, 0, 0), this, kEditorId);
    return 0;
}

void COwnerDrawListCtrl::OnDestroy() {
    if (m_editor.GetSafeHwnd())
        m_editor.DestroyWindow();
    if (m_scrollBar) {
        m_scrollBar->DestroyWindow();
        m_scrollBar.reset();
    }
    CListCtrl::OnDestroy();
}

void COwnerDrawListCtrl::SetRenderer(std::unique_ptr<CListRenderer> renderer) {
    if (!renderer || !renderer->Attach(this))
        return;
    std::swap(m_renderer, renderer);
    renderer.reset();
}

void COwnerDrawListCtrl::SetViewMode(int mode) {
    if (mode < 0 || mode > 2)
        return;
    std::unique_ptr<CListRenderer> renderer;
    if (mode == 0)
        renderer = std::make_unique<CRenderThumb>();
    else if (mode == 1)
        renderer = std::make_unique<CRenderThumbInfo>();
    else
        renderer = std::make_unique<CRenderDetail>();
    const int keptIndex = m_sizeIndex;
    m_viewMode = mode;
    if (mode == 2) {
        SetGaps(0, 3);
        SetMargins(0, 20);
    } else {
        SetGaps(4, 15);
        SetMargins(14, 14);
    }
    const int side = mode == 0 ? kThumbSides[keptIndex] : mode == 1 ? 128 : 16;
    SetThumbnailSize(side, side);
    m_sizeIndex = keptIndex;
    // The new renderer exists before the old one goes (the detail view's header is made
    // against the new layout).
    if (renderer->Attach(this))
        std::swap(m_renderer, renderer);
    renderer.reset();
    UpdateScrollBar();
    Redraw();
}

void COwnerDrawListCtrl::ComputeRects(int width, int height) {
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    switch (m_viewMode) {
    case 0: {
        const int cell = kCellSides[m_sizeIndex];
        m_cellRect = CRect(0, 0, cell, cell);
        m_imageRect = CRect(13, 4, 13 + width, 4 + height);
        m_textRect = CRect(13, height + 8, 13 + width, 12 + width + 10);
        break;
    }
    case 1: {
        const int cellWidth = std::max(1, client.Width() - 2 * m_marginLeft - kScrollBarWidth);
        m_cellRect = CRect(0, 0, cellWidth, 154);
        m_imageRect = CRect(13, 13, 141, 141);
        m_textRect = CRect(141, 13, cellWidth - 13, 141);
        break;
    }
    default:
        m_cellRect = CRect(0, 0, std::max(1, client.Width()), m_fontHeight + 4);
        m_imageRect = CRect();
        m_textRect = CRect();
        break;
    }
}

void COwnerDrawListCtrl::SetThumbnailSize(int width, int height) {
    for (int i = 0; i < kSizeCount; ++i)
        if (kThumbSides[i] == width)
            m_sizeIndex = i;
    ComputeRects(width, height);
    UpdateScrollBar();
}

BOOL COwnerDrawListCtrl::LoadFrameBitmap(UINT id) {
    if (!m_frameBitmap.LoadBitmap(m_pictures, id))
        return FALSE;
    if (!m_frameDC) {
        HDC window = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
        m_frameDC = CreateCompatibleDC(window);
        if (window)
            ::ReleaseDC(m_hWnd, window);
        m_frameOld = SelectObject(m_frameDC, m_frameBitmap.GetSafeHandle());
    } else {
        SelectObject(m_frameDC, m_frameBitmap.GetSafeHandle());
    }
    return TRUE;
}

int32_t COwnerDrawListCtrl::AddFile(ThumbItemInfo& result, int position) {
    auto* record = new CItemInfo;
    record->name = result.fileName;
    record->thumbnail = new CDibHolder;
    record->thumbnail->Assign(result);
    result.thumbnail = nullptr; // the holder owns it now
    record->kind = result.kind;
    record->SetSize(result.fileSize);
    record->lastWrite = result.lastWrite;
    record->flags = 0;
    record->state = result.isImage == 1 ? kThumbDone : kThumbPending;
    const int32_t id = m_store.AddItem(record, position);
    UpdateScrollBar();
    Redraw();
    return id;
}

int COwnerDrawListCtrl::GetItemCount() {
    StoreLock lock(m_store);
    return int(m_store.GetShown().size());
}

int COwnerDrawListCtrl::GetTotalCount() {
    return m_store.GetTotalCount();
}

int COwnerDrawListCtrl::GetSelectedCount() {
    // The engine's rescan frees records while it runs: the walk holds the lock.
    StoreLock lock(m_store);
    int n = 0;
    for (const auto& [id, record] : m_store.GetItems())
        if (record && (record->flags & kItemSelected))
            ++n;
    return n;
}

int COwnerDrawListCtrl::GetShownSelectedCount() {
    StoreLock lock(m_store);
    int n = 0;
    for (int32_t id : m_store.GetShown())
        if (CItemInfo* record = m_store.GetItem(id); record && (record->flags & kItemSelected))
            ++n;
    return n;
}

uint32_t COwnerDrawListCtrl::GetItemFlags(int index) {
    StoreLock lock(m_store);
    CItemInfo* record = ShownRecord(m_store, index);
    return record ? record->flags : 0;
}

int COwnerDrawListCtrl::SetItemFlags(int index, uint32_t value, int operation) {
    StoreLock lock(m_store);
    CItemInfo* record = ShownRecord(m_store, index);
    if (!record)
        return 0;
    switch (operation) {
    case 1:
        record->flags &= value;
        break;
    case 2:
        record->flags |= value;
        break;
    case 3:
        record->flags ^= value;
        break;
    default:
        record->flags = value;
        break;
    }
    return 1;
}

void COwnerDrawListCtrl::SelectRange(int a, int b) {
    if (a == -1 || b == -1)
        return;
    StoreLock lock(m_store);
    const int from = std::max(0, std::min(a, b)), to = std::max(a, b);
    CItemStore::IdList& shown = m_store.GetShown();
    auto it = m_store.GetPosition(from, shown);
    for (int i = from; i <= to && it != shown.end(); ++i, ++it)
        if (CItemInfo* record = m_store.GetItem(*it))
            record->flags |= kItemSelected;
}

int COwnerDrawListCtrl::Columns() const {
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    const int pitch = m_cellRect.Width() + m_gapX;
    if (pitch <= 0)
        return 1;
    return std::max(1, (client.Width() + m_gapX - m_marginLeft - kScrollBarWidth) / pitch);
}

CSize COwnerDrawListCtrl::GetGridSize() {
    if (GetItemCount() == 0)
        return CSize(0, 0);
    CRect client;
    GetClientRect(&client);
    const int pitch = RowPitch();
    return CSize(Columns(), pitch > 0 ? std::max(0, (client.Height() - m_marginTop) / pitch) : 0);
}

int COwnerDrawListCtrl::GetScrollPos() const {
    return m_scrollBar ? m_scrollBar->GetPos() : 0;
}

int COwnerDrawListCtrl::GetScrollMax() const {
    int minimum = 0, maximum = 0;
    if (m_scrollBar)
        m_scrollBar->GetRange(&minimum, &maximum);
    return maximum;
}

int COwnerDrawListCtrl::GetFirstVisibleIndex() {
    return GetScrollPos() * Columns();
}

int COwnerDrawListCtrl::GetVisibleCount() {
    const CSize grid = GetGridSize();
    const int items = GetItemCount();
    return std::max(0, std::min(items - GetFirstVisibleIndex(), grid.cx * (grid.cy + 1)));
}

CRect COwnerDrawListCtrl::GetCellRect(int slot) {
    const int items = GetItemCount();
    if (slot < 0 || GetFirstVisibleIndex() + slot >= items)
        return CRect();
    const int columns = Columns();
    const int column = slot % columns, row = slot / columns;
    const int left = m_marginLeft + (m_cellRect.Width() + m_gapX) * column;
    const int top = m_marginTop + (m_cellRect.Height() + m_gapY) * row;
    return CRect(left, top, left + m_cellRect.Width(), top + m_cellRect.Height());
}

CRect COwnerDrawListCtrl::GetImageRect(int slot) {
    CRect cell = GetCellRect(slot);
    if (cell.IsRectEmpty())
        return CRect();
    return CRect(cell.left + m_imageRect.left, cell.top + m_imageRect.top, cell.left + m_imageRect.right,
                 cell.top + m_imageRect.bottom);
}

CRect COwnerDrawListCtrl::GetTextRect(int slot) {
    CRect cell = GetCellRect(slot);
    if (cell.IsRectEmpty())
        return CRect();
    switch (m_viewMode) {
    case 0: {
        CRect image = GetImageRect(slot);
        const int top = image.top + image.Height() + 5;
        return CRect(image.left, top, image.left + kThumbSides[m_sizeIndex], top + m_fontHeight + 2);
    }
    case 1: {
        CRect image = GetImageRect(slot);
        const int left = image.left + 144 + 76;
        return CRect(left, image.top, cell.left + m_cellRect.Width() - 48, image.top + m_fontHeight);
    }
    default: {
        int firstWidth = 0;
        if (m_renderer)
            m_renderer->GetFirstColumnWidth(&firstWidth);
        return CRect(cell.left + 18, cell.top + 1, firstWidth, cell.top + 1 + m_fontHeight);
    }
    }
}

CRect COwnerDrawListCtrl::GetContentRect(int firstIndex) {
    const int columns = Columns(), pitch = RowPitch();
    const int items = GetItemCount();
    const int totalRows = (items + columns - 1) / columns;
    const int firstRow = firstIndex / columns;
    return CRect(0, -pitch * firstRow, 0, m_marginTop + pitch * (totalRows - firstRow));
}

int COwnerDrawListCtrl::HitTest(CPoint point, BOOL extended) {
    const int visible = GetVisibleCount();
    if (visible <= 0)
        return -1;
    CRect client;
    GetClientRect(&client);
    const int columns = Columns();
    const int lastRow = (visible - 1) / columns;
    const int first = GetFirstVisibleIndex();
    for (int slot = 0; slot < visible; ++slot) {
        CRect r = GetCellRect(slot);
        if (extended) {
            r.InflateRect(m_gapX / 2, m_gapY / 2);
            const int column = slot % columns, row = slot / columns;
            if (column == 0)
                r.left = client.left;
            if (column == columns - 1)
                r.right = client.right;
            if (row == 0)
                r.top = client.top;
            if (row == lastRow)
                r.bottom = client.bottom;
        }
        if (r.PtInRect(point))
            return first + slot;
    }
    return -1;
}

void COwnerDrawListCtrl::SetFocusIndex(int index) {
    if (index < 0) {
        m_focusIndex = -1;
        m_focusColumn = m_focusRow = -1;
        m_previousFocus = 0;
        return;
    }
    m_previousFocus = m_focusIndex;
    m_focusIndex = index;
    const int columns = Columns();
    m_focusColumn = index % columns;
    m_focusRow = index / columns;
}

int COwnerDrawListCtrl::GetFocusIndex(BOOL allowPrevious) const {
    if (m_focusIndex >= 0)
        return m_focusIndex;
    return allowPrevious ? m_previousFocus : -1;
}

void COwnerDrawListCtrl::UpdateScrollBar() {
    if (!m_scrollBar)
        return;
    const int columns = Columns();
    const int items = GetItemCount();
    const int newMax = std::max(0, items - columns) / columns;
    int oldMin = 0, oldMax = 0;
    m_scrollBar->GetRange(&oldMin, &oldMax);
    const int oldPos = m_scrollBar->GetPos();
    int pos = 0;
    if (oldMax > 0)
        pos = int(int64_t(oldPos) * newMax / oldMax);
    pos = std::clamp(pos, 0, newMax);
    m_scrollBar->SetRange(0, newMax, TRUE);
    m_scrollBar->SetPos(pos, TRUE);
}

void COwnerDrawListCtrl::Scroll(UINT code, int position) {
    const int pos = GetScrollPos(), max = GetScrollMax();
    const int rows = GetGridSize().cy;
    int next = pos;
    switch (int(code)) {
    case SB_LINEUP:
        next = pos - 1;
        break;
    case SB_LINEDOWN:
        next = pos + 1;
        break;
    case SB_PAGEUP:
        next = std::max(0, pos - rows);
        break;
    case SB_PAGEDOWN:
        next = std::min(max, pos + rows);
        break;
    case SB_THUMBPOSITION:
        next = position;
        break;
    case SB_THUMBTRACK:
        if (position == pos)
            return;
        next = position;
        break;
    default:
        return;
    }
    if (next < 0 || next > max)
        return;
    ScrollToRow(next);
}

CRect COwnerDrawListCtrl::ScrollingArea() const {
    CRect client;
    GetClientRect(&client);
    // Above the first row's top lie the border and the top of the first row's selection
    // frame, which do not move with the rows; the left border strip repeats on its own
    // period. Everything else is the rows, which move as a whole.
    const int left = m_viewMode == 2 ? 0 : 4;
    return CRect(left, m_marginTop, std::max(left, client.right - kScrollBarWidth), client.bottom);
}

void COwnerDrawListCtrl::ScrollToRow(int row) {
    const int old = GetScrollPos();
    if (!m_scrollBar)
        return;
    m_scrollBar->SetPos(row, TRUE);
    const int moved = row - old;
    if (moved == 0) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    const CRect area = ScrollingArea();
    const int64_t dy = -int64_t(moved) * RowPitch();
    if (area.IsRectEmpty() || dy >= area.Height() || -dy >= area.Height()) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    ::ScrollWindowEx(m_hWnd, 0, int(dy), &area, &area, nullptr, nullptr, SW_INVALIDATE);
    CRect client;
    GetClientRect(&client);
    // The band above the rows shows part of the first row's selection frame.
    const CRect top(0, 0, client.right - kScrollBarWidth, m_marginTop);
    ::InvalidateRect(m_hWnd, &top, FALSE);
}

void COwnerDrawListCtrl::WheelScroll(short delta) {
    if (delta < 0)
        Scroll(SB_LINEDOWN, 0);
    else if (delta > 0)
        Scroll(SB_LINEUP, 0);
}

void COwnerDrawListCtrl::EnsureVisible(int index) {
    const int columns = Columns();
    const int row = std::clamp((index - columns) / columns, 0, GetScrollMax());
    if (m_scrollBar)
        m_scrollBar->SetPos(row, TRUE);
    Redraw();
}

HDC COwnerDrawListCtrl::EnsureBackBuffer(HDC like, int width, int height) {
    if (m_backDC && m_backWidth == width && m_backHeight == height)
        return m_backDC;
    FreeBackBuffer();
    m_backDC = CreateCompatibleDC(like);
    m_backBitmap = CreateCompatibleBitmap(like, width, height);
    if (!m_backDC || !m_backBitmap) {
        FreeBackBuffer();
        return nullptr;
    }
    m_backOld = SelectObject(m_backDC, m_backBitmap);
    m_backWidth = width;
    m_backHeight = height;
    return m_backDC;
}

void COwnerDrawListCtrl::FreeBackBuffer() {
    if (m_backDC) {
        SelectObject(m_backDC, m_backOld);
        DeleteDC(m_backDC);
    }
    if (m_backBitmap)
        DeleteObject(m_backBitmap);
    m_backDC = nullptr;
    m_backBitmap = nullptr;
    m_backOld = nullptr;
    m_backWidth = m_backHeight = 0;
}

int COwnerDrawListCtrl::Redraw(HDC dc, const RECT* clip, int itemIndex) {
    return RedrawArea(dc, clip, nullptr, itemIndex);
}

BOOL COwnerDrawListCtrl::NeedsPaint(const RECT& rect) const {
    if (!m_paintArea)
        return TRUE;
    return ::RectInRegion(m_paintArea, &rect);
}

int COwnerDrawListCtrl::RedrawArea(HDC dc, const RECT* clip, HRGN area, int itemIndex) {
    if (!m_painting || !m_hWnd)
        return 0;
    m_painting = 0;
    StoreLock lock(m_store);
    HDC target = dc ? dc : ::GetDC(m_hWnd);
    CRect client;
    GetClientRect(&client);
    CRect box = client;
    if (clip)
        box.IntersectRect(client, *clip);
    if (target && !box.IsRectEmpty()) {
        if (HDC memory =
                EnsureBackBuffer(target, std::max(1, client.Width()), std::max(1, client.Height()))) {
            // What this paint covers: the update region within the box. The renderer skips
            // the cells outside it; cells that cross its edge are drawn whole into the
            // off-screen bitmap, and only the covered rectangles go to the window, so the
            // bitmap needs no clip of its own.
            HRGN paintArea = CreateRectRgnIndirect(&box);
            if (area)
                CombineRgn(paintArea, paintArea, area, RGN_AND);
            m_paintArea = paintArea;
            const gfx::PixelRegion* pixels = gfx::regionPixels(paintArea);
            HBRUSH background = CreateSolidBrush(kBackground);
            if (pixels)
                for (const RECT& r : *pixels)
                    FillRect(memory, &r, background);
            DeleteObject(background);
            if (m_renderer)
                m_renderer->Draw(memory, &box, itemIndex);
            m_paintArea = nullptr;
            if (pixels)
                for (const RECT& r : *pixels)
                    BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top,
                           SRCCOPY);
            DeleteObject(paintArea);
        }
    }
    if (!dc && target)
        ::ReleaseDC(m_hWnd, target);
    m_painting = 1;
    if (m_site)
        m_site->OnListPainted();
    return 1;
}

void COwnerDrawListCtrl::OnPaint() {
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    const int kind = ::GetUpdateRgn(m_hWnd, update, FALSE);
    CPaintDC dc(this);
    RedrawArea(dc, &dc.m_ps.rcPaint, kind == ERROR || kind == NULLREGION ? nullptr : update, -1);
    DeleteObject(update);
}

BOOL COwnerDrawListCtrl::OnEraseBkgnd(HDC) {
    return TRUE;
}

void COwnerDrawListCtrl::OnSize(UINT type, int cx, int cy) {
    CListCtrl::OnSize(type, cx, cy);
    if (m_viewMode == 1 || m_viewMode == 2) {
        const int side = m_viewMode == 1 ? 128 : 16;
        ComputeRects(side, side);
    }
    if (m_renderer)
        m_renderer->OnHeaderEvent(0, 0, kListResized);
    if (m_scrollBar)
        m_scrollBar->MoveWindow(cx - kScrollBarWidth, 0, kScrollBarWidth, cy);
}

LRESULT COwnerDrawListCtrl::OnVScrollMessage(WPARAM wParam, LPARAM lParam) {
    if (!m_scrollBar || HandleFromValue(uintptr_t(lParam)) != m_scrollBar->GetSafeHwnd())
        return Default();
    Scroll(LOWORD(wParam), short(HIWORD(wParam)));
    return 0;
}

void COwnerDrawListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    SetFocusIndex(HitTest(point, FALSE));
    if (m_site)
        m_site->OnListMouse(WM_LBUTTONDOWN, flags, point);
}

void COwnerDrawListCtrl::OnRButtonDown(UINT flags, CPoint point) {
    SetFocusIndex(HitTest(point, FALSE));
    if (m_site)
        m_site->OnListMouse(WM_RBUTTONDOWN, flags, point);
}

void COwnerDrawListCtrl::OnLButtonUp(UINT flags, CPoint point) {
    if (m_site)
        m_site->OnListMouse(WM_LBUTTONUP, flags, point);
}

void COwnerDrawListCtrl::OnRButtonUp(UINT flags, CPoint point) {
    if (m_site)
        m_site->OnListMouse(WM_RBUTTONUP, flags, point);
}

void COwnerDrawListCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (m_site)
        m_site->OnListMouse(WM_MOUSEMOVE, flags, point);
}

void COwnerDrawListCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_site)
        m_site->OnListMouse(WM_LBUTTONDBLCLK, flags, point);
}

BOOL COwnerDrawListCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
    const BOOL result = CListCtrl::OnMouseWheel(flags, delta, point);
    if (m_site)
        m_site->OnListMouseWheel(flags, delta, point);
    return result;
}

void COwnerDrawListCtrl::OnKeyDown(UINT, UINT, UINT) {
    // Swallowed: the view acts on its own keys; nothing goes to the default procedure.
}

void COwnerDrawListCtrl::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CListCtrl::OnActivate(state, other, minimized);
}

void COwnerDrawListCtrl::SendToFrame(UINT command) {
    CWnd* frame = GetParentFrame();
    if (!frame)
        frame = GetParent();
    if (frame)
        frame->SendMessage(WM_COMMAND, WPARAM(command), 0);
}

BOOL COwnerDrawListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm || nm->idFrom != kHeaderId)
        return CListCtrl::OnNotify(wParam, lParam, pResult);
    auto* header = reinterpret_cast<NMHEADER*>(lParam);
    if (nm->code == HDN_ITEMCLICK) {
        if (header->iButton == 0) {
            static constexpr int kKeys[4] = {kSortByName, kSortBySize, kSortByExtension, kSortByDate};
            static constexpr UINT kCommands[4] = {kCmdSortByName, kCmdSortBySize, kCmdSortByExtension,
                                                  kCmdSortByDate};
            const int column = header->iItem;
            if (column >= 0 && column < 4) {
                const int current = m_site ? m_site->GetListSortKey() : kSortByName;
                SendToFrame(kKeys[column] == current ? kCmdReverseOrder : kCommands[column]);
            }
        }
    } else if (nm->code == HDN_ITEMCHANGED) {
        if (m_renderer)
            m_renderer->OnHeaderEvent(header->iItem, 0, kColumnWidthsChanged);
    } else if (nm->code == HDN_DIVIDERDBLCLICK) {
        if (header->iButton == 0 && m_renderer)
            m_renderer->OnHeaderEvent(header->iItem, 0, kFitColumn);
    } else if (nm->code == kNmCustomDraw) {
        // Drawn by the items themselves.
    } else {
        return CListCtrl::OnNotify(wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}

void COwnerDrawListCtrl::SearchByDate() {
    if (!m_site || !m_site->RunListSearch(0))
        return;
    m_store.ApplyFilter(kFilterFound);
    UpdateScrollBar();
    Redraw();
}

void COwnerDrawListCtrl::SearchByName() {
    if (!m_site || !m_site->RunListSearch(1))
        return;
    m_store.ApplyFilter(kFilterFound);
    UpdateScrollBar();
    Redraw();
}

void COwnerDrawListCtrl::ShowContextMenu(CPoint screenPoint) {
    CMenu menu;
    if (!menu.Attach(::LoadMenu(m_menus, kContextMenu)))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    popup->DeleteMenu(kCmdFindSourceStill, MF_BYCOMMAND);
    CWnd* target = AfxGetMainWnd();
    if (!target)
        target = GetParentFrame();
    if (!target)
        target = this;
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, target);
}

HGLOBAL COwnerDrawListCtrl::BuildDropFiles(const char* list, size_t bytes) {
    constexpr size_t kHeader = 20;
    if (!list || bytes > SIZE_MAX - kHeader - 2)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, kHeader + bytes + 2);
    if (!block)
        return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    // DROPFILES: names at offset 20, point (0, 0), client area, narrow characters.
    const uint32_t offset = uint32_t(kHeader);
    std::memcpy(p, &offset, 4);
    std::memcpy(p + kHeader, list, bytes);
    GlobalUnlock(block);
    return block;
}
