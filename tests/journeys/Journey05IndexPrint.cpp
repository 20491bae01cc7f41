// An index sheet of the card's camera folder is printed to a print server of the test's own
// (the print bar's index button, then OK in the print dialog); the job's PDF page shows the
// card's pictures in their cells, in the order of the list, and blank paper after them.
#include "tests/journeys/BrowserPlaces.h"
#include "tests/journeys/Journey.h"

#include "platform/print/tests/PdfPages.h"
#include "platform/print/tests/PrivatePrintServer.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace journey;

namespace {


uint32_t PixelOf(const GdkPixbuf* p, int x, int y) {
    x = std::clamp(x, 0, gdk_pixbuf_get_width(p) - 1);
    y = std::clamp(y, 0, gdk_pixbuf_get_height(p) - 1);
    const guchar* q = gdk_pixbuf_read_pixels(p) + y * gdk_pixbuf_get_rowstride(p) + x * gdk_pixbuf_get_n_channels(p);
    return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
}

void SavePage(const RenderedPage& page, const std::string& name) {
    std::filesystem::create_directories("test-artifacts");
    GdkPixbuf* p = gdk_pixbuf_new_from_data(page.rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, page.width, page.height,
                                            page.width * 3, nullptr, nullptr);
    gdk_pixbuf_save(p, ("test-artifacts/" + name + ".png").c_str(), "png", nullptr, nullptr);
    g_object_unref(p);
}

} // namespace

TEST(Journey, AnIndexSheetPrintsTheCardsThumbnails) {
    Session s;
    // The browser finds the server through CUPS_SERVER, which the server sets for this
    // process before the browser starts.
    PrivatePrintServer server({{"pdf", PrivatePrintServer::QueueKind::Pdf, true, "A4", 300}});
    ASSERT_TRUE(server.ok()) << server.error();
    const std::string card = s.MakeCard();
    ASSERT_FALSE(card.empty());
    const std::string folder = card + "/DCIM/100MARLQ";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 16u);

    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(s.WaitBrowserReady(browser)) << "the browser did not come up";
    ASSERT_TRUE(WaitCardFolderInTree(s, browser)) << "the folder pane did not select the card's folder";
    const std::optional<Win> list = WaitThumbList(s, browser);
    ASSERT_TRUE(list) << "the browser shows no thumbnail list";
    ASSERT_TRUE(WaitThumbnails(s, *list, 6)) << "the card's first pictures have no thumbnails";
    s.WaitSettled();

    // The print bar's index-sheet button, then OK in the print dialog.
    const std::optional<Win> button =
        s.WaitWindow([&](const Win& w) { return w.pid == browser && w.id == 1142 && w.parent != 0; });
    ASSERT_TRUE(button) << "no index-sheet button on the print bar";
    s.Click(*button);
    const std::optional<Win> dialog = WaitTopLevel(s, browser, "印刷");
    ASSERT_TRUE(dialog) << "the print dialog did not open\n" << TopLevels(s);
    s.WaitSettled();
    const std::optional<Win> ok = ChildOf(s, *dialog, 1);
    ASSERT_TRUE(ok);
    s.Click(*ok);

    const std::string pdf = server.outputPath("pdf");
    PdfInfo info;
    ASSERT_TRUE(s.WaitUntil(
        [&] {
            struct stat st {};
            return stat(pdf.c_str(), &st) == 0 && st.st_size > 0 && (info = ReadPdfInfo(pdf)).ok;
        },
        30000))
        << "no job arrived\n"
        << server.errorLog();
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 595, 2);
    EXPECT_NEAR(info.height, 842, 2);
    ASSERT_TRUE(s.WaitUntil([&] { return !WaitTopLevel(s, browser, "印刷", 0); }, 10000))
        << "the print dialog or its status stayed";
    s.SaveArtifact(s.Shot(), "journey05-index-print");

    constexpr int kDpi = 75; // a quarter of the printer's 300 dots
    const std::vector<RenderedPage> pages = RenderPdfPages(pdf, kDpi);
    ASSERT_EQ(pages.size(), 1u);
    const RenderedPage& page = pages[0];
    SavePage(page, "journey05-index-page");
    // The sheet's cells: 590 x 677 dots at 300 dpi, as many as fit across and down (4 x 5
    // on A4), sharing the page; the grid 80 dots in; a picture's box is its cell less 96
    // dots on the right and 160 below (the name goes there), the picture fitted and centred.
    const double scale = kDpi / 300.0;
    const int pageDots = int(page.width / scale + 0.5), pageRows = int(page.height / scale + 0.5);
    const int columns = pageDots / 590, rows = pageRows / 677;
    ASSERT_EQ(columns, 4);
    ASSERT_EQ(rows, 5);
    const int cellW = pageDots / columns, cellH = pageRows / rows;
    auto pageAt = [&](int x, int y) { return page.At(x, y); };
    for (int i = 0; i < columns * rows; ++i) {
        const int column = i % columns, row = i / columns;
        const double boxLeft = 80 + column * cellW, boxTop = row * cellH;
        const double boxW = cellW - 96, boxH = cellH - 160;
        const int cx = int((boxLeft + boxW / 2) * scale), cy = int((boxTop + boxH / 2) * scale);
        // Around the box's middle: a picture has many colours and little white paper.
        std::vector<uint32_t> colours;
        int white = 0, samples = 0;
        for (int y = cy - 20; y <= cy + 20; y += 2)
            for (int x = cx - 20; x <= cx + 20; x += 2) {
                const uint32_t c = page.At(x, y);
                if (std::find(colours.begin(), colours.end(), c) == colours.end())
                    colours.push_back(c);
                white += Near(c, 0xFFFFFF, 8);
                ++samples;
            }
        if (size_t(i) >= names.size()) {
            EXPECT_EQ(white, samples) << "cell " << i << " after the last picture is blank";
            continue;
        }
        SCOPED_TRACE(names[size_t(i)]);
        EXPECT_GE(colours.size(), 12u) << "cell " << i << " shows no picture";
        EXPECT_LT(white * 10, samples) << "cell " << i << " is blank paper";
        // The picture in its place: the source, decoded at the size it has on the page,
        // matches the page at three points across its middle. (Two pictures of the card
        // carry a turned orientation; their print is checked for a picture only.)
        int width = 0, height = 0;
        ASSERT_NE(gdk_pixbuf_get_file_info((folder + "/" + names[size_t(i)]).c_str(), &width, &height), nullptr);
        if (names[size_t(i)] == "IM000008.JPG" || names[size_t(i)] == "IM000014.JPG")
            continue;
        const double fit = std::min(boxW / width, boxH / height);
        const double fitW = width * fit, fitH = height * fit;
        const double left = boxLeft + (boxW - fitW) / 2, top = boxTop + (boxH - fitH) / 2;
        GError* error = nullptr;
        GdkPixbuf* source = gdk_pixbuf_new_from_file_at_scale((folder + "/" + names[size_t(i)]).c_str(),
                                                              int(fitW * scale), int(fitH * scale), FALSE, &error);
        ASSERT_NE(source, nullptr) << (error ? error->message : "");
        auto sourceAt = [&](int x, int y) { return PixelOf(source, x, y); };
        for (double fx : {0.25, 0.5, 0.75}) {
            const int sx = int(fitW * scale * fx), sy = int(fitH * scale * 0.5);
            const uint32_t got = Mean(pageAt, int(left * scale) + sx, int(top * scale) + sy, 2);
            const uint32_t want = Mean(sourceAt, sx, sy, 2);
            EXPECT_TRUE(Near(got, want, 40)) << "cell " << i << " at " << fx << ": " << std::hex << got << " want "
                                             << want;
        }
        g_object_unref(source);
    }
    // Left of the grid the paper is white.
    EXPECT_TRUE(Near(page.At(int(40 * scale), int(300 * scale)), 0xFFFFFF, 8));
}
