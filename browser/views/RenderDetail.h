// CRenderDetail: one text row per file under a header of five columns (name, size, type,
// date, picture) whose widths last for the whole run.
#pragma once

#include "browser/images/ItemInfo.h"
#include "browser/views/HeaderCtrlEx.h"
#include "browser/views/ListRenderer.h"

#include <memory>
#include <string>

class CRenderDetail : public CListRenderer {
    DECLARE_DYNCREATE(CRenderDetail)
  public:
    static constexpr int kColumnCount = 5;
    static constexpr COLORREF kRowFill = RGB(47, 47, 47);
    static constexpr COLORREF kSelection = RGB(0, 0, 255);
    static constexpr int kHeaderHeight = 16;

    struct Row {
        std::string name;
        std::string size;
        std::string type;
        std::string date;
        std::string image;
        HICON icon = nullptr; // not owned
        bool selected = false;
    };

    CRenderDetail() = default;
    ~CRenderDetail() override;

    BOOL Attach(COwnerDrawListCtrl* list) override;
    void Draw(HDC dc, const RECT* clip, int itemIndex) override;
    void OnHeaderEvent(int column, int value, int event) override;
    void GetFirstColumnWidth(int* width) override;

    // The row of `record`, whose file is at `path`.
    void FormatRow(const CItemInfo& record, const std::string& path, Row& row);
    CHeaderCtrlEx* GetHeader() { return m_header.get(); }

    // The process-wide column widths and the titles.
    static int* ColumnWidths();
    static const char* ColumnTitle(int column);

  private:
    void PlaceHeader();

    std::unique_ptr<CHeaderCtrlEx> m_header;
    Row m_row; // reused from row to row
};
