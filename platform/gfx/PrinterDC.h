// Printer contexts: each page is drawn into an image surface at the printer's resolution
// and then placed on a page of a PDF file, which the printing code hands to the spooler.
#pragma once

#include "platform/gfx/GdiDefs.h"

#include <memory>

struct PrinterPageSetup {
    int dpi = 300;           // LOGPIXELSX and LOGPIXELSY
    int pageWidth = 2480;    // PHYSICALWIDTH in device pixels (A4 at 300 dpi)
    int pageHeight = 3508;   // PHYSICALHEIGHT
    int offsetX = 0;         // PHYSICALOFFSETX: unprintable margin on the left
    int offsetY = 0;         // PHYSICALOFFSETY: unprintable margin on the top
    int printableWidth = 0;  // HORZRES (0: the page width less twice the margin)
    int printableHeight = 0; // VERTRES
};

// Null when the file cannot be created.
HDC CreatePrinterDC(const char* pdfPath, const PrinterPageSetup& setup);
// An information context that answers GetDeviceCaps (and measures text) as the printer
// would, without a file or pages: what print preview lays its pages out against.
HDC CreatePrinterInfoDC(const PrinterPageSetup& setup);
// Starts a page: the drawing surface is cleared to white.
BOOL PrinterStartPage(HDC dc);
// Places the page drawn since PrinterStartPage into the file.
BOOL PrinterEndPage(HDC dc);
// Finishes the file (DeleteDC of a printer context also finishes it).
BOOL PrinterEndDoc(HDC dc);
int PrinterPageCount(HDC dc);
// Starts a new file on a printer context whose previous file was finished: the next pages
// go into `pdfPath`. False when the context still has a file open or the file cannot be made.
BOOL PrinterRestartDoc(HDC dc, const char* pdfPath);
// State the printing layer keeps with a printer context; it is released when the context is
// deleted, after the context's file has been closed.
BOOL PrinterSetAttachment(HDC dc, std::shared_ptr<void> attachment);
std::shared_ptr<void> PrinterGetAttachment(HDC dc);
