#include "browser/shell/SelectedPrintJob.h"

#include "browser/images/Dib.h"
#include "browser/images/DibDraw.h"
#include "browser/images/ImageLoader.h"
#include "browser/views/ItemStore.h"
#include "platform/ui/classlib/PrintInfo.h"

CSelectedPrintJob::CSelectedPrintJob(const PrintJobParams& params) : CPrintJob(params) {}

BOOL CSelectedPrintJob::PreparePrinting(CPrintInfo* info) {
    if (!info || !info->m_pPD || !info->m_pPD->m_pd.hDC || !m_pStore)
        return FALSE;
    m_ids.clear();
    m_nItemCount = 0;
    CSingleLock lock(&m_pStore->GetLock(), TRUE);
    for (int32_t id : m_pStore->GetShown()) {
        const CItemInfo* item = m_pStore->GetItem(id);
        if (item && (item->flags & kItemSelected) && item->kind != kKindOther) {
            m_ids.push_back(id);
            ++m_nItemCount;
        }
    }
    return TRUE;
}

BOOL CSelectedPrintJob::BeginPrinting(HDC, CPrintInfo* info) {
    m_nPageCount = m_nItemCount;
    m_bStarted = 1;
    m_nCurrentId = 0;
    info->SetMinPage(1);
    info->SetMaxPage(UINT(m_nItemCount + 1));
    return TRUE;
}

BOOL CSelectedPrintJob::PrepareDC(HDC dc, CPrintInfo* info) {
    SetPrintMapping(dc);
    const int index = int(info->m_nCurPage) - 1;
    if (index < 0 || index >= m_nItemCount) {
        info->m_bContinuePrinting = FALSE;
        return FALSE;
    }
    m_nCurrentId = size_t(index) < m_ids.size() ? m_ids[size_t(index)] : -1;
    info->m_bContinuePrinting = m_nCurrentId != -1;
    return TRUE;
}

BOOL CSelectedPrintJob::PrintPage(HDC dc, CPrintInfo* info) {
    if (m_nCurrentId == -1 || !m_pStore)
        return FALSE;
    CItemInfo item;
    {
        CSingleLock lock(&m_pStore->GetLock(), TRUE);
        const CItemInfo* stored = m_pStore->GetItem(m_nCurrentId);
        if (!stored)
            return FALSE;
        if (!(stored->flags & kItemSelected) || stored->kind == kKindOther)
            return TRUE; // a blank page
        item.name = stored->name;
        item.kind = stored->kind;
        if (stored->thumbnail) {
            item.thumbnail = new CDibHolder;
            item.thumbnail->width = stored->thumbnail->width;
            item.thumbnail->height = stored->thumbnail->height;
        }
    }
    ThumbItemInfo picture;
    const BOOL loaded = LoadFullPicture(m_engine, item, picture);
    delete item.thumbnail;
    if (!loaded)
        return FALSE;
    CDibHolder holder;
    holder.dib = picture.thumbnail;
    CDib dib;
    if (dib.Attach(picture.thumbnail)) {
        holder.width = dib.GetWidth();
        holder.height = dib.GetHeight() < 0 ? -dib.GetHeight() : dib.GetHeight();
        holder.bitCount = dib.GetBitCount();
        dib.Detach();
    }
    RECT fit{};
    if (CalcFitRect(&fit, info->m_rectDraw.Width(), info->m_rectDraw.Height(), holder.width, holder.height,
                    TRUE) == 0) {
        fit.left = fit.left < 0 ? 0 : fit.left;
        fit.top = fit.top < 0 ? 0 : fit.top;
        DrawDibScaled(holder, dc, info->m_rectDraw.left + fit.left, info->m_rectDraw.top + fit.top,
                      fit.right - fit.left, fit.bottom - fit.top, 0, 0, holder.width, holder.height);
    }
    m_engine.ResetItemInfo();
    DibFree(picture.thumbnail);
    return TRUE;
}

BOOL CSelectedPrintJob::PageDone(HDC, CPrintInfo*) {
    return TRUE;
}

BOOL CSelectedPrintJob::EndPrinting(HDC, CPrintInfo*) {
    m_nCurrentId = -1;
    return TRUE;
}
