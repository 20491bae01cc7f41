// CRenderThumbInfo: one large thumbnail per row with seven lines about the file beside it.
#pragma once

#include "browser/views/RenderThumb.h"

#include <string>

class CRenderThumbInfo : public CRenderThumb {
    DECLARE_DYNCREATE(CRenderThumbInfo)
  public:
    static constexpr COLORREF kCellFill = RGB(47, 47, 47);
    static constexpr int kLineHeight = 20;

    void Draw(HDC dc, const RECT* clip, int itemIndex) override;

    // The seven lines of the record whose file is at `path` (display and type names given).
    static void FormatLines(const CItemInfo& record, const std::string& path, const std::string& displayName,
                            const std::string& typeName, std::string lines[7]);
};
