// The device context of print preview. Code that prints draws on it exactly as on the
// printer: it answers GetDeviceCaps (and measures text) as the printer does, and its pages
// have the printer's pixels. Each page is drawn into a page picture at the printer's
// resolution; when the page is released it is scaled onto the output context (the
// preview's window), at the scale and place the preview chose, inside the page.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/ui/system/Rect.h"

class CPreviewDC {
  public:
    CPreviewDC() = default;
    ~CPreviewDC();
    CPreviewDC(const CPreviewDC&) = delete;
    CPreviewDC& operator=(const CPreviewDC&) = delete;

    // The printer (or printer information) context the pages are drawn for; not owned.
    void SetAttribDC(HDC printerDC);
    HDC GetAttribDC() const { return m_hAttribDC; }
    // Starts a page for `outputDC`: a white page picture with the printer's default state.
    void SetOutputDC(HDC outputDC);
    // Scales what was drawn since SetOutputDC onto the output context (once
    // SetTopLeftOffset placed the page there) and lets the output context go.
    void ReleaseOutputDC();
    HDC GetOutputDC() const { return m_hOutputDC; }

    // Screen pixels per printer pixel: num / den of a page shown at the screen's resolution.
    void SetScaleRatio(int num, int den);
    // Where the printable area's top-left corner goes on the output context.
    void SetTopLeftOffset(CSize offset) {
        m_sizeTopLeft = offset;
        m_bPlaced = TRUE;
    }
    // Keeps the output inside the printable area of the page.
    void ClipToPage() { m_bClipToPage = TRUE; }

    // A printer point (device units) in output coordinates, and back.
    void PrinterDPtoScreenDP(POINT* point) const;
    CSize PrinterToScreen(CSize size) const;

    // The page picture's context: what the printing code draws on.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    HDC m_hDC = nullptr;
    BOOL m_bPrinting = TRUE;

  private:
    void Free();

    HDC m_hAttribDC = nullptr;
    HDC m_hOutputDC = nullptr;
    HBITMAP m_hPage = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    int m_nSavedState = 0;
    CSize m_sizePage; // the printable area in printer pixels
    CSize m_sizeScreenPPI{96, 96};
    CSize m_sizePrinterPPI{300, 300};
    int m_nScaleNum = 1;
    int m_nScaleDen = 1;
    CSize m_sizeTopLeft;
    BOOL m_bClipToPage = FALSE;
    BOOL m_bPlaced = FALSE;
};
