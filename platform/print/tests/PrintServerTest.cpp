// Printing through a private print server: what the programs draw must arrive as a PDF job
// that shows it, with the settings' options, and every refusal must come back as a failure.
#include "platform/base/Clock.h"
#include "platform/print/PrintDestinations.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/tests/PdfPages.h"
#include "platform/print/tests/PrivatePrintServer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Kind = PrivatePrintServer::QueueKind;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Draws `pages` pages: page n is filled with kColours[n % 3] in its top-left quarter.
constexpr COLORREF kColours[] = {kRed, kBlue, kGreen};
bool drawPages(HDC dc, int pages) {
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    for (int n = 0; n < pages; ++n) {
        if (StartPage(dc) <= 0)
            return false;
        fill(dc, 0, 0, w / 2, h / 2, kColours[n % 3]);
        if (EndPage(dc) <= 0)
            return false;
    }
    return true;
}

uint32_t rgbOf(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Near a colour: rendering may blend a little at edges, never in the middle of an area.
bool near(uint32_t got, COLORREF want) {
    const uint32_t w = rgbOf(want);
    for (int shift : {16, 8, 0})
        if (std::abs(int((got >> shift) & 0xFF) - int((w >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

// Jobs of any state the server still knows on a queue.
int jobsOn(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
}

// One print run through the document calls.
int printDocument(HDC dc, int pages, const char* name = "Test document") {
    DOCINFO di;
    di.lpszDocName = name;
    if (StartDoc(dc, &di) <= 0)
        return SP_ERROR;
    if (!drawPages(dc, pages)) {
        AbortDoc(dc);
        return SP_ERROR;
    }
    return EndDoc(dc);
}

// Installs a virtual clock for one test.
struct VirtualClock {
    ManualClock clock;
    Clock* previous = SetClock(&clock);
    ~VirtualClock() { SetClock(previous); }
};

#define ASSERT_SERVER(server) ASSERT_TRUE(server.ok()) << server.error()

} // namespace

TEST(PrintServer, DestinationsAreListedWithTheirPaperAndResolution) {
    PrivatePrintServer server({{"alpha", Kind::Pdf, false, "A4"}, {"beta", Kind::Pdf, true, "Letter"}});
    ASSERT_SERVER(server);
    EXPECT_TRUE(ProbePrintServer().ok());
    std::vector<PrintDestination> dests;
    PrintResult r = ListPrintDestinations(dests);
    ASSERT_TRUE(r.ok()) << r.text;
    ASSERT_EQ(dests.size(), 2u);
    struct Want {
        const char* name;
        bool isDefault;
        const char* media;
        int32_t width, length;
    } want[] = {{"alpha", false, "iso_a4_210x297mm", 20990, 29704},
                {"beta", true, "na_letter_8.5x11in", 21590, 27940}};
    for (const Want& w : want) {
        auto it = std::find_if(dests.begin(), dests.end(),
                               [&](const PrintDestination& d) { return d.name == w.name; });
        ASSERT_NE(it, dests.end()) << w.name;
        EXPECT_EQ(it->isDefault, w.isDefault) << w.name;
        EXPECT_EQ(it->state, PrinterState::Idle) << w.name;
        EXPECT_TRUE(it->acceptingJobs) << w.name;
        EXPECT_EQ(it->dpi, 300) << w.name;
        EXPECT_EQ(it->defaultMedia.name, w.media) << w.name;
        EXPECT_EQ(it->defaultMedia.width, w.width) << w.name;
        EXPECT_EQ(it->defaultMedia.length, w.length) << w.name;
        EXPECT_EQ(it->media.size(), 2u) << "A4 and Letter";
        EXPECT_FALSE(it->defaultMedia.displayName.empty());
    }
    PrintDestination d;
    ASSERT_TRUE(GetPrintDestination("", d).ok());
    EXPECT_EQ(d.name, "beta");
    ASSERT_TRUE(GetPrintDestination("alpha", d).ok());
    EXPECT_EQ(d.name, "alpha");
    r = GetPrintDestination("gamma", d);
    EXPECT_EQ(r.error, PrintError::UnknownDestination);
    EXPECT_NE(r.text.find("gamma"), std::string::npos);
    PrintSettings s;
    s.printer = "gamma";
    EXPECT_EQ(CreatePrintDC(s, &r), nullptr);
    EXPECT_EQ(r.error, PrintError::UnknownDestination);
}

TEST(PrintServer, WithoutADefaultTheFirstPrinterIsUsed) {
    PrivatePrintServer server(
        {{"beta", Kind::Pdf, false, "Letter", 100}, {"alpha", Kind::Pdf, false, "A4", 100}});
    ASSERT_SERVER(server);
    PrintDestination d;
    const PrintResult r = GetPrintDestination("", d);
    ASSERT_TRUE(r.ok()) << r.text;
    EXPECT_EQ(d.name, "alpha");
    HDC dc = CreatePrintDC(PrintSettings{});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 826) << "alpha's A4";
    DeleteDC(dc);
}

TEST(PrintServer, ServerWithoutPrintersSaysSo) {
    PrivatePrintServer server(std::vector<PrivatePrintServer::Queue>{});
    ASSERT_SERVER(server);
    EXPECT_EQ(ProbePrintServer().error, PrintError::NoDestination);
    std::vector<PrintDestination> dests;
    EXPECT_EQ(ListPrintDestinations(dests).error, PrintError::NoDestination);
    PrintResult r;
    EXPECT_EQ(CreatePrintDC(PrintSettings{}, &r), nullptr);
    EXPECT_EQ(r.error, PrintError::NoDestination);
    PrinterPageSetup page;
    EXPECT_EQ(PrintPageSetupOrDefault(PrintSettings{}, page).error, PrintError::NoDestination);
    EXPECT_EQ(page.pageWidth, DefaultPrintPageSetup().pageWidth) << "the preview's default page";
}

TEST(PrintServer, TwoPagesArriveAsDrawn) {
    PrivatePrintServer server;
    ASSERT_SERVER(server);
    PrintResult why;
    HDC dc = CreatePrintDC(PrintSettings{}, &why);
    ASSERT_NE(dc, nullptr) << why.text;
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2479); // the queue's A4: 595 x 842 points
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508);
    DOCINFO di;
    di.lpszDocName = "Two pages";
    ASSERT_GT(StartDoc(dc, &di), 0);
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    ASSERT_GT(StartPage(dc), 0);
    fill(dc, 0, 0, w / 2, h / 2, kRed);  // top left
    fill(dc, w / 2, h / 2, w, h, kBlue); // bottom right
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    fill(dc, 0, h / 2, w, h, kGreen); // bottom half
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0) << GetPrintResult(dc).text;
    const PrintResult r = GetPrintResult(dc);
    EXPECT_TRUE(r.ok()) << r.text;
    EXPECT_GT(r.jobId, 0);
    EXPECT_EQ(r.jobState, IPP_JSTATE_COMPLETED);
    DeleteDC(dc);

    const PdfInfo info = ReadPdfInfo(server.outputPath("pdf"));
    ASSERT_TRUE(info.ok) << server.errorLog();
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.width, 595, 1);
    EXPECT_NEAR(info.height, 842, 1);
    const auto pages = RenderPdfPages(server.outputPath("pdf"), 20);
    ASSERT_EQ(pages.size(), 2u);
    const RenderedPage& p1 = pages[0];
    const RenderedPage& p2 = pages[1];
    const int pw = p1.width, ph = p1.height;
    EXPECT_TRUE(near(p1.At(pw / 4, ph / 4), kRed));
    EXPECT_TRUE(near(p1.At(3 * pw / 4, 3 * ph / 4), kBlue));
    EXPECT_TRUE(near(p1.At(3 * pw / 4, ph / 4), RGB(255, 255, 255)));
    EXPECT_TRUE(near(p1.At(pw / 4, 3 * ph / 4), RGB(255, 255, 255)));
    EXPECT_TRUE(near(p2.At(pw / 2, ph / 4), RGB(255, 255, 255)));
    EXPECT_TRUE(near(p2.At(pw / 4, 3 * ph / 4), kGreen));
    EXPECT_TRUE(near(p2.At(3 * pw / 4, 3 * ph / 4), kGreen));
}

// Queues at 100 dpi where the resolution does not matter: fewer dots to draw.
const std::vector<PrivatePrintServer::Queue> kSmallQueue{{"pdf", Kind::Pdf, true, "A4", 100}};

TEST(PrintServer, CopiesAndPageRangeReachTheJob) {
    PrivatePrintServer server(kSmallQueue);
    ASSERT_SERVER(server);
    // Three pages drawn red, blue, green; the queue makes copies itself, so they are in the file.
    struct Case {
        int copies, from, to;
        bool collate;
        std::vector<COLORREF> pages;
    } cases[] = {
        {1, 0, 0, true, {kRed, kBlue, kGreen}},
        {2, 0, 0, true, {kRed, kBlue, kGreen, kRed, kBlue, kGreen}},
        {2, 0, 0, false, {kRed, kRed, kBlue, kBlue, kGreen, kGreen}},
        {1, 2, 3, true, {kBlue, kGreen}},
        {3, 2, 2, true, {kBlue, kBlue, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.copies) + " copies of " + std::to_string(c.from) + "-" +
                     std::to_string(c.to));
        PrintSettings s;
        s.copies = c.copies;
        s.fromPage = c.from;
        s.toPage = c.to;
        s.collate = c.collate;
        PrintResult why;
        HDC dc = CreatePrintDC(s, &why);
        ASSERT_NE(dc, nullptr) << why.text;
        ASSERT_GT(printDocument(dc, 3), 0) << GetPrintResult(dc).text;
        DeleteDC(dc);
        const auto pages = RenderPdfPages(server.outputPath("pdf"), 10);
        ASSERT_EQ(pages.size(), c.pages.size()) << server.errorLog();
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(near(pages[i].At(pages[i].width / 4, pages[i].height / 4), c.pages[i]))
                << "page " << i + 1;
    }
}

TEST(PrintServer, PaperIsTheSettingsOrTheQueueDefault) {
    PrivatePrintServer server(
        {{"a4", Kind::Pdf, true, "A4", 100}, {"letter", Kind::Pdf, false, "Letter", 100}});
    ASSERT_SERVER(server);
    // Under the virtual clock of the programs' tests the job is still followed to its end.
    VirtualClock clock;
    struct Case {
        const char* queue;
        const char* paper;
        int dotsWide, dotsHigh;
        double pointsWide, pointsHigh;
    } cases[] = {
        {"a4", "", 826, 1169, 595, 842},
        {"a4", "na_letter_8.5x11in", 850, 1100, 612, 792},
        {"letter", "", 850, 1100, 612, 792},
        {"letter", "iso_a4_210x297mm", 826, 1169, 595, 842},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " " + c.paper);
        PrintSettings s;
        s.printer = c.queue;
        s.paper = c.paper;
        PrintResult why;
        HDC dc = CreatePrintDC(s, &why);
        ASSERT_NE(dc, nullptr) << why.text;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.dotsWide);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.dotsHigh);
        ASSERT_GT(printDocument(dc, 1), 0) << GetPrintResult(dc).text;
        EXPECT_EQ(GetPrintResult(dc).jobState, IPP_JSTATE_COMPLETED);
        DeleteDC(dc);
        const PdfInfo info = ReadPdfInfo(server.outputPath(c.queue));
        ASSERT_TRUE(info.ok) << server.errorLog();
        EXPECT_NEAR(info.width, c.pointsWide, 1);
        EXPECT_NEAR(info.height, c.pointsHigh, 1);
    }
    PrintSettings s;
    s.paper = "iso_a3_297x420mm";
    PrintResult why;
    EXPECT_EQ(CreatePrintDC(s, &why), nullptr);
    EXPECT_EQ(why.error, PrintError::BadSettings);
}

TEST(PrintServer, LandscapePagesAreTurnedOntoThePaper) {
    PrivatePrintServer server(kSmallQueue);
    ASSERT_SERVER(server);
    PrintSettings s;
    s.orientation = PrintOrientation::Landscape;
    HDC dc = CreatePrintDC(s);
    ASSERT_NE(dc, nullptr);
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    EXPECT_EQ(w, 1169);
    EXPECT_EQ(h, 826);
    DOCINFO di;
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    fill(dc, 0, 0, w / 2, h / 2, kRed); // the top left of the turned page
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0) << GetPrintResult(dc).text;
    DeleteDC(dc);
    const auto pages = RenderPdfPages(server.outputPath("pdf"), 10);
    ASSERT_EQ(pages.size(), 1u) << server.errorLog();
    const RenderedPage& p = pages[0];
    ASSERT_LT(p.width, p.height) << "the sheet stays portrait";
    // Turned a quarter anticlockwise: the page's top left comes to the sheet's bottom left.
    EXPECT_TRUE(near(p.At(p.width / 4, 3 * p.height / 4), kRed));
    EXPECT_TRUE(near(p.At(p.width / 4, p.height / 4), RGB(255, 255, 255)));
    EXPECT_TRUE(near(p.At(3 * p.width / 4, 3 * p.height / 4), RGB(255, 255, 255)));
}

TEST(PrintServer, QueueRefusingTheJobIsAFailureWithItsReason) {
    PrivatePrintServer server({{"broken", Kind::Failing, true, "A4", 100}});
    ASSERT_SERVER(server);
    HDC dc = CreatePrintDC(PrintSettings{});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(printDocument(dc, 1), SP_ERROR);
    const PrintResult r = GetPrintResult(dc);
    EXPECT_EQ(r.error, PrintError::JobRefused);
    EXPECT_EQ(r.jobState, IPP_JSTATE_STOPPED);
    EXPECT_GT(r.jobId, 0);
    EXPECT_NE(r.text.find("Filter failed"), std::string::npos) << r.text;
    DeleteDC(dc);
}

namespace {
int g_pagesBeforeCancel = 0;
BOOL cancelAfterPages(HDC, int code) {
    EXPECT_EQ(code, 0);
    return --g_pagesBeforeCancel > 0;
}
} // namespace

TEST(PrintServer, CancelledDocumentsMakeNoJob) {
    PrivatePrintServer server(kSmallQueue);
    ASSERT_SERVER(server);
    HDC dc = CreatePrintDC(PrintSettings{});
    ASSERT_NE(dc, nullptr);

    // The abort procedure says no after the second page.
    g_pagesBeforeCancel = 2;
    ASSERT_GT(SetAbortProc(dc, cancelAfterPages), 0);
    DOCINFO di;
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(GetPrintResult(dc).error, PrintError::Aborted);
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "the document has ended";
    EXPECT_GT(AbortDoc(dc), 0) << "the print loop still aborts it";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    SetAbortProc(dc, nullptr);

    // AbortDoc in the middle of a document.
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_TRUE(drawPages(dc, 1));
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR) << "nothing left to abort";

    // A document without pages has nothing to print.
    ASSERT_GT(StartDoc(dc, &di), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(GetPrintResult(dc).ok());
    EXPECT_EQ(GetPrintResult(dc).jobId, 0);

    EXPECT_EQ(jobsOn("pdf"), 0);
    EXPECT_FALSE(std::filesystem::exists(server.outputPath("pdf")));

    // The same context prints its next document.
    EXPECT_EQ(printDocument(dc, 2), 4) << "the fourth document on the context";
    EXPECT_EQ(jobsOn("pdf"), 1);
    EXPECT_EQ(ReadPdfInfo(server.outputPath("pdf")).pages, 2);

    // A context deleted with its document open sends nothing either.
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_TRUE(drawPages(dc, 1));
    DeleteDC(dc);
    EXPECT_EQ(jobsOn("pdf"), 1);
}

TEST(PrintServer, ServerGoneBeforeTheDocumentSaysSo) {
    PrivatePrintServer server(kSmallQueue);
    ASSERT_SERVER(server);
    HDC dc = CreatePrintDC(PrintSettings{});
    ASSERT_NE(dc, nullptr);
    const std::string socket = server.socketPath();
    server.Stop();
    // The client keeps looking where the server was.
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    cupsSetServer(socket.c_str());
    DOCINFO di;
    EXPECT_EQ(StartDoc(dc, &di), SP_ERROR);
    EXPECT_EQ(GetPrintResult(dc).error, PrintError::NoServer);
    DeleteDC(dc);
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}
