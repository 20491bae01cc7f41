// The browser's print jobs through a private print server: the selected pictures and an
// index sheet arrive as PDF jobs whose pages show the pictures where they belong; copies,
// the page range, a queue that refuses the job, no server at all, and Cancel in the status
// dialog.
#include "browser/shell/tests/PrintFixtures.h"

#include "browser/shell/IndexPrintJob.h"
#include "browser/shell/PrintLoop.h"
#include "browser/shell/PrintStatusDlg.h"
#include "platform/base/Paths.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/print/tests/PdfPages.h"
#include "platform/print/tests/PrivatePrintServer.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/dialogs/PrintDialog.h"
#include "platform/ui/system/MessageBox.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
// The desktop's type database and the font libraries keep their caches until the end.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\nleak:libfontconfig.so\nleak:libpango\n";
}
#endif

using namespace printtest;
using Kind = PrivatePrintServer::QueueKind;

namespace {

void Click(HWND dlg, int id) {
    SendMessage(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
}

// Answers the next print dialog: `setUp` runs on it first, then OK.
void AnswerPrintDialog(HeadlessDesktop& desktop, DesktopDriver& driver, std::function<void(HWND)> setUp = {},
                       int button = IDOK) {
    desktop.WhenIdle([&driver, setUp, button] {
        driver.SetAutoRun(false);
        CWnd* dlg = CWnd::GetActiveWindow();
        ASSERT_TRUE(dlg);
        if (setUp)
            setUp(dlg->m_hWnd);
        Click(dlg->m_hWnd, button);
    });
}

struct PrintSetup {
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    RecordingMessageBoxSink boxes;
    Modules modules;
    CWinApp app{"Marlquin"};
    TempFolder temp;
    CPrintTestFrame* frame = nullptr;

    bool Make() {
        frame = new CPrintTestFrame;
        if (!frame->Make())
            return false;
        app.m_pMainWnd = frame;
        frame->view->folder = temp.path();
        return true;
    }
    ~PrintSetup() {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    std::string LastBox() const { return boxes.Count() ? boxes.Shown().back().text : std::string(); }
};

// Where a picture of w x h lands when fitted into a page of W x H, centred.
struct Fit {
    double left, top, width, height;
};
Fit FitInto(double W, double H, double w, double h) {
    const double s = std::min(W / w, H / h);
    return {(W - w * s) / 2, (H - h * s) / 2, w * s, h * s};
}

// The quarters of a fitted test picture and the white outside it.
void ExpectQuarterPicture(const RenderedPage& p, double w, double h, const std::string& what) {
    const Fit f = FitInto(p.width, p.height, w, h);
    for (int q = 0; q < 4; ++q) {
        const int x = int(f.left + f.width * (q % 2 == 0 ? 0.25 : 0.75));
        const int y = int(f.top + f.height * (q < 2 ? 0.25 : 0.75));
        EXPECT_TRUE(Near(p.At(x, y), kQuarters[q]))
            << what << " quarter " << q << " at " << x << "," << y << ": " << std::hex << p.At(x, y);
    }
    // Aspect kept: the space beside the picture stays white (the page is taller than it).
    if (f.top > 4) {
        EXPECT_TRUE(Near(p.At(p.width / 2, int(f.top / 2)), 0xFFFFFF)) << what;
    }
}

// The mean colour of the (2 reach + 1) squared pixels `at` gives around a point.
uint32_t Mean(const std::function<uint32_t(int, int)>& at, int reach) {
    long sum[3] = {0, 0, 0};
    long n = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx, ++n) {
            const uint32_t c = at(dx, dy);
            sum[0] += (c >> 16) & 0xFF;
            sum[1] += (c >> 8) & 0xFF;
            sum[2] += c & 0xFF;
        }
    return (uint32_t(sum[0] / n) << 16) | (uint32_t(sum[1] / n) << 8) | uint32_t(sum[2] / n);
}

} // namespace

// Two selected pictures (one whose thumbnail, and so its recorded size, is not made yet),
// a selected folder and an unselected picture: two pages, each picture filling the
// printable width with its aspect kept; two copies come out as four pages.
TEST(PrintJobs, SelectedPicturesArriveOnePerPageFittedAndCopiesRepeatThem) {
    PrivatePrintServer server({{"pdf", Kind::Pdf, true, "A4", 150}});
    ASSERT_TRUE(server.ok()) << server.error();
    PrintSetup s;
    ASSERT_TRUE(s.modules.texts && s.modules.pictures) << LastResourceLibraryError();
    ASSERT_TRUE(s.Make());
    const std::string folder = s.temp.path();
    WriteQuarterBmp(folder + "/a.bmp", 400, 300);
    WriteQuarterBmp(folder + "/b.bmp", 300, 400);
    WriteQuarterBmp(folder + "/c.bmp", 200, 200);
    std::filesystem::create_directory(folder + "/sub");
    CPrintTestView* view = s.frame->view;
    FillStore(view->store, folder,
              {{"a.bmp", true}, {"sub", true}, {"c.bmp", false}, {"b.bmp", true, /*keepThumbnail=*/false}});
    EXPECT_EQ(2, CountSelectedPictures(&view->store));

    bool pagesOffered = true, copiesShown = false;
    AnswerPrintDialog(s.desktop, s.driver, [&](HWND dlg) {
        HWND pages = GetDlgItem(dlg, CPrintDialog::kPages);
        pagesOffered = pages && IsWindowEnabled(pages) && IsWindowVisible(pages);
        copiesShown = GetDlgItem(dlg, CPrintDialog::kCopies) != nullptr;
    });
    PrintJobParams params = view->Params();
    EXPECT_EQ(0, view->manager.PrintSelected(&params));
    EXPECT_EQ(0u, s.boxes.Count()) << s.LastBox();
    EXPECT_FALSE(pagesOffered); // the whole range always prints
    EXPECT_TRUE(copiesShown);
    EXPECT_TRUE(s.frame->IsWindowEnabled());
    EXPECT_FALSE(CPrintStatusDlg::GetCurrent());
    ASSERT_TRUE(view->manager.GetDevMode()); // the settings are kept for the next run

    const std::string pdf = server.outputPath("pdf");
    PdfInfo info = ReadPdfInfo(pdf);
    ASSERT_TRUE(info.ok) << server.errorLog();
    EXPECT_EQ(2, info.pages);
    std::vector<RenderedPage> pages = RenderPdfPages(pdf, 40);
    ASSERT_EQ(2u, pages.size());
    ExpectQuarterPicture(pages[0], 400, 300, "page 1 (a.bmp)");
    ExpectQuarterPicture(pages[1], 300, 400, "page 2 (b.bmp, size not recorded)");

    // Copies: the kept printer, two copies; the server repeats the document.
    std::filesystem::remove(pdf);
    AnswerPrintDialog(s.desktop, s.driver, [](HWND dlg) { SetDlgItemText(dlg, CPrintDialog::kCopies, "2"); });
    EXPECT_EQ(0, view->manager.PrintSelected(&params));
    EXPECT_EQ(0u, s.boxes.Count()) << s.LastBox();
    info = ReadPdfInfo(pdf);
    ASSERT_TRUE(info.ok) << server.errorLog();
    EXPECT_EQ(4, info.pages);

    // Nothing selected: no dialog, nothing printed.
    view->store.ModifyAllFlags(0, kItemSelected);
    std::filesystem::remove(pdf);
    EXPECT_EQ(1, view->manager.PrintSelected(&params));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(1, view->manager.PrintSelected(nullptr));
}

// The index sheet of a camera folder of the sample card at 300 dpi: 4 x 5 cells of
// 620 x 701 dots from 80 dots off the left edge, each picture fitted into its box at the
// cell's top left, matching the source picture at its centre, with white between cells.
TEST(PrintJobs, IndexSheetOfTheSampleCardPlacesEachPictureInItsCell) {
    PrivatePrintServer server({{"pdf", Kind::Pdf, true, "A4", 300}});
    ASSERT_TRUE(server.ok()) << server.error();
    PrintSetup s;
    ASSERT_TRUE(s.Make());
    const std::string card = s.temp.path() + "/card";
    ASSERT_EQ(0, std::system((GetExecutableFolder() + "/sample-card " + card).c_str()));
    const std::string folder = card + "/DCIM/100MARLQ";
    std::vector<StoredItem> items = FilesOf(folder);
    ASSERT_GE(items.size(), 6u);
    items.resize(6);
    CPrintTestView* view = s.frame->view;
    view->folder = folder;
    FillStore(view->store, folder, items);

    AnswerPrintDialog(s.desktop, s.driver);
    PrintJobParams params = view->Params();
    EXPECT_EQ(0, view->manager.PrintIndex(&params));
    EXPECT_EQ(0u, s.boxes.Count()) << s.LastBox();
    EXPECT_EQ(1, view->refreshed); // the view's list was brought up to date first

    const std::string pdf = server.outputPath("pdf");
    PdfInfo info = ReadPdfInfo(pdf);
    ASSERT_TRUE(info.ok) << server.errorLog();
    EXPECT_EQ(1, info.pages);
    constexpr int kDpi = 100; // a third of the printer's dots
    std::vector<RenderedPage> pages = RenderPdfPages(pdf, kDpi);
    ASSERT_EQ(1u, pages.size());
    const RenderedPage& p = pages[0];
    const double scale = kDpi / 300.0;
    const int pageDots = 2480, pageRows = 3508; // A4 at 300 dpi
    const int cellW = pageDots / (pageDots / CIndexPrintJob::kCellWidth);
    const int cellH = pageRows / (pageRows / CIndexPrintJob::kCellHeight);
    EXPECT_EQ(620, cellW);
    EXPECT_EQ(701, cellH);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        const Picture source = Decode(folder, items[i].name);
        ASSERT_GT(source.width, 0);
        const int col = int(i) % 4, row = int(i) / 4;
        const double boxLeft = col * cellW + 80, boxTop = row * cellH;
        const Fit f = FitInto(cellW - 96, cellH - 160, source.width, source.height);
        // The mean colour around a few points, in the page and in the source picture.
        const double rendered = f.width / source.width * scale; // rendered pixels per source pixel
        const int reach = std::max(1, int(3 / rendered));
        for (double fx : {0.3, 0.5, 0.7}) {
            const double px = boxLeft + f.left + f.width * fx, py = boxTop + f.top + f.height * 0.5;
            const uint32_t got =
                Mean([&](int dx, int dy) { return p.At(int(px * scale) + dx, int(py * scale) + dy); }, 3);
            const uint32_t want =
                Mean([&](int dx,
                         int dy) { return source.At(int(source.width * fx) + dx, source.height / 2 + dy); },
                     reach);
            EXPECT_TRUE(Near(got, want, 40)) << "at " << fx << ": " << std::hex << got << " want " << want;
        }
        // Right of the box (the cell's 96-dot gap) stays white; the last column's gap lies
        // past the page's edge.
        if (col < 3) {
            EXPECT_TRUE(
                Near(p.At(int((boxLeft + cellW - 48) * scale), int((boxTop + f.top + f.height / 2) * scale)),
                     0xFFFFFF));
        }
    }
    // The 80 dots left of the grid are white.
    EXPECT_TRUE(Near(p.At(int(40 * scale), int(300 * scale)), 0xFFFFFF));
}

// A queue whose filter fails: the job is reported as not printed, with the reason.
TEST(PrintJobs, AJobTheQueueRefusesIsReportedAsAFailure) {
    PrivatePrintServer server({{"broken", Kind::Failing, true, "A4", 150}});
    ASSERT_TRUE(server.ok()) << server.error();
    PrintSetup s;
    ASSERT_TRUE(s.Make());
    WriteQuarterBmp(s.temp.path() + "/a.bmp", 64, 48);
    FillStore(s.frame->view->store, s.temp.path(), {{"a.bmp", true}});
    AnswerPrintDialog(s.desktop, s.driver);
    PrintJobParams params = s.frame->view->Params();
    EXPECT_EQ(0, s.frame->view->manager.PrintSelected(&params));
    ASSERT_EQ(1u, s.boxes.Count());
    EXPECT_EQ(0u, s.LastBox().find(CPrintManager::kJobFailedText)) << s.LastBox();
    EXPECT_GT(s.LastBox().size(), std::string(CPrintManager::kJobFailedText).size()) << "no reason given";
    EXPECT_TRUE(s.frame->IsWindowEnabled());
}

// No print server: the print dialog says so and nothing is printed or kept.
TEST(PrintJobs, WithoutAPrintServerThePrintCommandsSaySoAndPrintNothing) {
    const std::string missing =
        (std::filesystem::temp_directory_path() / "mq-no-print-server-shell/cups.sock").string();
    ::setenv("CUPS_SERVER", missing.c_str(), 1);
    cupsSetServer(missing.c_str());
    {
        PrintSetup s;
        ASSERT_TRUE(s.Make());
        WriteQuarterBmp(s.temp.path() + "/a.bmp", 64, 48);
        FillStore(s.frame->view->store, s.temp.path(), {{"a.bmp", true}});
        PrintJobParams params = s.frame->view->Params();
        EXPECT_EQ(1, s.frame->view->manager.PrintSelected(&params));
        EXPECT_EQ(1, s.frame->view->manager.PrintIndex(&params));
        ASSERT_EQ(2u, s.boxes.Count());
        EXPECT_EQ(CPrintDialog::kNoServerText, s.boxes.Shown()[0].text);
        EXPECT_FALSE(s.frame->view->manager.GetDevMode());
        EXPECT_TRUE(s.frame->IsWindowEnabled());
    }
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// Cancel in the status dialog, and a quit message, while the first of three pages goes
// out: the document is aborted (nothing reaches the server), the job ends, the main
// window is enabled again and the quit message is posted again afterwards.
TEST(PrintJobs, CancelInTheStatusDialogOrQuitAbortsTheDocument) {
    PrivatePrintServer server({{"pdf", Kind::Pdf, true, "A4", 150}});
    ASSERT_TRUE(server.ok()) << server.error();
    enum class Stop { Cancel, Quit };
    for (Stop stop : {Stop::Cancel, Stop::Quit}) {
        SCOPED_TRACE(stop == Stop::Cancel ? "cancel" : "quit");
        PrintSetup s;
        ASSERT_TRUE(s.Make());
        for (const char* n : {"a.bmp", "b.bmp", "c.bmp"})
            WriteQuarterBmp(s.temp.path() + "/" + n, 64, 48);
        FillStore(s.frame->view->store, s.temp.path(), {{"a.bmp", true}, {"b.bmp", true}, {"c.bmp", true}});
        std::filesystem::remove(server.outputPath("pdf"));
        // A message that waits for the status dialog and then stops the run; the loop's
        // abort procedure pumps it while the first page goes out.
        bool statusSeen = false;
        std::string statusPrinter;
        s.frame->onPoke = [&] {
            CPrintStatusDlg* dlg = CPrintStatusDlg::GetCurrent();
            if (!dlg || !dlg->m_hWnd) {
                s.frame->PostMessage(CPrintTestFrame::kPokeMessage, 0, 0);
                return;
            }
            statusSeen = dlg->IsWindowVisible() != FALSE;
            statusPrinter = GetDlgItemTextOf(dlg->m_hWnd, 202);
            if (stop == Stop::Cancel)
                dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
            else
                PostQuitMessage(5);
        };
        s.desktop.WhenIdle([&] {
            s.driver.SetAutoRun(false);
            Click(CWnd::GetActiveWindow()->m_hWnd, IDOK);
            s.frame->PostMessage(CPrintTestFrame::kPokeMessage, 0, 0);
        });
        PrintJobParams params = s.frame->view->Params();
        EXPECT_EQ(0, s.frame->view->manager.PrintSelected(&params));
        EXPECT_TRUE(statusSeen);
        EXPECT_EQ("pdf", statusPrinter);
        EXPECT_FALSE(CPrintStatusDlg::GetCurrent());
        EXPECT_TRUE(s.frame->IsWindowEnabled());
        EXPECT_FALSE(std::filesystem::exists(server.outputPath("pdf")));
        EXPECT_EQ(0u, s.boxes.Count()) << s.LastBox();
        MSG quit;
        const bool quitWaiting = PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(stop == Stop::Quit, quitWaiting);
        if (quitWaiting) {
            EXPECT_EQ(5u, quit.wParam);
        }
    }
}

// The set-up form chooses the printer; the manager keeps it and the next print goes there.
TEST(PrintJobs, TheSetUpFormsPrinterIsKeptForTheNextPrint) {
    PrivatePrintServer server(
        {{"office", Kind::Pdf, true, "A4", 150}, {"photo", Kind::Pdf, false, "A4", 150}});
    ASSERT_TRUE(server.ok()) << server.error();
    PrintSetup s;
    ASSERT_TRUE(s.Make());
    WriteQuarterBmp(s.temp.path() + "/a.bmp", 64, 48);
    FillStore(s.frame->view->store, s.temp.path(), {{"a.bmp", true}});
    CPrintManager& manager = s.frame->view->manager;
    bool copiesShown = true;
    AnswerPrintDialog(s.desktop, s.driver, [&](HWND dlg) {
        copiesShown = GetDlgItem(dlg, CPrintDialog::kCopies) != nullptr &&
                      IsWindowVisible(GetDlgItem(dlg, CPrintDialog::kCopies));
        HWND box = GetDlgItem(dlg, CPrintDialog::kPrinter);
        const int n = int(SendMessage(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            SendMessage(box, CB_GETLBTEXT, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(text)));
            if (std::string(text).find("photo") != std::string::npos) {
                SendMessage(box, CB_SETCURSEL, WPARAM(i), 0);
                SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CPrintDialog::kPrinter, CBN_SELCHANGE),
                            LPARAM(HandleValue(box)));
            }
        }
    });
    manager.PrintSetup();
    EXPECT_FALSE(copiesShown); // the set-up form
    HGLOBAL kept = manager.GetDevMode();
    ASSERT_TRUE(kept);
    std::string printer;
    AnswerPrintDialog(s.desktop, s.driver, [&](HWND dlg) {
        HWND box = GetDlgItem(dlg, CPrintDialog::kPrinter);
        char text[256] = {};
        SendMessage(box, CB_GETLBTEXT, WPARAM(SendMessage(box, CB_GETCURSEL, 0, 0)),
                    LPARAM(reinterpret_cast<uintptr_t>(text)));
        printer = text;
    });
    PrintJobParams params = s.frame->view->Params();
    EXPECT_EQ(0, manager.PrintSelected(&params));
    EXPECT_NE(std::string::npos, printer.find("photo")) << printer;
    EXPECT_TRUE(ReadPdfInfo(server.outputPath("photo")).ok) << server.errorLog();
    EXPECT_FALSE(std::filesystem::exists(server.outputPath("office")));
    EXPECT_EQ(0u, s.boxes.Count()) << s.LastBox();
}
