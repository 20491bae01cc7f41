#include "browser/views/RenderThumbInfo.h"

#include "browser/views/ListTexts.h"
#include "browser/views/OwnerDrawListCtrl.h"
#include "platform/base/Files.h"

#include <cinttypes>
#include <cstdio>

IMPLEMENT_DYNCREATE(CRenderThumbInfo, CRenderThumb)

void CRenderThumbInfo::FormatLines(const CItemInfo& record, const std::string& path,
                                   const std::string& displayName, const std::string& typeName,
                                   std::string lines[7]) {
    lines[0] = "ファイル名      " + displayName;
    lines[1] = "種類              " + typeName;
    FindData found;
    const bool exists = FindFirst(path, found);
    char text[128];
    if (exists) {
        std::snprintf(text, sizeof text, "ファイルサイズ  %" PRIu64 " バイト", found.size);
        lines[2] = text;
    } else {
        lines[2] = "ファイルサイズ  (不明)";
    }
    lines[3] = "作成日（撮影日）  " + FormatListTime(exists ? found.creationTime : FILETIME{}, true);
    lines[4] = "最終更新日        " + FormatListTime(record.lastWrite, true);
    if (record.kind != -1 && record.thumbnail) {
        std::snprintf(text, sizeof text, "画像のサイズ    W: %d x H: %d", int(record.thumbnail->width),
                      int(record.thumbnail->height));
        lines[5] = text;
        std::snprintf(text, sizeof text, "画像の使用色数  %d bit color", int(record.thumbnail->bitCount));
        lines[6] = text;
    } else {
        lines[5] = "画像のサイズ    W: - x H: -";
        lines[6] = "画像の使用色数  - bit color";
    }
}

void CRenderThumbInfo::Draw(HDC dc, const RECT* clip, int itemIndex) {
    if (!m_list)
        return;
    CItemStore& store = m_list->GetStore();
    CItemStore::IdList& shown = store.GetShown();
    RECT client;
    m_list->GetClientRect(&client);
    const int count = m_list->GetVisibleCount();
    const CRect& imageBox = m_list->GetImageBox();

    HBRUSH fill = CreateSolidBrush(kCellFill);
    for (int slot = 0; slot < count; ++slot) {
        CRect cell = m_list->GetCellRect(slot);
        const CRect image = m_list->GetImageRect(slot);
        if (image.right + 35 > client.right)
            cell.right = cell.left + imageBox.right + 19;
        if (m_list->NeedsPaint(cell))
            FillRect(dc, &cell, fill);
    }
    DeleteObject(fill);
    DrawBorder(dc, client);

    const COLORREF oldColor = SetTextColor(dc, m_list->GetTextColor());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = SelectObject(dc, m_list->GetListFont());
    std::string lines[7];
    auto it = store.GetPosition(m_list->GetFirstVisibleIndex(), shown);
    for (int slot = 0; slot < count && it != shown.end(); ++slot, ++it) {
        CItemInfo* record = store.GetItem(*it);
        if (!record)
            continue;
        const CRect cell = m_list->GetCellRect(slot);
        if (!m_list->NeedsPaint(cell))
            continue;
        const CRect image = m_list->GetImageRect(slot);
        DrawThumbnail(dc, *record, image);
        const std::string path = m_list->GetFullPath(record->name);
        const CShellInfoCache::Entry& info = m_list->GetShellInfo().Get(path);
        FormatLines(*record, path, info.displayName, info.typeName, lines);
        for (int i = 0; i < 7; ++i) {
            RECT line{image.right + 16, image.top + kLineHeight * i, cell.right - 16,
                      image.top + kLineHeight * (i + 1)};
            DrawText(dc, lines[i].c_str(), -1, &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);

    DrawSelection(dc, 3, 3, true);
}
