#include "platform/print/tests/PdfPages.h"

#include "platform/print/tests/TestProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

PdfInfo ReadPdfInfo(const std::string& pdfPath) {
    PdfInfo info;
    std::string out;
    if (RunTestProgram({"pdfinfo", pdfPath}, &out) != 0)
        return info;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Pages:", 0) == 0)
            info.pages = std::atoi(line.c_str() + 6);
        else if (line.rfind("Page size:", 0) == 0)
            std::sscanf(line.c_str() + 10, " %lf x %lf", &info.width, &info.height);
    }
    info.ok = info.pages > 0;
    return info;
}

uint32_t RenderedPage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFF000000u;
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
}

namespace {
// A binary PPM (P6, 8 bits) as pdftoppm writes it; every length is checked.
bool readPpm(const std::string& path, RenderedPage& page) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P6" || w <= 0 || h <= 0 || max != 255 || w > 20000 ||
        h > 20000)
        return false;
    in.get(); // the one white-space byte after the header
    page.width = w;
    page.height = h;
    page.rgb.resize(static_cast<size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size()));
    return static_cast<size_t>(in.gcount()) == page.rgb.size();
}
} // namespace

std::vector<RenderedPage> RenderPdfPages(const std::string& pdfPath, int dpi) {
    std::vector<RenderedPage> pages;
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "mq-pdfpages.XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return pages;
    const std::string folder = buf.data();
    if (RunTestProgram({"pdftoppm", "-r", std::to_string(dpi), pdfPath, folder + "/page"}, nullptr) == 0) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".ppm")
                files.push_back(entry.path().string());
        // page-1.ppm, page-2.ppm ... (zero-padded when there are many): name order is page order.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            RenderedPage p;
            if (!readPpm(f, p)) {
                pages.clear();
                break;
            }
            pages.push_back(std::move(p));
        }
    }
    std::filesystem::remove_all(folder, ec);
    return pages;
}
