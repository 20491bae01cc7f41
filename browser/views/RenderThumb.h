// CRenderThumb: the thumbnail grid: each cell's frame picture, the thumbnail with its
// shadow (or the file's icon while there is none), the name under it, the list's border
// and the blue frames of the selected cells. CRenderThumbInfo builds on its parts.
#pragma once

#include "browser/images/ItemInfo.h"
#include "browser/views/ListRenderer.h"
#include "platform/ui/classlib/Bitmap.h"

class CRenderThumb : public CListRenderer {
    DECLARE_DYNCREATE(CRenderThumb)
  public:
    // Pictures of the user-interface bundle.
    static constexpr UINT kLeftBorder = 448;   // 4 wide, its strip from y = 4
    static constexpr UINT kTopBorder = 449;    // 4 high, the 4 x 4 corner at x = 0
    static constexpr UINT kRightShadow = 450;  // 7 wide
    static constexpr UINT kBottomShadow = 451; // 7 high, the 7 x 7 corner at x = 128
    static constexpr COLORREF kSelection = RGB(0, 0, 255);

    CRenderThumb() = default;
    ~CRenderThumb() override;

    BOOL Attach(COwnerDrawListCtrl* list) override;
    void Draw(HDC dc, const RECT* clip, int itemIndex) override;

    // The thumbnail of `record` in `image` (client coordinates): the picture fitted and
    // shadowed, or the file's icon centred when there is no picture to draw.
    void DrawThumbnail(HDC dc, const CItemInfo& record, const RECT& image);
    // The border along the top and the left of the client area.
    void DrawBorder(HDC dc, const RECT& client);
    // The blue frame around the cell of every visible selected record.
    void DrawSelection(HDC dc, int grow, int width, bool narrowed);

    // The outline of `r`, `width` pixels wide inside it, in `brush`.
    static void FrameInside(HDC dc, const RECT& r, int width, HBRUSH brush);

    // Whether the record has a picture to draw (else its icon is drawn).
    static bool HasPicture(const CItemInfo& record);

  protected:
    // Copies `width` x `height` of `bitmap` from (sx, sy) to (x, y).
    void Blit(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sx, int sy);

    CBitmap m_leftBorder;
    CBitmap m_topBorder;
    CBitmap m_rightShadow;
    CBitmap m_bottomShadow;
    HDC m_pictureDC = nullptr; // the pictures are selected into it in turn
};
