// CSelectedPrintJob: the selected pictures, one per page, each scaled to fill the
// printable area with its aspect kept and centred.
#pragma once

#include "browser/images/ThumbnailEngine.h"
#include "browser/shell/PrintJob.h"

class CSelectedPrintJob : public CPrintJob {
  public:
    explicit CSelectedPrintJob(const PrintJobParams& params);

    BOOL PreparePrinting(CPrintInfo* info) override;
    BOOL BeginPrinting(HDC dc, CPrintInfo* info) override;
    BOOL EndPrinting(HDC dc, CPrintInfo* info) override;
    BOOL PrintPage(HDC dc, CPrintInfo* info) override;
    BOOL PrepareDC(HDC dc, CPrintInfo* info) override;
    BOOL PageDone(HDC dc, CPrintInfo* info) override;

    int GetItemCount() const { return m_nItemCount; }

  protected:
    int m_bStarted = 0;
    int m_nPageCount = 0;
    int m_nItemCount = 0;
    CThumbnailEngine m_engine; // loads each picture at full size
};
