// The index sheet's preview on real windows (GTK on a private X server): screenshots of
// the first page, the second page and both pages land in test-artifacts/, and the
// thumbnails are checked on the screen where the sheet places them.
#include "browser/shell/tests/PrintFixtures.h"

#include "browser/shell/CaptionDialogBar.h"
#include "browser/shell/IndexPrintJob.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/DialogBar.h"

#include <cups/cups.h>

#include <cstdlib>
#include <filesystem>

using namespace printtest;

namespace {

class PrintPreviewGtk : public test::GtkBackend {
  protected:
    // The screen colour at the point (x, y) of the page, in printer dots (A4 at 300 dpi).
    static uint32_t PagePixel(GdkPixbuf* shot, CCustomPreviewView* preview, int page, double x, double y) {
        CRect r = preview->GetPageRect(UINT(page));
        POINT p{r.left + 1 + int(x * (r.Width() - 3) / 2480.0),
                r.top + 1 + int(y * (r.Height() - 3) / 3508.0)};
        ::ClientToScreen(preview->m_hWnd, &p);
        return FromColorRef(Pixel(shot, p.x, p.y));
    }
};

POINT QuarterPoint(int cell, int w, int h, int quarter) {
    RECT fit{};
    CalcFitRect(&fit, 620 - 96, 701 - 160, w, h, TRUE);
    const int fw = fit.right - fit.left, fh = fit.bottom - fit.top;
    return POINT{(cell % 4) * 620 + 80 + fit.left + fw * (quarter % 2 ? 3 : 1) / 4,
                 (cell / 4) * 701 + fit.top + fh * (quarter < 2 ? 1 : 3) / 4};
}

} // namespace

TEST_F(PrintPreviewGtk, IndexSheetPagesOnScreen) {
    const std::string missing =
        (std::filesystem::temp_directory_path() / "mq-no-print-server-gtk/cups.sock").string();
    ::setenv("CUPS_SERVER", missing.c_str(), 1);
    cupsSetServer(missing.c_str());
    Modules modules;
    ASSERT_TRUE(modules.pictures && modules.texts);
    CWinApp app("Marlquin");
    TempFolder temp;
    std::vector<StoredItem> items;
    for (int i = 0; i < 21; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d.bmp", i);
        WriteQuarterBmp(temp.path() + "/" + name, i % 2 ? 120 : 160, i % 2 ? 160 : 120);
        items.push_back({name});
    }
    std::filesystem::create_directory(temp.path() + "/zfolder");
    items.push_back({"zfolder"});
    auto* frame = new CPrintTestFrame;
    ASSERT_TRUE(frame->Make());
    app.m_pMainWnd = frame;
    CPrintTestView* view = frame->view;
    view->folder = temp.path();
    FillStore(view->store, temp.path(), items);
    PrintJobParams params = view->Params();
    view->manager.PrintPreview(&params);
    auto* preview = DYNAMIC_DOWNCAST(CCustomPreviewView, frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)));
    ASSERT_TRUE(preview);
    Pump(300);

    GdkPixbuf* shot = Screen();
    Save(shot, "print-preview-page1.png");
    for (int cell : {0, 1, 6, 19})
        for (int q = 0; q < 4; ++q) {
            POINT pt = QuarterPoint(cell, cell % 2 ? 120 : 160, cell % 2 ? 160 : 120, q);
            EXPECT_TRUE(Near(PagePixel(shot, preview, 0, pt.x, pt.y), kQuarters[q])) << cell << " " << q;
        }
    // The caption strip above the toolbar shows the title picture at its left.
    CCaptionDialogBar* strip = preview->GetCaptionStrip();
    ASSERT_TRUE(strip);
    CRect stripRect;
    strip->GetWindowRect(&stripRect);
    EXPECT_GT(stripRect.Height(), 20);
    g_object_unref(shot);

    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kNextPage, 0);
    Pump(200);
    shot = Screen();
    Save(shot, "print-preview-page2.png");
    EXPECT_EQ(2u, preview->GetCurrentPage());
    POINT pt = QuarterPoint(0, 160, 120, 3);
    EXPECT_TRUE(Near(PagePixel(shot, preview, 0, pt.x, pt.y), kQuarters[3]));
    g_object_unref(shot);

    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kPrevPage, 0);
    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kNumPage, 0);
    Pump(200);
    shot = Screen();
    Save(shot, "print-preview-two-pages.png");
    EXPECT_EQ(2u, preview->GetPagesDisplayed());
    pt = QuarterPoint(0, 160, 120, 0);
    EXPECT_TRUE(Near(PagePixel(shot, preview, 1, pt.x, pt.y), kQuarters[0]));
    g_object_unref(shot);

    preview->SendMessage(WM_COMMAND, CCustomPreviewView::kClose, 0);
    Pump(50);
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
