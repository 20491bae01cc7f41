// Looks into a PDF file the way a person would check a print: its pages' sizes (pdfinfo)
// and their pixels (pdftoppm).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PdfInfo {
    bool ok = false;
    int pages = 0;
    double width = 0; // the first page, in points
    double height = 0;
};
PdfInfo ReadPdfInfo(const std::string& pdfPath);

struct RenderedPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width * height * 3 bytes, rows from the top
    // The colour at (x, y) as 0xRRGGBB; 0xFF000000 outside the page.
    uint32_t At(int x, int y) const;
};
// Every page rendered at `dpi`; empty when the file cannot be rendered.
std::vector<RenderedPage> RenderPdfPages(const std::string& pdfPath, int dpi);
