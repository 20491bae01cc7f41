// CPrintJob: one print run's content, driven page by page by the print manager's loop
// against a printer context, or by the custom preview against its preview context.
#pragma once

#include "browser/shell/PrintJobParams.h"
#include "platform/gfx/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

class CItemInfo;
class CItemStore;
class CPrintInfo;
class CThumbnailEngine;
struct ThumbItemInfo;

class CPrintJob {
  public:
    explicit CPrintJob(const PrintJobParams& params);
    virtual ~CPrintJob() = default;
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // Collects the ids of the items the job prints; FALSE when there is nothing to print on
    // or from.
    virtual BOOL PreparePrinting(CPrintInfo* info) = 0;
    // Page geometry and page range.
    virtual BOOL BeginPrinting(HDC dc, CPrintInfo* info) = 0;
    virtual BOOL EndPrinting(HDC dc, CPrintInfo* info) = 0;
    // Draws page info->m_nCurPage.
    virtual BOOL PrintPage(HDC dc, CPrintInfo* info) = 0;
    // Sets the mapping mode and whether the run goes on (m_bContinuePrinting).
    virtual BOOL PrepareDC(HDC dc, CPrintInfo* info) = 0;
    // After a page was printed.
    virtual BOOL PageDone(HDC dc, CPrintInfo* info) = 0;

    const std::vector<int32_t>& GetIds() const { return m_ids; }
    int GetCurrentId() const { return m_nCurrentId; }

  protected:
    // One logical unit per device pixel; keeps the replaced mode.
    void SetPrintMapping(HDC dc);
    // Loads the item's picture at its full size through `engine` into `out` (the caller
    // frees out.thumbnail and resets the engine). FALSE when it cannot be loaded.
    BOOL LoadFullPicture(CThumbnailEngine& engine, const CItemInfo& item, ThumbItemInfo& out);

    CItemStore* m_pStore = nullptr;
    std::vector<int32_t> m_ids;
    std::string m_folder;
    IPrintJobView* m_pView = nullptr;
    int m_nCurrentId = -1;
    int m_nOldMapMode = 0;
};
