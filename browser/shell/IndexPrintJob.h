// CIndexPrintJob: an index sheet, a grid of cells with each shown item's picture (or the
// desktop's icon of a file that is no picture) and its display name. Printing loads each
// picture at full size; the preview draws the thumbnails the view already has.
#pragma once

#include "browser/images/ThumbnailEngine.h"
#include "browser/shell/PrintJob.h"

class CIndexPrintJob : public CPrintJob {
  public:
    explicit CIndexPrintJob(const PrintJobParams& params);

    BOOL PreparePrinting(CPrintInfo* info) override;
    BOOL BeginPrinting(HDC dc, CPrintInfo* info) override;
    BOOL EndPrinting(HDC dc, CPrintInfo* info) override;
    BOOL PrintPage(HDC dc, CPrintInfo* info) override;
    BOOL PrepareDC(HDC dc, CPrintInfo* info) override;
    BOOL PageDone(HDC dc, CPrintInfo* info) override;

    int GetPageCount() const { return m_nPageCount; }
    int GetItemCount() const { return m_nItemCount; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }

    // The nominal cell at 300 dots per inch, and where the grid starts from the left edge.
    static constexpr int kCellWidth = 590, kCellHeight = 677, kGridLeft = 80;
    // The picture box leaves this much of the cell to the right and below it.
    static constexpr int kBoxRightGap = 96, kBoxBottomGap = 160;

  protected:
    // What a cell needs of a record, copied under the store's lock.
    struct CellItem;
    void DrawCell(const CellItem& item, HDC dc, CPrintInfo* info, const RECT& cell);
    void DrawPictureCell(const CellItem& item, HDC dc, CPrintInfo* info, const RECT& cell, const RECT& box,
                         HGLOBAL source, int sourceWidth, int sourceHeight, int pictureWidth,
                         int pictureHeight);
    void DrawIconCell(const CellItem& item, HDC dc, CPrintInfo* info, const RECT& cell, const RECT& box);
    void DrawCaption(const CellItem& item, HDC dc, const RECT& cell, const RECT& box);

    int m_nCurPage = 0;
    int m_nPageCount = 0;
    int m_nItemCount = 0;
    int m_nPagesDone = 0;
    int m_nSpare = 0;
    int m_nItemsPrinted = 0;
    int m_nLastPageItems = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    double m_dScaleX = 0;
    double m_dScaleY = 0;
    CThumbnailEngine m_engine;
};
