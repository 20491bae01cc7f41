// The index sheet's print preview on the headless desktop: page by page, one or two pages,
// zoom, the caption strip and the toolbar, a record without a thumbnail, an empty view,
// and printing from the preview. The print bar's buttons.
#include "browser/shell/tests/PrintFixtures.h"

#include "browser/shell/CaptionBar.h"
#include "browser/shell/CaptionDialogBar.h"
#include "browser/shell/IndexPrintJob.h"
#include "browser/shell/PrintBar.h"
#include "browser/skin/HoverButton.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/DialogBar.h"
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

namespace {

// Points the client at a socket nobody listens on: the preview needs no printer.
struct NoServer {
    NoServer() {
        const std::string missing =
            (std::filesystem::temp_directory_path() / "mq-no-print-server-preview/cups.sock").string();
        ::setenv("CUPS_SERVER", missing.c_str(), 1);
        cupsSetServer(missing.c_str());
    }
    ~NoServer() {
        ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
};

struct PreviewSetup {
    NoServer none;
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
    ~PreviewSetup() {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    CCustomPreviewView* Preview() const {
        return DYNAMIC_DOWNCAST(CCustomPreviewView, frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)));
    }
    // The screen colour at the point (x, y) of the page, in printer dots (A4 at 300 dpi).
    uint32_t PagePixel(CCustomPreviewView* preview, int page, double x, double y) {
        CRect r = preview->GetPageRect(UINT(page));
        const double sx = (r.Width() - 3) / 2480.0, sy = (r.Height() - 3) / 3508.0;
        POINT p =
            DesktopDriver::ScreenPointOf(preview->m_hWnd, r.left + 1 + int(x * sx), r.top + 1 + int(y * sy));
        return FromColorRef(desktop.ScreenPixel(p.x, p.y));
    }
};

// The centre of cell i's picture box for a picture of w x h, in printer dots.
POINT CellPictureCentre(int i, int w, int h) {
    const int cellW = 620, cellH = 701;
    RECT fit{};
    CalcFitRect(&fit, cellW - 96, cellH - 160, w, h, TRUE);
    return POINT{(i % 4) * cellW + 80 + (fit.left + fit.right) / 2,
                 (i / 4) * cellH + (fit.top + fit.bottom) / 2};
}

std::string ArtifactPath(const std::string& name) {
    std::filesystem::create_directories("test-artifacts");
    return "test-artifacts/" + name;
}

} // namespace

TEST(PrintPreview, ShowsTheIndexSheetPageByPageAndPrintsFromItsToolbar) {
    PreviewSetup s;
    ASSERT_TRUE(s.modules.texts && s.modules.pictures) << LastResourceLibraryError();
    ASSERT_TRUE(s.Make());
    // 22 items: 21 pictures (the fourth without a thumbnail yet) and a folder; 20 cells
    // per page, so two pages.
    std::vector<StoredItem> items;
    for (int i = 0; i < 21; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d.bmp", i);
        WriteQuarterBmp(s.temp.path() + "/" + name, i % 2 ? 120 : 160, i % 2 ? 160 : 120);
        items.push_back({name, false, i != 3});
    }
    std::filesystem::create_directory(s.temp.path() + "/zfolder");
    items.push_back({"zfolder"});
    CPrintTestView* view = s.frame->view;
    FillStore(view->store, s.temp.path(), items);

    PrintJobParams params = view->Params();
    EXPECT_EQ(0, view->manager.PrintPreview(&params));
    CCustomPreviewView* preview = s.Preview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview, s.frame->GetActiveView());
    EXPECT_FALSE(view->IsWindowVisible());
    ASSERT_TRUE(preview->GetJob());
    ASSERT_TRUE(preview->GetParams());
    EXPECT_EQ(s.temp.path(), preview->GetParams()->folder);
    CCaptionDialogBar* strip = preview->GetCaptionStrip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(int(CCaptionDialogBar::kBarId), strip->GetDlgCtrlID());
    EXPECT_TRUE(strip->IsWindowVisible());
    ASSERT_TRUE(preview->m_pToolBar);
    EXPECT_EQ(int(AFX_IDW_PREVIEW_BAR), preview->m_pToolBar->GetDlgCtrlID());
    EXPECT_TRUE(preview->m_pToolBar->IsWindowVisible());
    CRect stripRect, barRect;
    strip->GetWindowRect(&stripRect);
    preview->m_pToolBar->GetWindowRect(&barRect);
    EXPECT_LE(stripRect.bottom, barRect.top + 1); // the strip above the toolbar
    // Activation leaves the focus out of the toolbar.
    if (CWnd* focus = CWnd::GetFocus()) {
        EXPECT_FALSE(preview->m_pToolBar->IsChild(focus));
    }

    s.driver.RunUntilIdle();
    EXPECT_EQ(1u, preview->GetCurrentPage());
    EXPECT_EQ(2, preview->GetJob()->GetPageCount());
    EXPECT_EQ(4, preview->GetJob()->GetColumns());
    EXPECT_EQ(5, preview->GetJob()->GetRows());
    ASSERT_TRUE(s.desktop.WriteWindowPng(s.frame->m_hWnd, ArtifactPath("preview-index-page1.png")));
    // The first cells show the thumbnails' top-left quarter near the top of their box and
    // the bottom-right one lower down; the record without a thumbnail leaves its box white.
    for (int i : {0, 1, 2, 5, 19}) {
        SCOPED_TRACE(i);
        const int w = i % 2 ? 120 : 160, h = i % 2 ? 160 : 120;
        POINT c = CellPictureCentre(i, w, h);
        RECT fit{};
        CalcFitRect(&fit, 620 - 96, 701 - 160, w, h, TRUE);
        const int qx = (fit.right - fit.left) / 4, qy = (fit.bottom - fit.top) / 4;
        EXPECT_TRUE(Near(s.PagePixel(preview, 0, c.x - qx, c.y - qy), kQuarters[0]));
        EXPECT_TRUE(Near(s.PagePixel(preview, 0, c.x + qx, c.y + qy), kQuarters[3]));
    }
    POINT missing = CellPictureCentre(3, 120, 160);
    EXPECT_TRUE(Near(s.PagePixel(preview, 0, missing.x, missing.y), 0xFFFFFF, 8));

    // Next page (2000): the 21st picture and the folder's icon; the rest of the page white.
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kNextPage, 0);
    s.driver.RunUntilIdle();
    EXPECT_EQ(2u, preview->GetCurrentPage());
    ASSERT_TRUE(s.desktop.WriteWindowPng(s.frame->m_hWnd, ArtifactPath("preview-index-page2.png")));
    {
        POINT c = CellPictureCentre(0, 160, 120);
        RECT fit{};
        CalcFitRect(&fit, 620 - 96, 701 - 160, 160, 120, TRUE);
        EXPECT_TRUE(
            Near(s.PagePixel(preview, 0, c.x - (fit.right - fit.left) / 4, c.y - (fit.bottom - fit.top) / 4),
                 kQuarters[0]));
        POINT empty = CellPictureCentre(6, 160, 120);
        EXPECT_TRUE(Near(s.PagePixel(preview, 0, empty.x, empty.y), 0xFFFFFF, 8));
    }
    // Past the last page it stays on it.
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kNextPage, 0);
    s.driver.RunUntilIdle();
    EXPECT_EQ(2u, preview->GetCurrentPage());
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kPrevPage, 0);
    s.driver.RunUntilIdle();
    EXPECT_EQ(1u, preview->GetCurrentPage());
    // Two pages (2002), then zoom in and out (2003, 2004).
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kNumPage, 0);
    s.driver.RunUntilIdle();
    EXPECT_EQ(2u, preview->GetPagesDisplayed());
    ASSERT_TRUE(s.desktop.WriteWindowPng(s.frame->m_hWnd, ArtifactPath("preview-index-two-pages.png")));
    EXPECT_TRUE(Near(
        s.PagePixel(preview, 1, CellPictureCentre(0, 160, 120).x - 80, CellPictureCentre(0, 160, 120).y - 60),
        kQuarters[0]));
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kZoomIn, 0);
    s.driver.RunUntilIdle();
    EXPECT_EQ(1u, preview->GetZoomState());
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kZoomIn, 0);
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kZoomIn, 0);
    EXPECT_EQ(2u, preview->GetZoomState());
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kZoomOut, 0);
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kZoomOut, 0);
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kZoomOut, 0);
    EXPECT_EQ(0u, preview->GetZoomState());

    // Print (2006): the preview closes, the view comes back, and the main window gets the
    // index-sheet command once the frame has its view again.
    s.frame->SendMessage(WM_COMMAND, CCustomPreviewView::kPrintIndex, 0);
    EXPECT_FALSE(s.Preview());
    EXPECT_EQ(view, s.frame->GetActiveView());
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_FALSE(s.frame->GetDescendantWindow(int(CCaptionDialogBar::kBarId)));
    EXPECT_TRUE(s.frame->commands.empty()); // posted, not sent
    s.driver.RunUntilIdle();
    EXPECT_EQ(std::vector<UINT>{CCustomPreviewView::kPrintIndexCommand}, s.frame->commands);
    EXPECT_EQ(0u, s.boxes.Count()) << (s.boxes.Count() ? s.boxes.Shown().back().text : "");
}

// An empty view previews one blank page; closing (2005) gives the frame back.
TEST(PrintPreview, AnEmptyViewPreviewsOneBlankPage) {
    PreviewSetup s;
    ASSERT_TRUE(s.Make());
    CPrintTestView* view = s.frame->view;
    PrintJobParams params = view->Params();
    EXPECT_EQ(0, view->manager.PrintPreview(&params));
    CCustomPreviewView* preview = s.Preview();
    ASSERT_TRUE(preview);
    s.driver.RunUntilIdle();
    EXPECT_EQ(1u, preview->GetCurrentPage());
    EXPECT_EQ(1, preview->GetJob()->GetPageCount());
    CRect page = preview->GetPageRect(0);
    EXPECT_GT(page.Width(), 50);
    EXPECT_TRUE(Near(s.PagePixel(preview, 0, 1240, 1754), 0xFFFFFF, 8));
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kNextPage, 0);
    s.driver.RunUntilIdle();
    EXPECT_EQ(1u, preview->GetCurrentPage());
    s.frame->SendMessage(WM_COMMAND, CCustomPreviewView::kClose, 0);
    EXPECT_FALSE(s.Preview());
    EXPECT_EQ(view, s.frame->GetActiveView());
    s.driver.RunUntilIdle();
    EXPECT_TRUE(s.frame->commands.empty());
    EXPECT_EQ(1, view->manager.PrintPreview(nullptr));
}

// Each print-bar button sends exactly its one command to the main window.
TEST(PrintBar, EachButtonSendsItsCommandToTheMainWindowOnce) {
    PreviewSetup s;
    ASSERT_TRUE(s.Make());
    CPrintBar bar;
    s.frame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(bar.Create(s.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, CPrintBar::kBarId));
    bar.EnableDocking(CBRS_ALIGN_TOP);
    s.frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    s.frame->RecalcLayout();
    s.driver.RunUntilIdle();
    EXPECT_TRUE(bar.IsCreated());
    CRect r;
    bar.GetWindowRect(&r);
    EXPECT_EQ(127, r.Width());
    EXPECT_EQ(40, r.Height());
    ASSERT_TRUE(bar.GetToolTip());
    EXPECT_EQ(3, int(::SendMessage(bar.GetToolTip(), TTM_GETTOOLCOUNT, 0, 0)));
    const UINT want[3] = {32776, 57607, 32777};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CHoverButton* b = bar.GetButton(i);
        ASSERT_TRUE(b);
        CRect br;
        b->GetWindowRect(&br);
        s.frame->commands.clear();
        s.driver.ClickAt(br.CenterPoint().x, br.CenterPoint().y);
        s.driver.RunUntilIdle();
        EXPECT_EQ(std::vector<UINT>{want[i]}, s.frame->commands);
    }
    // Docked, the rest of its row is painted white.
    s.frame->Invalidate();
    s.driver.RunUntilIdle();
    EXPECT_TRUE(Near(FromColorRef(s.desktop.ScreenPixel(r.right + 20, r.top + 20)), 0xFFFFFF, 8));
}

// The preview's caption strip: maximise goes to the main caption bar (which keeps the
// normal rectangle), minimise minimises the main window, restore and close do nothing,
// and dragging the strip moves the main window.
TEST(PrintPreview, TheCaptionStripHandsMaximiseToTheMainCaptionBar) {
    PreviewSetup s;
    ASSERT_TRUE(s.Make());
    s.desktop.SetWorkArea(RECT{40, 0, 1024, 740}); // a task bar on the left
    CCaptionBar caption;
    s.frame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(caption.Create(s.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    caption.EnableDocking(CBRS_ALIGN_TOP);
    s.frame->DockControlBar(&caption, AFX_IDW_DOCKBAR_TOP);
    s.frame->RecalcLayout();
    PrintJobParams params = s.frame->view->Params();
    s.frame->view->manager.PrintPreview(&params);
    CCustomPreviewView* preview = s.Preview();
    ASSERT_TRUE(preview);
    CCaptionDialogBar* strip = preview->GetCaptionStrip();
    ASSERT_TRUE(strip);
    strip->SetCaptionBar(&caption);
    s.driver.RunUntilIdle();
    EXPECT_FALSE(caption.IsWindowVisible()); // the preview hides the frame's bars
    CRect before;
    s.frame->GetWindowRect(&before);

    auto click = [&](int i) {
        CHoverButton* b = strip->GetButton(i);
        ASSERT_TRUE(b && b->IsWindowVisible()) << i;
        CRect r;
        b->GetWindowRect(&r);
        s.driver.ClickAt(r.CenterPoint().x, r.CenterPoint().y);
        s.driver.RunUntilIdle();
    };
    // Dragging the strip moves the main window with the cursor.
    CRect stripRect;
    strip->GetWindowRect(&stripRect);
    const POINT grab{stripRect.left + 200, stripRect.top + 10};
    s.driver.Drag(grab, POINT{grab.x + 30, grab.y + 20});
    s.driver.RunUntilIdle();
    CRect moved;
    s.frame->GetWindowRect(&moved);
    EXPECT_EQ(before.left + 30, moved.left);
    EXPECT_EQ(before.top + 20, moved.top);
    EXPECT_FALSE(strip->IsDragging());

    click(1); // maximise
    EXPECT_TRUE(caption.IsMaximised());
    CRect max;
    s.frame->GetWindowRect(&max);
    EXPECT_EQ(CRect(40, 0, 1024, 740), max);
    EXPECT_EQ(moved, caption.GetNormalRect());
    EXPECT_FALSE(strip->GetButton(1)->IsWindowVisible());
    click(2); // restore: nothing while the preview shows
    EXPECT_TRUE(caption.IsMaximised());
    click(3); // close: nothing either
    EXPECT_TRUE(::IsWindow(s.frame->m_hWnd));
    EXPECT_TRUE(s.Preview());
    click(0); // minimise
    EXPECT_TRUE(::IsIconic(s.frame->m_hWnd));
    EXPECT_TRUE(caption.IsMinimised());
    s.frame->ShowWindow(SW_RESTORE);
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kClose, 0);
    EXPECT_FALSE(s.Preview());
    EXPECT_TRUE(caption.IsWindowVisible());
}
