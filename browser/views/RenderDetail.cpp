#include "browser/views/RenderDetail.h"

#include "browser/views/ListTexts.h"
#include "browser/views/OwnerDrawListCtrl.h"
#include "browser/views/RenderThumb.h"
#include "platform/base/Files.h"
#include "platform/ui/controls/HeaderControl.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNCREATE(CRenderDetail, CListRenderer)

namespace {

// The widths last for the whole run, across switches of the view mode.
int g_columnWidths[CRenderDetail::kColumnCount] = {150, 60, 100, 120, 120};
const char* const kColumnTitles[CRenderDetail::kColumnCount] = {"名前", "サイズ", "種類", "更新日時",
                                                                "画像情報"};

const std::string& ColumnText(const CRenderDetail::Row& row, int column) {
    switch (column) {
    case 0:
        return row.name;
    case 1:
        return row.size;
    case 2:
        return row.type;
    case 3:
        return row.date;
    default:
        return row.image;
    }
}

} // namespace

int* CRenderDetail::ColumnWidths() {
    return g_columnWidths;
}

const char* CRenderDetail::ColumnTitle(int column) {
    return column >= 0 && column < kColumnCount ? kColumnTitles[column] : "";
}

CRenderDetail::~CRenderDetail() = default;

BOOL CRenderDetail::Attach(COwnerDrawListCtrl* list) {
    CListRenderer::Attach(list);
    if (!list || !list->GetSafeHwnd())
        return list != nullptr;
    auto header = std::make_unique<CHeaderCtrlEx>();
    if (!header->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | HDS_BUTTONS | HDS_FULLDRAG,
                        CRect(0, 0, 0, 0), list, COwnerDrawListCtrl::kHeaderId))
        return FALSE;
    m_header = std::move(header);
    for (int i = 0; i < kColumnCount; ++i) {
        HDITEM item;
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        item.cxy = g_columnWidths[i];
        item.pszText = const_cast<char*>(kColumnTitles[i]);
        item.fmt = HDF_OWNERDRAW;
        m_header->InsertItem(i, &item);
    }
    PlaceHeader();
    return TRUE;
}

void CRenderDetail::PlaceHeader() {
    if (!m_header || !m_list)
        return;
    RECT client;
    m_list->GetClientRect(&client);
    m_header->MoveWindow(0, 0, std::max(0, int(client.right) - COwnerDrawListCtrl::kScrollBarWidth),
                         kHeaderHeight);
}

void CRenderDetail::GetFirstColumnWidth(int* width) {
    if (width)
        *width = g_columnWidths[0];
}

void CRenderDetail::FormatRow(const CItemInfo& record, const std::string& path, Row& row) {
    const CShellInfoCache::Entry& info = m_list->GetShellInfo().Get(path);
    row.name = info.displayName;
    FindData found;
    row.size = FindFirst(path, found) ? FormatKilobytes(found.size) : std::string("(不明)");
    row.type = info.typeName;
    row.date = FormatListTime(record.lastWrite, false);
    if (record.kind != -1 && record.thumbnail) {
        char text[96];
        std::snprintf(text, sizeof text, "W: %d x H: %d  %d bit color", int(record.thumbnail->width),
                      int(record.thumbnail->height), int(record.thumbnail->bitCount));
        row.image = text;
    } else {
        row.image = "W: - x H: -  - bit color";
    }
    row.icon = info.icon;
    row.selected = (record.flags & kItemSelected) != 0;
}

void CRenderDetail::Draw(HDC dc, const RECT* clip, int itemIndex) {
    if (!m_list)
        return;
    CItemStore& store = m_list->GetStore();
    CItemStore::IdList& shown = store.GetShown();
    RECT client;
    m_list->GetClientRect(&client);
    const int count = m_list->GetVisibleCount();
    const CRect& imageBox = m_list->GetImageBox();
    const int firstWidth = g_columnWidths[0];

    const COLORREF oldColor = SetTextColor(dc, m_list->GetTextColor());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = SelectObject(dc, m_list->GetListFont());
    HBRUSH fill = CreateSolidBrush(kRowFill);
    HBRUSH blue = CreateSolidBrush(kSelection);
    constexpr UINT kText = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    auto it = store.GetPosition(m_list->GetFirstVisibleIndex(), shown);
    for (int slot = 0; slot < count && it != shown.end(); ++slot, ++it) {
        CItemInfo* record = store.GetItem(*it);
        if (!record)
            continue;
        const CRect cell = m_list->GetCellRect(slot);
        CRect frame = cell;
        frame.InflateRect(2, 2);
        if (!m_list->NeedsPaint(frame))
            continue;
        FormatRow(*record, m_list->GetFullPath(record->name), m_row);
        FillRect(dc, &cell, fill);
        if (m_row.icon) {
            DrawIconEx(dc, cell.left, cell.top, m_row.icon, 16, 16, 0, nullptr, DI_NORMAL);
            if (firstWidth < 16) {
                RECT over{cell.left + firstWidth, cell.top, cell.left + 16, cell.bottom};
                FillRect(dc, &over, fill);
            }
        }
        RECT name{cell.left + 18, cell.top + 1, cell.left + firstWidth - 2, cell.bottom};
        DrawText(dc, m_row.name.c_str(), -1, &name, DT_LEFT | kText);
        int previousRight = name.right;
        for (int column = 1; column < kColumnCount; ++column) {
            RECT r{previousRight + 4, cell.top + 1, previousRight + g_columnWidths[column], cell.bottom};
            DrawText(dc, ColumnText(m_row, column).c_str(), -1, &r,
                     (column == 1 ? DT_RIGHT : DT_LEFT) | kText);
            previousRight = r.right;
        }
        if (m_row.selected) {
            const CRect image = m_list->GetImageRect(slot);
            if (image.right + 35 > client.right)
                frame.right = frame.left + 2 + imageBox.right + 19;
            CRenderThumb::FrameInside(dc, frame, 2, blue);
        }
    }
    DeleteObject(blue);
    DeleteObject(fill);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
}

void CRenderDetail::OnHeaderEvent(int column, int value, int event) {
    if (!m_list)
        return;
    switch (event) {
    case kListResized:
        PlaceHeader();
        break;
    case kColumnWidthsChanged:
        if (m_header) {
            for (int i = 0; i < kColumnCount; ++i) {
                HDITEM item;
                item.mask = HDI_WIDTH;
                if (m_header->GetItem(i, &item))
                    g_columnWidths[i] = item.cxy;
            }
        }
        m_list->Redraw();
        break;
    case kFitColumn: {
        if (column < 0 || column >= kColumnCount || !m_header)
            break;
        CItemStore& store = m_list->GetStore();
        int widest = 0;
        {
            store.Lock();
            HDC dc = m_list->GetDC();
            const HGDIOBJ oldFont = SelectObject(dc, m_list->GetListFont());
            Row row;
            for (int32_t id : store.GetShown()) {
                CItemInfo* record = store.GetItem(id);
                if (!record)
                    continue;
                FormatRow(*record, m_list->GetFullPath(record->name), row);
                const std::string& text = ColumnText(row, column);
                SIZE size{};
                GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
                widest = std::max(widest, int(size.cx));
            }
            SelectObject(dc, oldFont);
            m_list->ReleaseDC(dc);
            store.Unlock();
        }
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = widest + (column == 0 ? 20 : 4);
        m_header->SetItem(column, &item);
        m_list->Redraw();
        break;
    }
    default:
        break;
    }
}
