#include "platform/gfx/PrinterDC.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PrinterJob.h"

#include <cairo-pdf.h>

using namespace gfx;

namespace {
PrinterJob* findJob(HDC hdc) {
    DeviceContext* dc = findDc(hdc);
    return dc ? dc->printer() : nullptr;
}

// The setup with its printable area filled in; false when it cannot describe a page.
bool completeSetup(PrinterPageSetup& setup) {
    if (setup.dpi <= 0 || setup.dpi > 2400 || setup.pageWidth <= 0 || setup.pageHeight <= 0)
        return false;
    if (setup.offsetX < 0 || setup.offsetY < 0)
        return false;
    if (setup.printableWidth <= 0)
        setup.printableWidth = setup.pageWidth - 2 * setup.offsetX;
    if (setup.printableHeight <= 0)
        setup.printableHeight = setup.pageHeight - 2 * setup.offsetY;
    return setup.printableWidth > 0 && setup.printableHeight > 0 && setup.printableWidth <= 32767 &&
           setup.printableHeight <= 32767;
}
} // namespace

HDC CreatePrinterInfoDC(const PrinterPageSetup& in) {
    PrinterPageSetup setup = in;
    if (!completeSetup(setup))
        return nullptr;
    auto* dc = new DeviceContext(DeviceContext::Type::Information);
    dc->setDpi(setup.dpi);
    auto job = std::make_unique<PrinterJob>(nullptr, nullptr, setup);
    job->finished = true; // nothing can be printed through it
    dc->setPrinter(std::move(job));
    return toHandle<HDC>(dc);
}

HDC CreatePrinterDC(const char* pdfPath, const PrinterPageSetup& in) {
    if (!pdfPath)
        return nullptr;
    PrinterPageSetup setup = in;
    if (!completeSetup(setup))
        return nullptr;
    const double toPoints = 72.0 / setup.dpi;
    cairo_surface_t* pdf =
        cairo_pdf_surface_create(pdfPath, setup.pageWidth * toPoints, setup.pageHeight * toPoints);
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pdf);
        return nullptr;
    }
    cairo_surface_t* page =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, setup.printableWidth, setup.printableHeight);
    if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(page);
        cairo_surface_destroy(pdf);
        return nullptr;
    }
    auto* dc = new DeviceContext(DeviceContext::Type::Printer);
    dc->setSurface(page, POINT{0, 0}, {});
    dc->setDpi(setup.dpi);
    dc->setPrinter(std::make_unique<PrinterJob>(pdf, page, setup));
    HDC h = toHandle<HDC>(dc);
    PrinterStartPage(h);
    dc->printer()->inPage = false;
    return h;
}

BOOL PrinterStartPage(HDC hdc) {
    PrinterJob* job = findJob(hdc);
    if (!job || job->finished)
        return FALSE;
    cairo_t* cr = cairo_create(job->page);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    job->inPage = true;
    return TRUE;
}

BOOL PrinterEndPage(HDC hdc) {
    PrinterJob* job = findJob(hdc);
    if (!job || job->finished || !job->inPage)
        return FALSE;
    cairo_surface_flush(job->page);
    cairo_t* cr = cairo_create(job->pdf);
    cairo_scale(cr, 72.0 / job->setup.dpi, 72.0 / job->setup.dpi);
    cairo_set_source_surface(cr, job->page, job->setup.offsetX, job->setup.offsetY);
    cairo_paint(cr);
    cairo_show_page(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    job->inPage = false;
    if (ok)
        ++job->pages;
    return ok;
}

BOOL PrinterEndDoc(HDC hdc) {
    PrinterJob* job = findJob(hdc);
    if (!job || job->finished)
        return FALSE;
    cairo_surface_finish(job->pdf);
    job->finished = true;
    return cairo_surface_status(job->pdf) == CAIRO_STATUS_SUCCESS;
}

int PrinterPageCount(HDC hdc) {
    PrinterJob* job = findJob(hdc);
    return job ? job->pages : 0;
}

BOOL PrinterRestartDoc(HDC hdc, const char* pdfPath) {
    PrinterJob* job = findJob(hdc);
    // An information context has no page surface and never prints.
    if (!job || !job->page || !job->finished || !pdfPath)
        return FALSE;
    const double toPoints = 72.0 / job->setup.dpi;
    cairo_surface_t* pdf =
        cairo_pdf_surface_create(pdfPath, job->setup.pageWidth * toPoints, job->setup.pageHeight * toPoints);
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pdf);
        return FALSE;
    }
    if (job->pdf)
        cairo_surface_destroy(job->pdf);
    job->pdf = pdf;
    job->finished = false;
    job->inPage = false;
    job->pages = 0;
    return TRUE;
}

BOOL PrinterSetAttachment(HDC hdc, std::shared_ptr<void> attachment) {
    PrinterJob* job = findJob(hdc);
    if (!job)
        return FALSE;
    job->attachment = std::move(attachment);
    return TRUE;
}

std::shared_ptr<void> PrinterGetAttachment(HDC hdc) {
    PrinterJob* job = findJob(hdc);
    return job ? job->attachment : nullptr;
}
