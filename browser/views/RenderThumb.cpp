#include "browser/views/RenderThumb.h"

#include "browser/images/Dib.h"
#include "browser/images/DibDraw.h"
#include "browser/views/OwnerDrawListCtrl.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRenderThumb, CListRenderer)

CRenderThumb::~CRenderThumb() {
    if (m_pictureDC)
        DeleteDC(m_pictureDC);
}

BOOL CRenderThumb::Attach(COwnerDrawListCtrl* list) {
    CListRenderer::Attach(list);
    if (!list)
        return FALSE;
    const HINSTANCE module = list->GetPictureModule();
    // A missing picture leaves its part undrawn; the list still works.
    m_leftBorder.LoadBitmap(module, kLeftBorder);
    m_topBorder.LoadBitmap(module, kTopBorder);
    m_rightShadow.LoadBitmap(module, kRightShadow);
    m_bottomShadow.LoadBitmap(module, kBottomShadow);
    if (!m_pictureDC)
        m_pictureDC = CreateCompatibleDC(nullptr);
    return m_pictureDC != nullptr;
}

void CRenderThumb::Blit(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sx, int sy) {
    if (!bitmap || !m_pictureDC || width <= 0 || height <= 0)
        return;
    const HGDIOBJ old = SelectObject(m_pictureDC, bitmap);
    BitBlt(dc, x, y, width, height, m_pictureDC, sx, sy, SRCCOPY);
    SelectObject(m_pictureDC, old);
}

bool CRenderThumb::HasPicture(const CItemInfo& record) {
    // A record that says it is made but holds no bitmap (the loader gave up) shows its icon.
    return record.kind != -1 && record.state != kThumbPending && record.thumbnail && record.thumbnail->dib;
}

void CRenderThumb::DrawThumbnail(HDC dc, const CItemInfo& record, const RECT& image) {
    const int boxWidth = image.right - image.left, boxHeight = image.bottom - image.top;
    if (HasPicture(record)) {
        CDib picture;
        if (picture.Attach(record.thumbnail->dib) && picture.IsValid()) {
            const int32_t width = picture.GetWidth(), height = picture.GetHeight();
            picture.Detach();
            RECT fit{};
            if (CalcFitRect(&fit, boxWidth, boxHeight, width, height, TRUE) != 0)
                return;
            const int x = image.left + fit.left, y = image.top + fit.top;
            const int w = fit.right - fit.left, h = fit.bottom - fit.top;
            DrawDibScaled(*record.thumbnail, dc, x, y, w, h, 0, 0, width, height);
            if (w >= 7 && h >= 7) {
                Blit(dc, m_bottomShadow, x, y + h, w, 7, 0, 0);
                Blit(dc, m_bottomShadow, x + w, y + h, 7, 7, 128, 0);
                Blit(dc, m_rightShadow, x + w, y, 7, h, 0, 0);
            }
            return;
        }
    }
    const CShellInfoCache::Entry& info = m_list->GetShellInfo().Get(m_list->GetFullPath(record.name));
    if (info.icon)
        DrawIconEx(dc, image.left + (boxWidth - 32) / 2, image.top + (boxHeight - 32) / 2, info.icon, 32, 32,
                   0, nullptr, DI_NORMAL);
}

void CRenderThumb::DrawBorder(HDC dc, const RECT& client) {
    const RECT top{0, 0, client.right, 4}, left{0, 0, 4, client.bottom};
    if (m_list->NeedsPaint(top)) {
        Blit(dc, m_topBorder, 0, 0, 4, 4, 0, 0);
        for (int x = 4; x < client.right; x += 124)
            Blit(dc, m_topBorder, x, 0, 124, 4, 4, 0);
    }
    if (m_list->NeedsPaint(left))
        for (int y = 4; y < client.bottom; y += 124)
            Blit(dc, m_leftBorder, 0, y, 4, 124, 0, 4);
}

void CRenderThumb::DrawSelection(HDC dc, int grow, int width, bool narrowed) {
    CItemStore& store = m_list->GetStore();
    CItemStore::IdList& shown = store.GetShown();
    const int count = m_list->GetVisibleCount();
    RECT client;
    m_list->GetClientRect(&client);
    HBRUSH blue = CreateSolidBrush(kSelection);
    auto it = store.GetPosition(m_list->GetFirstVisibleIndex(), shown);
    for (int slot = 0; slot < count && it != shown.end(); ++slot, ++it) {
        CItemInfo* record = store.GetItem(*it);
        if (!record || !(record->flags & kItemSelected))
            continue;
        CRect r = m_list->GetCellRect(slot);
        r.InflateRect(grow, grow);
        if (narrowed) {
            const CRect image = m_list->GetImageRect(slot);
            if (image.right + 35 > client.right)
                r.right = r.left + grow + m_list->GetImageBox().right + 19;
        }
        if (!m_list->NeedsPaint(r))
            continue;
        FrameInside(dc, r, width, blue);
    }
    DeleteObject(blue);
}

void CRenderThumb::FrameInside(HDC dc, const RECT& r, int width, HBRUSH brush) {
    // The pixels of a rectangle drawn with an inside-frame pen of that width and no fill,
    // as four solid bands.
    const int w = std::min({width, int(r.right - r.left + 1) / 2, int(r.bottom - r.top + 1) / 2});
    if (w <= 0)
        return;
    const RECT bands[4] = {{r.left, r.top, r.right, r.top + w},
                           {r.left, r.bottom - w, r.right, r.bottom},
                           {r.left, r.top + w, r.left + w, r.bottom - w},
                           {r.right - w, r.top + w, r.right, r.bottom - w}};
    for (const RECT& b : bands)
        if (b.right > b.left && b.bottom > b.top)
            FillRect(dc, &b, brush);
}

void CRenderThumb::Draw(HDC dc, const RECT* clip, int itemIndex) {
    if (!m_list)
        return;
    CItemStore& store = m_list->GetStore();
    CItemStore::IdList& shown = store.GetShown();
    RECT client;
    m_list->GetClientRect(&client);
    const int count = m_list->GetVisibleCount();
    const CRect& cellBox = m_list->GetCellBox();
    const CRect& textBox = m_list->GetTextBox();
    HDC frame = m_list->GetFrameDC();

    for (int slot = 0; slot < count; ++slot) {
        const CRect cell = m_list->GetCellRect(slot);
        if (frame && m_list->NeedsPaint(cell))
            BitBlt(dc, cell.left, cell.top, cellBox.Width(), cellBox.Height(), frame, 0, 0, SRCCOPY);
    }
    DrawBorder(dc, client);

    const COLORREF oldColor = SetTextColor(dc, m_list->GetTextColor());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = SelectObject(dc, m_list->GetListFont());
    auto it = store.GetPosition(m_list->GetFirstVisibleIndex(), shown);
    for (int slot = 0; slot < count && it != shown.end(); ++slot, ++it) {
        CItemInfo* record = store.GetItem(*it);
        if (!record)
            continue;
        const CRect cell = m_list->GetCellRect(slot);
        if (!m_list->NeedsPaint(cell))
            continue;
        DrawThumbnail(dc, *record, m_list->GetImageRect(slot));
        const CShellInfoCache::Entry& info = m_list->GetShellInfo().Get(m_list->GetFullPath(record->name));
        RECT text{cell.left + textBox.left, cell.top + textBox.top, cell.left + textBox.right,
                  cell.top + textBox.bottom};
        DrawText(dc, info.displayName.c_str(), -1, &text, DT_LEFT | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);

    DrawSelection(dc, 3, 3, false);
}
