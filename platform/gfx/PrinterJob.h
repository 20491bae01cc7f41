// The PDF side of a printer context.
#pragma once

#include "platform/gfx/PrinterDC.h"

#include <cairo.h>
#include <string>

namespace gfx {

class PrinterJob {
  public:
    PrinterJob(cairo_surface_t* pdf, cairo_surface_t* page, const PrinterPageSetup& setup)
        : pdf(pdf), page(page), setup(setup) {}
    ~PrinterJob();

    cairo_surface_t* pdf;
    cairo_surface_t* page;
    PrinterPageSetup setup;
    bool inPage = false;
    bool finished = false;
    int pages = 0;
};

} // namespace gfx
