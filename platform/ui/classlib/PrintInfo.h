// What one print run or preview knows: its print dialog (which carries the printer's
// context once the user said OK), the page range, the page being drawn and where on it.
// A view's printing calls receive it; it deletes its dialog and the dialog's context.
#pragma once

#include "platform/ui/classlib/PrintDialogBase.h"
#include "platform/ui/system/Rect.h"

#include <string>

class CPrintInfo {
  public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = WORD(page); }
    void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = WORD(page); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
    UINT GetOffsetPage() const { return m_nOffsetPage; }

    CPrintDialogBase* m_pPD = nullptr; // the class library's print dialog, owned
    BOOL m_bDirect = FALSE;            // print without asking
    BOOL m_bPreview = FALSE;           // drawing for the preview, not the printer
    BOOL m_bContinuePrinting = TRUE;   // cleared by OnPrepareDC to end the run
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;  // 0: the preview's own choice, 1 or 2
    std::string m_strPageDesc;    // "page %u\npages %u-%u\n": the preview's page number texts
    void* m_lpUserData = nullptr; // the program's own, never touched here
    CRect m_rectDraw;             // the page's drawable area in logical units
    int m_nJobNumber = 0;         // StartDoc's document number
    UINT m_nOffsetPage = 0;
};
