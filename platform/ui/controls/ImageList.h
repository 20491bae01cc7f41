// Image lists: equal-sized images (with transparency) drawn by index, with overlay images
// and the half-tone look of cut or selected items. CImageList owns its list; the handle
// functions work on the list of any CImageList.
#pragma once

#include "platform/ui/controls/Controls.h"

#include <cstdint>
#include <vector>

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
