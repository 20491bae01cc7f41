#include "browser/shell/IndexPrintJob.h"

#include "browser/images/Dib.h"
#include "browser/images/DibDraw.h"
#include "browser/images/ImageLoader.h"
#include "browser/images/PathUtil.h"
#include "browser/shell/PrintJobView.h"
#include "browser/views/ItemStore.h"
#include "platform/base/ShellInfo.h"
#include "platform/ui/classlib/PrintInfo.h"

#include <algorithm>

struct CIndexPrintJob::CellItem {
    std::string name;
    int32_t kind = kKindOther;
    int pictureWidth = 0; // as recorded by the store (0 while the thumbnail is to be made)
    int pictureHeight = 0;
    const CDibHolder* thumbnail = nullptr; // preview only, valid while the lock is held
};

namespace {

// The desktop's icon of the file, or none.
HICON ShellIconOf(const std::string& path) {
    ShellFileInfo info;
    if (!GetShellFileInfo(path, info) || info.icon.argb.empty())
        return nullptr;
    return ::CreateIconFromArgb(info.icon.width, info.icon.height, info.icon.argb.data());
}

// Fits into a box that may have come out empty or negative; FALSE then.
BOOL FitInto(RECT& out, int boxWidth, int boxHeight, int width, int height, BOOL enlarge) {
    out = RECT{0, 0, 0, 0};
    if (boxWidth <= 0 || boxHeight <= 0 || width <= 0 || height <= 0)
        return FALSE;
    return CalcFitRect(&out, boxWidth, boxHeight, width, height, enlarge) == 0;
}

void SizeOfDib(HGLOBAL block, int& width, int& height) {
    width = height = 0;
    CDib dib;
    if (dib.Attach(block)) {
        width = dib.GetWidth();
        height = dib.GetHeight() < 0 ? -dib.GetHeight() : dib.GetHeight();
        dib.Detach();
    }
}

} // namespace

CIndexPrintJob::CIndexPrintJob(const PrintJobParams& params) : CPrintJob(params) {}

BOOL CIndexPrintJob::PreparePrinting(CPrintInfo* info) {
    if (!info || !info->m_pPD || !info->m_pPD->m_pd.hDC || !m_pStore)
        return FALSE;
    m_ids.clear();
    m_nCurPage = m_nPageCount = m_nItemCount = m_nPagesDone = m_nSpare = 0;
    m_nItemsPrinted = m_nLastPageItems = m_nColumns = m_nRows = m_nCellWidth = m_nCellHeight = 0;
    m_dScaleX = m_dScaleY = 0;
    if (m_pView) {
        m_pStore->ApplyFilter(m_pView->GetFilterKind());
        m_pView->RefreshList();
    }
    CSingleLock lock(&m_pStore->GetLock(), TRUE);
    for (int32_t id : m_pStore->GetShown()) {
        m_ids.push_back(id);
        ++m_nItemCount;
    }
    return TRUE;
}

BOOL CIndexPrintJob::BeginPrinting(HDC dc, CPrintInfo* info) {
    info->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES));
    ::DPtoLP(dc, reinterpret_cast<POINT*>(&info->m_rectDraw), 2);
    m_dScaleX = double(::GetDeviceCaps(dc, LOGPIXELSX)) / 300.0;
    m_dScaleY = double(::GetDeviceCaps(dc, LOGPIXELSY)) / 300.0;
    m_nCellWidth = int(m_dScaleX * kCellWidth);
    m_nCellHeight = int(m_dScaleY * kCellHeight);
    // A resolution so low that a cell has no size is treated like a page smaller than one.
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0)
        return FALSE;
    m_nColumns = info->m_rectDraw.Width() / m_nCellWidth;
    m_nRows = info->m_rectDraw.Height() / m_nCellHeight;
    if (m_nColumns * m_nRows <= 0)
        return FALSE;
    m_nItemsPrinted = 0;
    m_nSpare = 1;
    m_nCurPage = 1;
    m_nPageCount = m_nItemCount / (m_nColumns * m_nRows) + 1;
    info->SetMinPage(1);
    info->SetMaxPage(UINT(info->m_bPreview ? m_nPageCount : m_nPageCount + 1));
    return TRUE;
}

BOOL CIndexPrintJob::PrepareDC(HDC dc, CPrintInfo* info) {
    SetPrintMapping(dc);
    info->m_bContinuePrinting = m_nPagesDone <= m_nPageCount && m_nItemsPrinted < m_nItemCount;
    return TRUE;
}

BOOL CIndexPrintJob::PrintPage(HDC dc, CPrintInfo* info) {
    if (!m_pStore)
        return FALSE;
    const int drawWidth = info->m_rectDraw.Width();
    const int drawHeight = info->m_rectDraw.Height();
    const int points = -int((96LL * ::GetDeviceCaps(dc, LOGPIXELSY) + 360) / 720);
    HFONT font =
        ::CreateFont(points, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::PatBlt(dc, 0, 0, drawWidth, drawHeight, WHITENESS);
    m_nLastPageItems = 0;
    const int cells = m_nColumns * m_nRows;
    if (cells > 0) {
        size_t index = info->m_bPreview ? size_t(std::max(0, int(info->m_nCurPage) - 1)) * size_t(cells)
                                        : size_t(m_nItemsPrinted);
        const int cellWidth = drawWidth / m_nColumns;
        const int cellHeight = drawHeight / m_nRows;
        int i = 0;
        for (; index < m_ids.size() && int(index) < m_nItemCount && i < cells; ++i, ++index) {
            RECT cell{};
            const int column = i % m_nColumns, row = i / m_nColumns;
            cell.left = column * cellWidth + kGridLeft;
            cell.top = row * cellHeight;
            cell.right = cell.left + cellWidth;
            cell.bottom = cell.top + cellHeight;
            // The worker may store thumbnails meanwhile: records are read under the lock. The
            // preview draws the thumbnail it holds; printing copies what it needs and loads
            // the picture without holding the lock.
            CSingleLock lock(&m_pStore->GetLock(), TRUE);
            const CItemInfo* record = m_pStore->GetItem(m_ids[index]);
            if (!record)
                continue;
            CellItem item;
            item.name = record->name;
            item.kind = record->kind;
            if (record->thumbnail) {
                item.pictureWidth = record->thumbnail->width;
                item.pictureHeight = record->thumbnail->height;
            }
            if (info->m_bPreview) {
                item.thumbnail = record->thumbnail;
                DrawCell(item, dc, info, cell);
            } else {
                lock.Unlock();
                DrawCell(item, dc, info, cell);
            }
        }
        m_nLastPageItems = i;
    }
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    return TRUE;
}

void CIndexPrintJob::DrawCell(const CellItem& item, HDC dc, CPrintInfo* info, const RECT& cell) {
    const RECT box{cell.left, cell.top, cell.right - kBoxRightGap, cell.bottom - kBoxBottomGap};
    if (item.kind == kKindOther) {
        DrawIconCell(item, dc, info, cell, box);
        return;
    }
    if (info->m_bPreview) {
        // A record whose thumbnail is not made (yet) has nothing to show.
        if (!item.thumbnail || !item.thumbnail->dib)
            return;
        int thumbWidth = 0, thumbHeight = 0;
        SizeOfDib(item.thumbnail->dib, thumbWidth, thumbHeight);
        int width = item.pictureWidth, height = item.pictureHeight;
        if (width <= 0 || height <= 0) {
            width = thumbWidth;
            height = thumbHeight;
        }
        RECT source{};
        if (!FitInto(source, 128, 128, width, height, FALSE))
            return;
        // The thumbnail is at most its own bitmap.
        const int sourceWidth = std::min<int>(source.right - source.left, thumbWidth);
        const int sourceHeight = std::min<int>(source.bottom - source.top, thumbHeight);
        DrawPictureCell(item, dc, info, cell, box, item.thumbnail->dib, sourceWidth, sourceHeight, width,
                        height);
        return;
    }
    if (item.name.empty())
        return;
    CItemInfo record;
    record.name = item.name;
    CDibHolder recorded;
    recorded.width = item.pictureWidth;
    recorded.height = item.pictureHeight;
    record.thumbnail = &recorded;
    ThumbItemInfo picture;
    if (!LoadFullPicture(m_engine, record, picture))
        return;
    int width = 0, height = 0;
    SizeOfDib(picture.thumbnail, width, height);
    const int pictureWidth =
        item.pictureWidth > 0 && item.pictureHeight > 0 ? item.pictureWidth : picture.width;
    const int pictureHeight =
        item.pictureWidth > 0 && item.pictureHeight > 0 ? item.pictureHeight : picture.height;
    DrawPictureCell(item, dc, info, cell, box, picture.thumbnail, width, height, pictureWidth, pictureHeight);
    m_engine.ResetItemInfo();
    DibFree(picture.thumbnail);
}

void CIndexPrintJob::DrawPictureCell(const CellItem& item, HDC dc, CPrintInfo*, const RECT& cell,
                                     const RECT& box, HGLOBAL source, int sourceWidth, int sourceHeight,
                                     int pictureWidth, int pictureHeight) {
    RECT dest{};
    if (FitInto(dest, box.right - box.left, box.bottom - box.top, pictureWidth, pictureHeight, TRUE) &&
        sourceWidth > 0 && sourceHeight > 0) {
        ::OffsetRect(&dest, cell.left, cell.top);
        CDibHolder holder;
        holder.dib = source;
        SizeOfDib(source, holder.width, holder.height);
        holder.bitCount = 24;
        DrawDibScaled(holder, dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0,
                      sourceWidth, sourceHeight);
    }
    DrawCaption(item, dc, cell, box);
}

void CIndexPrintJob::DrawIconCell(const CellItem& item, HDC dc, CPrintInfo* info, const RECT& cell,
                                  const RECT& box) {
    RECT dest{};
    const int iconWidth = int(m_dScaleX * 128), iconHeight = int(m_dScaleY * 128);
    if (FitInto(dest, box.right - box.left, box.bottom - box.top, iconWidth, iconHeight, FALSE)) {
        ::OffsetRect(&dest, cell.left, cell.top);
        const int width = dest.right - dest.left, height = dest.bottom - dest.top;
        if (HICON icon = ShellIconOf(JoinPath(m_folder, item.name))) {
            bool drawn = false;
            if (!info->m_bPreview) {
                if (HGLOBAL block = DibFromIcon(dc, icon, SIZE{width, height})) {
                    CDib dib;
                    if (dib.Attach(block)) {
                        const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
                        ::StretchDIBits(dc, dest.left, dest.top, width, height, 0, 0, dib.GetWidth(),
                                        std::abs(int(dib.GetHeight())), dib.GetBits(),
                                        reinterpret_cast<const BITMAPINFO*>(dib.GetHeader()), DIB_RGB_COLORS,
                                        SRCCOPY);
                        ::SetStretchBltMode(dc, oldMode);
                        dib.Detach();
                        drawn = true;
                    }
                    DibFree(block);
                }
            }
            if (!drawn)
                ::DrawIconEx(dc, dest.left, dest.top, icon, width, height, 0, nullptr, DI_NORMAL);
            ::DestroyIcon(icon);
        }
    }
    DrawCaption(item, dc, cell, box);
}

void CIndexPrintJob::DrawCaption(const CellItem& item, HDC dc, const RECT& cell, const RECT& box) {
    ShellFileInfo info;
    std::string text = item.name;
    if (GetShellFileInfo(JoinPath(m_folder, item.name), info) && !info.displayName.empty())
        text = info.displayName;
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    RECT r{cell.left, box.bottom + 32, cell.right - kBoxRightGap,
           box.bottom + tm.tmInternalLeading + tm.tmExternalLeading + tm.tmDescent + tm.tmAscent +
               tm.tmHeight + 16};
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawText(dc, text.c_str(), int(text.size()), &r, DT_NOPREFIX | DT_VCENTER);
    ::SetBkMode(dc, oldMode);
}

BOOL CIndexPrintJob::PageDone(HDC, CPrintInfo* info) {
    m_nItemsPrinted += m_nLastPageItems;
    m_nPagesDone += 1;
    info->m_bContinuePrinting = FALSE;
    return TRUE;
}

BOOL CIndexPrintJob::EndPrinting(HDC, CPrintInfo*) {
    m_ids.clear();
    return TRUE;
}
