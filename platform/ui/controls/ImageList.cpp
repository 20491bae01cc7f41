#include "platform/ui/controls/ImageList.h"

#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <set>

struct IMAGELIST__ {
    int cx = 16;
    int cy = 16;
    std::vector<std::vector<uint32_t>> images; // cx * cy ARGB each
    int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

namespace {

std::set<HIMAGELIST>& Lists() {
    static std::set<HIMAGELIST> lists;
    return lists;
}

IMAGELIST__* Get(HIMAGELIST h) {
    return h && Lists().count(h) ? h : nullptr;
}

std::vector<uint32_t> Scaled(int w, int h, const uint32_t* px, int cx, int cy) {
    std::vector<uint32_t> out(size_t(cx) * size_t(cy), 0);
    if (w <= 0 || h <= 0)
        return out;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            out[size_t(y) * size_t(cx) + size_t(x)] = px[size_t(y * h / cy) * size_t(w) + size_t(x * w / cx)];
    return out;
}

// The bitmap's pixels as ARGB, top row first (opaque).
bool BitmapPixels(HBITMAP bitmap, int& w, int& h, std::vector<uint32_t>& out) {
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    w = info.bmWidth;
    h = info.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    out.assign(size_t(w) * size_t(h), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(dc, bitmap, 0, UINT(h), out.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (lines <= 0)
        return false;
    for (uint32_t& p : out)
        p |= 0xFF000000u;
    return true;
}

int AddStrip(IMAGELIST__* list, int w, int h, const std::vector<uint32_t>& px) {
    int count = std::max(1, w / list->cx);
    int first = int(list->images.size());
    for (int i = 0; i < count; ++i) {
        int x0 = i * list->cx;
        std::vector<uint32_t> image(size_t(list->cx) * size_t(list->cy), 0);
        for (int y = 0; y < list->cy && y < h; ++y)
            for (int x = 0; x < list->cx && x0 + x < w; ++x)
                image[size_t(y) * size_t(list->cx) + size_t(x)] = px[size_t(y) * size_t(w) + size_t(x0 + x)];
        list->images.push_back(std::move(image));
    }
    return first;
}

void DrawPixels(HDC dc, int x, int y, int cx, int cy, const std::vector<uint32_t>& px, bool blend) {
    std::vector<uint32_t> copy = px;
    if (blend) {
        // Half-tone: half as opaque and tinted toward the highlight colour.
        COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
        for (uint32_t& p : copy) {
            uint32_t a = (p >> 24) / 2;
            uint32_t r = (((p >> 16) & 0xFF) + GetRValue(hl)) / 2;
            uint32_t g = (((p >> 8) & 0xFF) + GetGValue(hl)) / 2;
            uint32_t b = ((p & 0xFF) + GetBValue(hl)) / 2;
            p = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    HICON icon = CreateIconFromArgb(cx, cy, copy.data());
    if (!icon)
        return;
    DrawIconEx(dc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024)
        return nullptr;
    auto* list = new IMAGELIST__;
    list->cx = cx;
    list->cy = cy;
    Lists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST h) {
    IMAGELIST__* list = Get(h);
    if (!list)
        return FALSE;
    Lists().erase(list);
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
    IMAGELIST__* list = Get(h);
    return list ? int(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
    IMAGELIST__* list = Get(h);
    if (!list)
        return FALSE;
    if (cx)
        *cx = list->cx;
    if (cy)
        *cy = list->cy;
    return TRUE;
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP bitmap, COLORREF mask) {
    IMAGELIST__* list = Get(h);
    int w = 0, ht = 0;
    std::vector<uint32_t> px;
    if (!list || !BitmapPixels(bitmap, w, ht, px))
        return -1;
    uint32_t key = (uint32_t(GetRValue(mask)) << 16) | (uint32_t(GetGValue(mask)) << 8) | GetBValue(mask);
    for (uint32_t& p : px)
        if ((p & 0xFFFFFF) == key)
            p = 0;
    return AddStrip(list, w, ht, px);
}

int ImageList_Add(HIMAGELIST h, HBITMAP bitmap, HBITMAP mask) {
    IMAGELIST__* list = Get(h);
    int w = 0, ht = 0;
    std::vector<uint32_t> px;
    if (!list || !BitmapPixels(bitmap, w, ht, px))
        return -1;
    int mw = 0, mh = 0;
    std::vector<uint32_t> mp;
    if (mask && BitmapPixels(mask, mw, mh, mp)) {
        // White mask pixels are transparent.
        for (int y = 0; y < std::min(ht, mh); ++y)
            for (int x = 0; x < std::min(w, mw); ++x)
                if ((mp[size_t(y) * size_t(mw) + size_t(x)] & 0xFFFFFF) == 0xFFFFFF)
                    px[size_t(y) * size_t(w) + size_t(x)] = 0;
    }
    return AddStrip(list, w, ht, px);
}

int ImageList_AddArgb(HIMAGELIST h, int width, int height, const uint32_t* pixels) {
    IMAGELIST__* list = Get(h);
    if (!list || !pixels || width <= 0 || height <= 0)
        return -1;
    list->images.push_back(Scaled(width, height, pixels, list->cx, list->cy));
    return int(list->images.size()) - 1;
}

int ImageList_AddIcon(HIMAGELIST h, HICON icon) {
    IMAGELIST__* list = Get(h);
    if (!list || !icon)
        return -1;
    // The icon drawn onto a transparent surface of the list's size.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = list->cx;
    bi.bmiHeader.biHeight = -list->cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits)
        return -1;
    std::fill_n(static_cast<uint32_t*>(bits), size_t(list->cx) * size_t(list->cy), 0u);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    DrawIconEx(dc, 0, 0, icon, list->cx, list->cy, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
    DeleteDC(dc);
    const uint32_t* src = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> image(src, src + size_t(list->cx) * size_t(list->cy));
    // The surface holds premultiplied colour; the list keeps plain colour.
    for (uint32_t& p : image) {
        uint32_t a = p >> 24;
        if (a == 0 || a == 255)
            continue;
        uint32_t r = std::min<uint32_t>(255, ((p >> 16) & 0xFF) * 255 / a);
        uint32_t g = std::min<uint32_t>(255, ((p >> 8) & 0xFF) * 255 / a);
        uint32_t b = std::min<uint32_t>(255, (p & 0xFF) * 255 / a);
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    DeleteObject(dib);
    list->images.push_back(std::move(image));
    return int(list->images.size()) - 1;
}

BOOL ImageList_Remove(HIMAGELIST h, int index) {
    IMAGELIST__* list = Get(h);
    if (!list)
        return FALSE;
    if (index == -1) {
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= int(list->images.size()))
        return FALSE;
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST h, int image, int overlay) {
    IMAGELIST__* list = Get(h);
    if (!list || overlay < 1 || overlay > 15 || image < 0 || image >= int(list->images.size()))
        return FALSE;
    list->overlays[overlay] = image;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int index, HDC dc, int x, int y, UINT style) {
    IMAGELIST__* list = Get(h);
    if (!list || index < 0 || index >= int(list->images.size()))
        return FALSE;
    bool blend = (style & (ILD_BLEND50 | ILD_BLEND25)) != 0;
    DrawPixels(dc, x, y, list->cx, list->cy, list->images[size_t(index)], blend);
    int overlay = int((style & ILD_OVERLAYMASK) >> 8);
    if (overlay > 0) {
        int o = list->overlays[overlay];
        if (o >= 0 && o < int(list->images.size()))
            DrawPixels(dc, x, y, list->cx, list->cy, list->images[size_t(o)], false);
    }
    return TRUE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}
