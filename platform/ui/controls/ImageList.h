// Image lists: equal-sized images (with transparency) drawn by index, with overlay images
// and the half-tone look of cut or selected items. CImageList owns its list; the handle
// functions work on the list of any CImageList.
#pragma once

#include "platform/ui/controls/ControlMessages.h"

#include <cstdint>
#include <vector>

// Image lists (the tree's icons): a handle to a CImageList's images.
struct IMAGELIST__;
using HIMAGELIST = IMAGELIST__*;
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;
constexpr UINT INDEXTOOVERLAYMASK(UINT i) {
    return i << 8;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// A bitmap as wide as several images adds each of them; a mask colour makes its pixels
// transparent. Returns the index of the first image, -1 on failure.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// width x height values 0xAARRGGBB, top row first; scaled to the list's size if needed.
int ImageList_AddArgb(HIMAGELIST list, int width, int height, const uint32_t* pixels);
BOOL ImageList_Remove(HIMAGELIST list, int index);
// Marks image `image` as overlay number 1-15 (INDEXTOOVERLAYMASK(n) in the style).
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

class CImageList {
  public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    int Add(HBITMAP bitmap, HBITMAP mask) { return ImageList_Add(m_hImageList, bitmap, mask); }
    int Add(HBITMAP bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, bitmap, mask); }
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    BOOL SetOverlayImage(int image, int overlay) {
        return ImageList_SetOverlayImage(m_hImageList, image, overlay);
    }
    BOOL Draw(HDC dc, int index, POINT p, UINT style) {
        return ImageList_Draw(m_hImageList, index, dc, p.x, p.y, style);
    }
};
