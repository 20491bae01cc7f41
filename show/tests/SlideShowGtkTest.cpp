// The slide-show program on real windows (GTK on a private X server): the browser's three
// pictures arrive through the desktop's clipboard with the import's progress window, the
// frame shows them under its caption and menu bars, and the show plays over the whole
// screen. Screenshots land in test-artifacts/.
#include "show/MainFrame.h"
#include "show/RavendelApp.h"
#include "show/RavendelView.h"
#include "show/SlideWindow.h"

#include "browser/shell/ProgressDlg.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/Clipboard.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <cstdlib>
#include <functional>

namespace {

class SlideShowGtk : public test::GtkBackend {};

TEST_F(SlideShowGtk, TheListAndASlideOnTheWholeScreen) {
    TempFolder config, runtime, pictures;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    std::vector<std::string> files;
    const int sizes[3][2] = {{800, 450}, {300, 400}, {640, 480}};
    for (int i = 0; i < 3; ++i) {
        files.push_back(pictures / ("IM00000" + std::to_string(i + 1) + ".JPG"));
        ASSERT_TRUE(fixtures::WriteFile(files.back(), fixtures::MakeJpeg(sizes[i][0], sizes[i][1])));
    }
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_HDROP, MakeDropFilesBlock(files));
    ::CloseClipboard();

    CRavendelApp app;
    std::vector<std::string> args{"Ravendel", "/mqn", "/h1"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    app.SetCommandLine(int(argv.size()), argv.data());
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<ravendel::CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CRavendelView* view = frame->GetSlideView();
    ASSERT_NE(view, nullptr);
    frame->SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(PumpUntil([&] { return view->GetSlideCount() == 3; }));
    // The import's progress window over the frame, full, until it goes.
    if (CProgressDlg* progress = view->GetImportProgress()) {
        EXPECT_EQ(progress->GetPosition(), 3);
        Pump(100);
        GdkPixbuf* importing = Screen();
        Save(importing, "slideshow-import.png");
        RECT bar = progress->BarRect();
        ::MapWindowPoints(progress->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&bar), 2);
        EXPECT_EQ(Pixel(importing, (bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2), RGB(0, 0, 255))
            << "the bar drawn full in blue";
        g_object_unref(importing);
    }
    ASSERT_TRUE(PumpUntil([&] { return view->GetImportProgress() == nullptr; }));
    Pump(300);

    GdkPixbuf* list = Screen();
    Save(list, "slideshow-list.png");
    // The caption bar: its light background right of the title picture, the window's text
    // in white on the title; the menu bar's four buttons drawn from their pictures.
    CSlideCaptionBar& caption = frame->CaptionBar();
    RECT captionRect{};
    caption.GetWindowRect(&captionRect);
    EXPECT_EQ(Pixel(list, captionRect.right - 2, captionRect.bottom - 2), RGB(0xEB, 0xFF, 0xFF));
    const RECT title = ravendel::CMainFrame::GetLayoutRecord(1000, 0);
    int light = 0;
    for (int y = title.top + 5; y < title.bottom - 5; ++y)
        for (int x = title.left + 10; x < title.left + 80; ++x) {
            const COLORREF c = Pixel(list, captionRect.left + x, captionRect.top + y);
            light += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200;
        }
    EXPECT_GT(light, 10) << "the title text";
    CSlideMenuBar& menu = frame->MenuBar();
    for (int i = 0; i < menu.GetButtonCount(); ++i) {
        CRect r = menu.GetButtonRect(i);
        menu.ClientToScreen(&r);
        int drawn = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                drawn += Pixel(list, x, y) != RGB(255, 255, 255);
        EXPECT_GT(drawn, r.Width() * r.Height() / 10) << "menu button " << i;
    }
    // Each thumbnail stands at its slot's corner: a picture pixel in its middle, the grey
    // fill above a wide picture.
    for (int i = 0; i < 3; ++i) {
        const RECT slot = CRavendelView::SlotRect(i);
        POINT middle{slot.left + 32, slot.top + 32}, corner{slot.left + 1, slot.top + 1};
        view->ClientToScreen(&middle);
        view->ClientToScreen(&corner);
        EXPECT_NE(Pixel(list, middle.x, middle.y), RGB(47, 47, 47)) << i;
        if (sizes[i][0] > sizes[i][1]) {
            EXPECT_EQ(Pixel(list, corner.x, corner.y), RGB(47, 47, 47)) << i;
        }
    }
    g_object_unref(list);

    // Alt+E's command opens the Edit menu under its button of the drawn menu bar.
    static std::function<void()> inMenu;
    RECT popup{};
    inMenu = [&] {
        popup = RECT{};
        if (HWND p = CurrentMenuPopup())
            ::GetWindowRect(p, &popup);
        GdkPixbuf* open = Screen();
        Save(open, "slideshow-menu.png");
        g_object_unref(open);
        EndMenu();
    };
    ::SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        inMenu();
    });
    frame->SendMessage(WM_COMMAND, 1118, 0);
    CRect edit = menu.GetButtonRect(1);
    menu.ClientToScreen(&edit);
    EXPECT_EQ(popup.left, edit.left);
    EXPECT_EQ(popup.top, edit.bottom);
    EXPECT_GT(popup.bottom - popup.top, 50) << "the Edit menu's items";
    inMenu = nullptr;
    Pump(100);

    view->Play();
    CSlideWindow* show = view->GetShowWindow();
    ASSERT_NE(show, nullptr);
    Pump(500);
    GdkPixbuf* slide = Screen();
    Save(slide, "slideshow-slide.png");
    const int width = gdk_pixbuf_get_width(slide), height = gdk_pixbuf_get_height(slide);
    RECT r{};
    show->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    // 800 x 450 fitted to the screen: black bars above and below (on a screen narrower than
    // 16:9), the picture in the middle, and nothing of the list shows through.
    const RECT fit = FitRect(width, height, 800, 450);
    if (fit.top > 2) {
        EXPECT_EQ(Pixel(slide, width / 2, fit.top / 2), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(slide, 60, height - fit.top / 2), RGB(0, 0, 0));
    }
    EXPECT_NE(Pixel(slide, width / 2, height / 2), RGB(0, 0, 0));
    g_object_unref(slide);

    show->SendMessage(WM_CLOSE);
    Pump(50);
    EXPECT_FALSE(view->IsShowRunning());
    frame->DestroyWindow();
    Pump(50);
    app.ExitInstance();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
