// Printing through the class library: the print dialog over a private print server, a
// view's print run arriving as a PDF job, and the preview page by page.
#include "platform/ui/tests/Artifacts.h"
#include "platform/ui/tests/ControlHost.h"

#include "platform/print/DevMode.h"
#include "platform/print/PrintDestinations.h"
#include "platform/print/tests/PdfPages.h"
#include "platform/print/tests/PrivatePrintServer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/DialogBar.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PreviewView.h"
#include "platform/ui/classlib/PrintInfo.h"
#include "platform/ui/classlib/PrintingDialog.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/dialogs/PrintDialog.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using Kind = PrivatePrintServer::QueueKind;

std::vector<std::string> ComboItems(HWND dlg, int id) {
    std::vector<std::string> out;
    HWND box = GetDlgItem(dlg, id);
    const int n = int(SendMessage(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[256] = {};
        SendMessage(box, CB_GETLBTEXT, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(buf)));
        out.push_back(buf);
    }
    return out;
}

void Click(HWND dlg, int id) {
    SendMessage(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
}

void Choose(HWND dlg, int id, int index) {
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(HandleValue(GetDlgItem(dlg, id))));
}

int IndexOf(const std::vector<std::string>& items, const std::string& part) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].find(part) != std::string::npos)
            return int(i);
    return -1;
}

// The class library's own templates and texts come from the default resource module.
struct ResourceModule {
    ResourceModule() {
        module = LoadResourceLibrary("Fenwright.dll");
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
    }
    ~ResourceModule() {
        AfxSetResourceHandle(previous);
        if (module)
            FreeResourceLibrary(module);
    }
    HINSTANCE module = nullptr;
    HINSTANCE previous = nullptr;
};

// Points the client at a socket nobody listens on.
struct NoServer {
    NoServer() {
        missing = (std::filesystem::temp_directory_path() / "mq-no-print-server-ui/cups.sock").string();
        ::setenv("CUPS_SERVER", missing.c_str(), 1);
        cupsSetServer(missing.c_str());
    }
    ~NoServer() {
        ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    std::string missing;
};

TEST(PrintDialog, ListsTheServersPrintersAndPutsCopiesRangePaperAndOrientationIntoTheSettings) {
    PrivatePrintServer server(
        {{"office", Kind::Pdf, false, "A4", 300}, {"photo", Kind::Pdf, true, "Letter", 300}});
    ASSERT_TRUE(server.ok()) << server.error();
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    HWND host = test::MakeHost(10, 10, 600, 400);

    CPrintDialog d(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION, CWnd::FromHandle(host));
    d.m_pd.nMinPage = 1;
    d.m_pd.nMaxPage = 5;
    std::vector<std::string> printers, papersOfPhoto, papersOfOffice;
    int chosenAtStart = -1;
    bool selectionEnabled = true, copiesShown = false;
    size_t boxesAfterBadCopies = 0, boxesAfterBadRange = 0;
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        HWND dlg = d.m_hWnd;
        printers = ComboItems(dlg, CPrintDialog::kPrinter);
        chosenAtStart = int(SendDlgItemMessage(dlg, CPrintDialog::kPrinter, CB_GETCURSEL, 0, 0));
        papersOfPhoto = ComboItems(dlg, CPrintDialog::kPaper);
        selectionEnabled = IsWindowEnabled(GetDlgItem(dlg, CPrintDialog::kSelection));
        copiesShown = GetDlgItem(dlg, CPrintDialog::kCopies) != nullptr;
        // Bad copies and a bad range are refused with a message; the dialog stays.
        SetDlgItemText(dlg, CPrintDialog::kCopies, "0");
        Click(dlg, IDOK);
        boxesAfterBadCopies = boxes.Count();
        SetDlgItemText(dlg, CPrintDialog::kCopies, "3");
        CheckRadioButton(dlg, CPrintDialog::kAll, CPrintDialog::kPages, CPrintDialog::kPages);
        SetDlgItemText(dlg, CPrintDialog::kFrom, "4");
        SetDlgItemText(dlg, CPrintDialog::kTo, "2");
        Click(dlg, IDOK);
        boxesAfterBadRange = boxes.Count();
        SetDlgItemText(dlg, CPrintDialog::kFrom, "2");
        SetDlgItemText(dlg, CPrintDialog::kTo, "3");
        Choose(dlg, CPrintDialog::kPrinter, IndexOf(printers, "office"));
        papersOfOffice = ComboItems(dlg, CPrintDialog::kPaper);
        Choose(dlg, CPrintDialog::kPaper, IndexOf(papersOfOffice, "8.5 x 11")); // Letter
        CheckRadioButton(dlg, CPrintDialog::kPortrait, CPrintDialog::kLandscape, CPrintDialog::kLandscape);
        CheckDlgButton(dlg, CPrintDialog::kCollate, BST_UNCHECKED);
        Click(dlg, IDOK);
    });
    ASSERT_EQ(IDOK, d.DoModal());
    ASSERT_EQ(2u, printers.size());
    EXPECT_EQ(IndexOf(printers, "photo"), chosenAtStart); // the server's default
    EXPECT_GE(IndexOf(papersOfPhoto, "8.5 x 11"), 0) << ::testing::PrintToString(papersOfPhoto);
    EXPECT_GE(IndexOf(papersOfOffice, "210 x 297"), 0);
    EXPECT_FALSE(selectionEnabled); // PD_NOSELECTION
    EXPECT_TRUE(copiesShown);
    EXPECT_EQ(1u, boxesAfterBadCopies);
    EXPECT_EQ(2u, boxesAfterBadRange);
    EXPECT_EQ(2u, boxes.Count());

    PrintSettings s;
    ASSERT_TRUE(SettingsFromDevMode(d.m_pd.hDevMode, s));
    EXPECT_EQ("office", s.printer);
    EXPECT_EQ(3, s.copies);
    EXPECT_FALSE(s.collate);
    EXPECT_EQ(PrintOrientation::Landscape, s.orientation);
    EXPECT_NE(std::string::npos, s.paper.find("letter")) << s.paper;
    EXPECT_TRUE(s.allPages()); // the program draws the chosen pages itself
    EXPECT_TRUE(d.PrintRange());
    EXPECT_EQ(2, d.GetFromPage());
    EXPECT_EQ(3, d.GetToPage());
    EXPECT_EQ(3, d.GetCopies());
    EXPECT_EQ("office", d.GetDeviceName());
    // PD_RETURNDC: the printer's context on the chosen paper, turned.
    ASSERT_TRUE(d.m_pd.hDC);
    EXPECT_GT(GetDeviceCaps(d.m_pd.hDC, HORZRES), GetDeviceCaps(d.m_pd.hDC, VERTRES));
    DeleteDC(d.m_pd.hDC);
    GlobalFree(d.m_pd.hDevMode);
}

// The print dialog's first form, once fed by the caller, now lists the server's printers:
// the printer, the copies and the selection still come back on OK.
TEST(PrintDialog, PrinterCopiesAndSelectionComeBackOnOk) {
    PrivatePrintServer server(
        {{"Office_Laser", Kind::Pdf, true, "A4", 300}, {"PhotoPrinter", Kind::Pdf, false, "A4", 300}});
    ASSERT_TRUE(server.ok()) << server.error();
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    HWND host = test::MakeHost(10, 10, 600, 400);
    CPrintDialog d(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS, CWnd::FromHandle(host));
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        HWND dlg = d.m_hWnd;
        EXPECT_EQ("1", GetDlgItemTextOf(dlg, CPrintDialog::kCopies));
        EXPECT_TRUE(GetDlgItem(dlg, CPrintDialog::kPrintToFile)); // not hidden by these flags
        Choose(dlg, CPrintDialog::kPrinter, IndexOf(ComboItems(dlg, CPrintDialog::kPrinter), "PhotoPrinter"));
        SetDlgItemText(dlg, CPrintDialog::kCopies, "3");
        CheckRadioButton(dlg, CPrintDialog::kAll, CPrintDialog::kPages, CPrintDialog::kSelection);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, d.DoModal());
    EXPECT_EQ("PhotoPrinter", d.GetDeviceName());
    EXPECT_EQ(3, d.GetCopies());
    EXPECT_TRUE(d.PrintSelection());
    EXPECT_FALSE(d.PrintToFile());
    EXPECT_EQ(0u, boxes.Count());
    DeleteDC(d.m_pd.hDC);
    GlobalFree(d.m_pd.hDevMode);
}

TEST(PrintDialog, SetupFormKeepsTheCallersBlockAndAsksOnlyForPrinterPaperAndOrientation) {
    PrivatePrintServer server(
        {{"office", Kind::Pdf, true, "A4", 300}, {"photo", Kind::Pdf, false, "Letter", 300}});
    ASSERT_TRUE(server.ok()) << server.error();
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    HWND host = test::MakeHost(10, 10, 600, 400);

    PrintSettings kept;
    kept.printer = "photo-printer-with-a-long-name"; // a block larger than what comes back
    kept.copies = 2;
    HGLOBAL block = DevModeFromSettings(kept);
    ASSERT_TRUE(block);
    CPrintDialog d(TRUE, PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE,
                   CWnd::FromHandle(host));
    d.m_pd.hDevMode = block;
    std::string caption;
    bool hasCopies = true, hasRange = true;
    int chosen = -1;
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        HWND dlg = d.m_hWnd;
        caption = GetWindowTextOf(dlg);
        hasCopies = GetDlgItem(dlg, CPrintDialog::kCopies) != nullptr;
        hasRange = GetDlgItem(dlg, CPrintDialog::kAll) != nullptr;
        chosen = int(SendDlgItemMessage(dlg, CPrintDialog::kPrinter, CB_GETCURSEL, 0, 0));
        Choose(dlg, CPrintDialog::kPrinter, IndexOf(ComboItems(dlg, CPrintDialog::kPrinter), "photo"));
        Click(dlg, IDOK);
    });
    ASSERT_EQ(IDOK, d.DoModal());
    EXPECT_EQ("プリンタの設定", caption);
    EXPECT_FALSE(hasCopies);
    EXPECT_FALSE(hasRange);
    EXPECT_EQ(0, chosen);              // the kept printer is gone: the default one is offered
    EXPECT_EQ(block, d.m_pd.hDevMode); // written into the caller's block
    EXPECT_FALSE(d.m_pd.hDC);          // the set-up form makes no context
    PrintSettings s;
    ASSERT_TRUE(SettingsFromDevMode(block, s));
    EXPECT_EQ("photo", s.printer);
    EXPECT_EQ(2, s.copies); // kept from the block
    EXPECT_EQ(0u, boxes.Count());
    GlobalFree(block);
}

TEST(PrintDialog, TheApplicationKeepsTheSettingsBetweenRuns) {
    PrivatePrintServer server(
        {{"office", Kind::Pdf, true, "A4", 300}, {"photo", Kind::Pdf, false, "A4", 300}});
    ASSERT_TRUE(server.ok()) << server.error();
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    CWinApp app("PrintSettingsTest");
    std::vector<std::string> chosen;
    auto run = [&](const char* pick) {
        desktop.WhenIdle([&, pick] {
            driver.SetAutoRun(false);
            HWND dlg = CWnd::GetActiveWindow()->m_hWnd;
            std::vector<std::string> items = ComboItems(dlg, CPrintDialog::kPrinter);
            chosen.push_back(
                items[size_t(SendDlgItemMessage(dlg, CPrintDialog::kPrinter, CB_GETCURSEL, 0, 0))]);
            if (pick)
                Choose(dlg, CPrintDialog::kPrinter, IndexOf(items, pick));
            Click(dlg, IDOK);
        });
        app.OnFilePrintSetup();
    };
    run("photo");
    ASSERT_TRUE(app.m_hDevMode);
    run(nullptr); // the second run starts from what the first one chose
    ASSERT_EQ(2u, chosen.size());
    EXPECT_EQ("office", chosen[0]);
    EXPECT_EQ("photo", chosen[1]);
    PrintSettings s;
    ASSERT_TRUE(SettingsFromDevMode(app.m_hDevMode, s));
    EXPECT_EQ("photo", s.printer);
    EXPECT_EQ(0u, boxes.Count());
}

TEST(PrintDialog, WithoutServerOrPrinterItSaysSoInsteadOfOpening) {
    HeadlessDesktop desktop;
    RecordingMessageBoxSink boxes;
    {
        NoServer none;
        CPrintDialog d(FALSE);
        EXPECT_EQ(IDCANCEL, d.DoModal());
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ(CPrintDialog::kNoServerText, boxes.Shown().back().text);
        EXPECT_FALSE(d.m_pd.hDC);
    }
    PrivatePrintServer empty(std::vector<PrivatePrintServer::Queue>{});
    if (!empty.ok())
        GTEST_SKIP() << "a server without queues did not start: " << empty.error();
    CPrintDialog d(FALSE);
    EXPECT_EQ(IDCANCEL, d.DoModal());
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(CPrintDialog::kNoPrinterText, boxes.Shown().back().text);
}

// A view that prints `pages` pages: page n has its top-left quarter in kColours[n - 1].
constexpr COLORREF kColours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)};

class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
  public:
    UINT pages = 2;
    std::function<void(UINT)> onPage; // runs while a page is drawn
    std::vector<UINT> printed;
    int begun = 0, ended = 0;
    bool statusShown = false;
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        info->SetMaxPage(pages);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(HDC, CPrintInfo*) override { ++begun; }
    void OnEndPrinting(HDC, CPrintInfo*) override { ++ended; }
    void OnPrint(HDC dc, CPrintInfo* info) override {
        printed.push_back(info->m_nCurPage);
        if (onPage)
            onPage(info->m_nCurPage);
        if (HWND status = FindStatus())
            statusShown = ::IsWindowVisible(status) != FALSE;
        const CRect& r = info->m_rectDraw;
        HBRUSH b = CreateSolidBrush(kColours[(info->m_nCurPage - 1) % 3]);
        RECT q{r.left, r.top, r.left + r.Width() / 2, r.top + r.Height() / 2};
        FillRect(dc, &q, b);
        DeleteObject(b);
    }
    void OnDraw(HDC dc) override {
        CRect r;
        GetClientRect(&r);
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    static HWND FindStatus() { return FindWindow(nullptr, GetAppTitleForMessages().c_str()); }
};
IMPLEMENT_DYNCREATE(CPagesView, CView)

class CBarFrame : public CFrameWnd {
  public:
    CControlBar bar;
    CPagesView* view = nullptr;
    BOOL Make() {
        if (!CreateEx(0, nullptr, "Pictures", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 800, 600,
                      nullptr, nullptr))
            return FALSE;
        if (!bar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1,
                           RECT{0, 0, 100, 30}))
            return FALSE;
        view = new CPagesView;
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                          AFX_IDW_PANE_FIRST))
            return FALSE;
        SetActiveView(view);
        RecalcLayout();
        return TRUE;
    }
};

TEST(ViewPrinting, TwoPagesArriveAtThePrintServerAsAPdfJob) {
    PrivatePrintServer server({{"pdf", Kind::Pdf, true, "A4", 150}});
    ASSERT_TRUE(server.ok()) << server.error();
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    ResourceModule resources;
    ASSERT_TRUE(resources.module) << LastResourceLibraryError();
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Make());
    CPagesView* view = frame->view;
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        CWnd* dlg = CWnd::GetActiveWindow();
        ASSERT_TRUE(dlg);
        Click(dlg->m_hWnd, IDOK);
    });
    view->OnFilePrint();
    EXPECT_EQ(0u, boxes.Count()) << (boxes.Count() ? boxes.Shown().back().text : "");
    EXPECT_EQ((std::vector<UINT>{1, 2}), view->printed);
    EXPECT_EQ(1, view->begun);
    EXPECT_EQ(1, view->ended);
    EXPECT_TRUE(view->statusShown);         // the status dialog showed while pages went out
    EXPECT_FALSE(CPagesView::FindStatus()); // and is gone afterwards
    EXPECT_TRUE(frame->IsWindowEnabled());

    const std::string pdf = server.outputPath("pdf");
    PdfInfo info = ReadPdfInfo(pdf);
    ASSERT_TRUE(info.ok) << server.errorLog();
    EXPECT_EQ(2, info.pages);
    std::vector<RenderedPage> rendered = RenderPdfPages(pdf, 30);
    ASSERT_EQ(2u, rendered.size());
    for (size_t n = 0; n < 2; ++n) {
        const RenderedPage& p = rendered[n];
        const COLORREF c = kColours[n];
        const uint32_t want = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        auto near = [](uint32_t a, uint32_t b) {
            for (int shift : {16, 8, 0})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24)
                    return false;
            return true;
        };
        EXPECT_TRUE(near(p.At(p.width / 4, p.height / 4), want)) << "page " << n + 1;
        EXPECT_TRUE(near(p.At(p.width * 3 / 4, p.height * 3 / 4), 0xFFFFFF)) << "page " << n + 1;
    }
    frame->DestroyWindow();
}

TEST(ViewPrinting, AJobTheServerRefusesIsReportedAndCancelPrintsNothing) {
    PrivatePrintServer server({{"broken", Kind::Failing, true, "A4", 150}});
    ASSERT_TRUE(server.ok()) << server.error();
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    ResourceModule resources;
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Make());
    CPagesView* view = frame->view;

    // Cancel in the print dialog: nothing is prepared or printed.
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        Click(CWnd::GetActiveWindow()->m_hWnd, IDCANCEL);
    });
    view->OnFilePrint();
    EXPECT_TRUE(view->printed.empty());
    EXPECT_EQ(0, view->begun);

    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        Click(CWnd::GetActiveWindow()->m_hWnd, IDOK);
    });
    view->OnFilePrint();
    EXPECT_EQ(2u, view->printed.size());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Shown().back().text.find("印刷できませんでした"))
        << boxes.Shown().back().text;
    frame->DestroyWindow();
}

// Cancel in the status dialog and a quit message during the run both stop it after the
// page being printed; nothing reaches the server, and the quit message is posted again.
TEST(ViewPrinting, CancelOrQuitDuringTheRunStopsItAndSendsNothing) {
    PrivatePrintServer server({{"pdf", Kind::Pdf, true, "A4", 150}});
    ASSERT_TRUE(server.ok()) << server.error();
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    ResourceModule resources;
    enum class Stop { Cancel, Quit };
    for (Stop stop : {Stop::Cancel, Stop::Quit}) {
        SCOPED_TRACE(stop == Stop::Cancel ? "cancel" : "quit");
        std::filesystem::remove(server.outputPath("pdf"));
        auto* frame = new CBarFrame;
        ASSERT_TRUE(frame->Make());
        CPagesView* view = frame->view;
        view->pages = 3;
        view->onPage = [&](UINT page) {
            if (page != 1)
                return;
            if (stop == Stop::Cancel)
                PostMessage(CPagesView::FindStatus(), WM_COMMAND, IDCANCEL, 0);
            else
                PostQuitMessage(7);
        };
        desktop.WhenIdle([&] {
            driver.SetAutoRun(false);
            Click(CWnd::GetActiveWindow()->m_hWnd, IDOK);
        });
        view->OnFilePrint();
        EXPECT_EQ((std::vector<UINT>{1}), view->printed);
        EXPECT_EQ(1, view->ended);
        EXPECT_FALSE(CPagesView::FindStatus());
        EXPECT_FALSE(std::filesystem::exists(server.outputPath("pdf")));
        MSG quit;
        const bool quitWaiting = PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(stop == Stop::Quit, quitWaiting);
        if (quitWaiting)
            EXPECT_EQ(7u, quit.wParam);
        EXPECT_EQ(0u, boxes.Count());
        frame->DestroyWindow();
    }
}

TEST(PrintPreview, StepsPagesShowsOneOrTwoZoomsAndGivesTheFrameBackOnClose) {
    NoServer none; // the preview needs no printer: it lays out on the default page
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    RecordingMessageBoxSink boxes;
    ResourceModule resources;
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Make());
    CPagesView* view = frame->view;
    view->pages = 3;
    driver.RunUntilIdle();

    view->OnFilePrintPreview();
    driver.RunUntilIdle();
    auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview, frame->GetActiveView());
    EXPECT_FALSE(frame->bar.IsWindowVisible()); // the frame's bars and view are hidden
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_TRUE(frame->IsInPreviewMode());
    ASSERT_TRUE(preview->m_pToolBar);
    EXPECT_TRUE(preview->m_pToolBar->IsWindowVisible());
    EXPECT_EQ(0u, boxes.Count());

    // The default page: A4 portrait, the sheet framed with the first page's colour drawn.
    EXPECT_EQ(1u, preview->GetCurrentPage());
    EXPECT_EQ(1u, preview->GetPagesDisplayed());
    CRect page = preview->GetPageRect(0);
    EXPECT_NEAR(double(page.Height() - 3) / double(page.Width() - 3), 297.0 / 210.0, 0.02);
    EXPECT_EQ("ﾍﾟｰｼﾞ 1", preview->GetPageNumberText());
    POINT quarter = DesktopDriver::ScreenPointOf(preview->m_hWnd, page.left + page.Width() / 4,
                                                 page.top + page.Height() / 4);
    POINT rest = DesktopDriver::ScreenPointOf(preview->m_hWnd, page.left + page.Width() * 3 / 4,
                                              page.top + page.Height() * 3 / 4);
    EXPECT_EQ(kColours[0], desktop.ScreenPixel(quarter.x, quarter.y));
    EXPECT_EQ(RGB(255, 255, 255), desktop.ScreenPixel(rest.x, rest.y));
    ASSERT_TRUE(desktop.WriteWindowPng(frame->m_hWnd, test::ArtifactPath("preview-page1.png")));

    // The toolbar's buttons follow the preview's update handlers.
    HWND bar = preview->m_pToolBar->m_hWnd;
    preview->m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, AFX_ID_PREVIEW_PREV)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(bar, AFX_ID_PREVIEW_NEXT)));
    EXPECT_EQ("2 ﾍﾟｰｼﾞ(&T)", GetWindowTextOf(GetDlgItem(bar, AFX_ID_PREVIEW_NUMPAGE)));

    CCmdUIState prev, next;
    preview->OnUpdatePrevPage(&prev);
    preview->OnUpdateNextPage(&next);
    EXPECT_FALSE(prev.enabled);
    EXPECT_TRUE(next.enabled);

    // Next page (by the toolbar's command), then the last page: next is greyed there.
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    driver.RunUntilIdle();
    EXPECT_EQ(2u, preview->GetCurrentPage());
    EXPECT_EQ(kColours[1], desktop.ScreenPixel(quarter.x, quarter.y));
    preview->OnNextPage();
    preview->OnNextPage(); // past the last page it stays there
    driver.RunUntilIdle();
    EXPECT_EQ(3u, preview->GetCurrentPage());
    CCmdUIState atEnd;
    preview->OnUpdateNextPage(&atEnd);
    EXPECT_FALSE(atEnd.enabled);

    // Two pages: the last one cannot start a pair, so the pair is pages 2 and 3.
    preview->OnPrevPage();
    preview->OnNumPageChange();
    driver.RunUntilIdle();
    EXPECT_EQ(2u, preview->GetPagesDisplayed());
    EXPECT_EQ("ﾍﾟｰｼﾞ 2-3", preview->GetPageNumberText());
    CRect left = preview->GetPageRect(0), right = preview->GetPageRect(1);
    EXPECT_LT(left.right, right.left);
    EXPECT_EQ(left.Size(), right.Size());
    POINT l = DesktopDriver::ScreenPointOf(preview->m_hWnd, left.left + left.Width() / 4,
                                           left.top + left.Height() / 4);
    POINT r = DesktopDriver::ScreenPointOf(preview->m_hWnd, right.left + right.Width() / 4,
                                           right.top + right.Height() / 4);
    EXPECT_EQ(kColours[1], desktop.ScreenPixel(l.x, l.y));
    EXPECT_EQ(kColours[2], desktop.ScreenPixel(r.x, r.y));
    ASSERT_TRUE(desktop.WriteWindowPng(frame->m_hWnd, test::ArtifactPath("preview-two-pages.png")));
    CCmdUIState pagesButton;
    preview->OnUpdateNumPageChange(&pagesButton);
    EXPECT_TRUE(pagesButton.enabled);
    EXPECT_EQ("1 ﾍﾟｰｼﾞ(&O)", pagesButton.text);
    preview->m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ("1 ﾍﾟｰｼﾞ(&O)", GetWindowTextOf(GetDlgItem(bar, AFX_ID_PREVIEW_NUMPAGE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(bar, AFX_ID_PREVIEW_PREV)));

    // Zoom: three states, one page while zoomed; each state shows the sheet larger.
    int widths[3] = {left.Width(), 0, 0};
    preview->OnZoomIn();
    driver.RunUntilIdle();
    EXPECT_EQ(1u, preview->GetZoomState());
    EXPECT_EQ(1u, preview->GetPagesDisplayed());
    widths[1] = preview->GetPageRect(0).Width();
    ASSERT_TRUE(desktop.WriteWindowPng(frame->m_hWnd, test::ArtifactPath("preview-zoom-middle.png")));
    preview->OnZoomIn();
    driver.RunUntilIdle();
    EXPECT_EQ(2u, preview->GetZoomState());
    widths[2] = preview->GetPageRect(0).Width();
    ASSERT_TRUE(desktop.WriteWindowPng(frame->m_hWnd, test::ArtifactPath("preview-zoom-in.png")));
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], widths[2]);
    // Zoomed all the way in, the sheet shows at the screen's resolution: 210 mm at 96 dpi.
    EXPECT_NEAR(widths[2] - 3, 210.0 / 25.4 * 96, 3);
    CCmdUIState zoomIn;
    preview->OnUpdateZoomIn(&zoomIn);
    EXPECT_FALSE(zoomIn.enabled);
    preview->OnZoomIn(); // nothing past the closest state
    EXPECT_EQ(2u, preview->GetZoomState());
    preview->OnZoomOut();
    preview->OnZoomOut();
    driver.RunUntilIdle();
    EXPECT_EQ(0u, preview->GetZoomState());
    EXPECT_EQ(2u, preview->GetPagesDisplayed()); // back to the pair
    CCmdUIState zoomOut;
    preview->OnUpdateZoomOut(&zoomOut);
    EXPECT_FALSE(zoomOut.enabled);

    // Close: the bar and the view come back, the view is active again, the preview is gone.
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    driver.RunUntilIdle();
    EXPECT_FALSE(frame->IsInPreviewMode());
    EXPECT_EQ(view, frame->GetActiveView());
    EXPECT_EQ(view, frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)));
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_TRUE(frame->bar.IsWindowVisible());
    EXPECT_EQ(nullptr, frame->GetDlgItem(int(AFX_IDW_PREVIEW_BAR)));
    EXPECT_EQ(1, view->ended); // the preview's end lets the view finish printing
    CRect vr;
    view->GetWindowRect(&vr);
    frame->ScreenToClient(&vr);
    EXPECT_EQ(30, vr.top);
    ASSERT_TRUE(desktop.WriteWindowPng(frame->m_hWnd, test::ArtifactPath("preview-closed.png")));
    EXPECT_EQ(0u, boxes.Count());
    frame->DestroyWindow();
}

TEST(PrintPreview, ClosingTheFrameClosesThePreviewFirst) {
    NoServer none;
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    ResourceModule resources;
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Make());
    frame->view->OnFilePrintPreview();
    driver.RunUntilIdle();
    ASSERT_TRUE(frame->IsInPreviewMode());
    frame->SendMessage(WM_CLOSE);
    driver.RunUntilIdle();
    ASSERT_TRUE(IsWindow(frame->m_hWnd));
    EXPECT_FALSE(frame->IsInPreviewMode());
    EXPECT_TRUE(frame->view->IsWindowVisible());
    frame->DestroyWindow();
}

TEST(PrintInfo, PageRangeLivesInItsDialog) {
    HeadlessDesktop desktop;
    CPrintInfo info;
    ASSERT_TRUE(info.m_pPD);
    EXPECT_NE(nullptr, dynamic_cast<CPrintDialog*>(info.m_pPD)); // the common dialog, not the bare record
    EXPECT_EQ(1u, info.GetMinPage());
    EXPECT_EQ(0xFFFFu, info.GetMaxPage());
    info.SetMinPage(2);
    info.SetMaxPage(7);
    EXPECT_EQ(2u, info.m_pPD->m_pd.nMinPage);
    EXPECT_EQ(7u, info.GetMaxPage());
    EXPECT_TRUE(info.m_bContinuePrinting);
    EXPECT_FALSE(info.m_bPreview);
    EXPECT_EQ(nullptr, info.m_lpUserData);
}

} // namespace
