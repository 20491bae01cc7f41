// The PDF side of a printer context.
#pragma once

#include "platform/gfx/PrinterDC.h"

#include <cairo.h>
#include <memory>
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
    // What the printing layer keeps with the context; released after the file is closed.
    std::shared_ptr<void> attachment;
};

} // namespace gfx
