// The menu bar and the caption bar on real windows (GTK on a private X server), driven by
// xdotool: a menu opened with a click and an item chosen in it, and the main window moved
// by dragging its caption. The screenshots land in test-artifacts/.
#include "BarFrame.h"

#include "browser/skin/PictureModule.h"

#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/controls/Menus.h"

#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

using bartest::CBarFrame;

// What the timer that watches the open menu does, once: take the picture of the menu and
// click its eighth item ("select all" of the Edit menu).
struct MenuWatch {
    int ticks = 0;
    bool shot = false;
    pid_t clicker = 0;
    RECT popup{};
    GdkPixbuf* picture = nullptr;
};
MenuWatch g_watch;

GdkPixbuf* ScreenNow() {
    GdkWindow* root = gdk_get_default_root_window();
    return gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
}

void WatchMenu(HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = CurrentMenuPopup();
    if (!popup || g_watch.shot)
        return;
    // Give the server a few ticks to map and paint the popup.
    if (++g_watch.ticks < 6)
        return;
    g_watch.shot = true;
    ::GetWindowRect(popup, &g_watch.popup);
    g_watch.picture = ScreenNow();
    // Items: undo 22, separator 8, cut, copy, paste, delete 22 each, separator 8; then
    // "select all", below the popup's 2-pixel edge.
    const int x = g_watch.popup.left + 40;
    const int y = g_watch.popup.top + 2 + 22 + 8 + 4 * 22 + 8 + 11;
    g_watch.clicker = test::Spawn(
        {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "1"});
}

class BarsOnScreen : public test::GtkBackend {};

TEST_F(BarsOnScreen, AMenuOpensOnAClickAndTheWindowMovesByItsCaption) {
    CWinApp app("BarsOnScreen");
    AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
    HINSTANCE module = LoadResourceLibrary("Mossgrave.dll");
    ASSERT_NE(module, nullptr);
    SetPictureModule(module);
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Make(CRect(100, 100, 880, 650)));
    app.m_pMainWnd = frame;
    ::SetActiveWindow(frame->GetSafeHwnd());
    Pump(500);

    // The caption shows its title picture.
    {
        GdkPixbuf* shot = Screen();
        Save(shot, "bars-gtk.png");
        CBitmap title;
        ASSERT_TRUE(title.LoadBitmap(module, 311));
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, title.GetSafeHandle());
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                wrong += (GetPixel(memory, x, y) & 0xFFFFFF) != Pixel(shot, 100 + 3 + x, 100 + 2 + y);
        SelectObject(memory, old);
        DeleteDC(memory);
        EXPECT_EQ(wrong, 0);
        g_object_unref(shot);
    }

    // A click on "編集" opens its menu under the button; a click on an item chooses it.
    ASSERT_NE(::SetTimer(frame->GetSafeHwnd(), 77, 50, WatchMenu), 0u);
    CRect button = frame->menuBar.GetButtonRect(1);
    frame->menuBar.ClientToScreen(&button);
    const pid_t opener = test::Spawn({"xdotool", "mousemove", std::to_string(button.CenterPoint().x),
                                      std::to_string(button.CenterPoint().y), "sleep", "0.2", "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 15000));
    ::KillTimer(frame->GetSafeHwnd(), 77);
    int status = 0;
    waitpid(opener, &status, 0);
    if (g_watch.clicker)
        waitpid(g_watch.clicker, &status, 0);
    EXPECT_EQ(frame->commands, std::vector<UINT>{32779});
    ASSERT_TRUE(g_watch.picture);
    Save(g_watch.picture, "menubar-gtk-open.png");
    EXPECT_EQ(g_watch.popup.left, button.left);
    EXPECT_EQ(g_watch.popup.top, button.bottom);
    EXPECT_EQ(Pixel(g_watch.picture, g_watch.popup.left + 8, g_watch.popup.top + 30),
              GetSysColor(COLOR_MENU) & 0xFFFFFF);
    g_object_unref(g_watch.picture);
    Pump(200);
    EXPECT_EQ(CurrentMenuPopup(), nullptr);

    // Dragging the caption by (60, 40) moves the window by as much.
    const int x = 400, y = 115;
    ASSERT_EQ(RunTool({"xdotool",
                       "mousemove",
                       std::to_string(x),
                       std::to_string(y),
                       "sleep",
                       "0.2",
                       "mousedown",
                       "1",
                       "sleep",
                       "0.2",
                       "mousemove",
                       std::to_string(x + 20),
                       std::to_string(y + 10),
                       "sleep",
                       "0.2",
                       "mousemove",
                       std::to_string(x + 60),
                       std::to_string(y + 40),
                       "sleep",
                       "0.2",
                       "mouseup",
                       "1"}),
              0);
    ASSERT_TRUE(PumpUntil([&] {
        RECT r{};
        frame->GetWindowRect(&r);
        return r.left == 160 && r.top == 140 && !frame->captionBar.IsDragging();
    }));
    Pump(300);
    GdkPixbuf* moved = Screen();
    Save(moved, "captionbar-gtk-moved.png");
    // The title picture went with the window.
    EXPECT_NE(Pixel(moved, 160 + 3 + 150, 140 + 2 + 15), Pixel(moved, 100 + 3 + 150, 100 + 2 + 15));
    g_object_unref(moved);

    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    SetPictureModule(nullptr);
    AfxSetResourceHandle(nullptr);
}

// Sliding the pointer from one button to another while a menu is open switches menus on
// real pointer motion, and Escape closes the last one.
struct SlideWatch {
    CMenuBar* bar = nullptr;
    int stage = 0;
    int ticks = 0;
    std::vector<int> opened;
    pid_t tool = 0;
    GdkPixbuf* picture = nullptr;
};
SlideWatch g_slide;

void WatchSlide(HWND, UINT, UINT_PTR, DWORD) {
    SlideWatch& w = g_slide;
    const int open = CurrentMenuPopup() ? w.bar->GetOpenIndex() : -1;
    if (open < 0 || ++w.ticks < 6)
        return;
    if (w.stage == 0 && open == 0) {
        w.opened.push_back(open);
        CRect target = w.bar->GetButtonRect(2);
        w.bar->ClientToScreen(&target);
        const POINT c = target.CenterPoint();
        w.tool = test::Spawn({"xdotool", "mousemove", std::to_string(c.x - 60), std::to_string(c.y), "sleep",
                              "0.1", "mousemove", std::to_string(c.x - 20), std::to_string(c.y), "sleep",
                              "0.1", "mousemove", std::to_string(c.x), std::to_string(c.y)});
        w.stage = 1;
        w.ticks = 0;
    } else if (w.stage == 1 && open == 2) {
        w.opened.push_back(open);
        w.picture = ScreenNow();
        int status = 0;
        waitpid(w.tool, &status, 0);
        w.tool = test::Spawn({"xdotool", "key", "Escape"});
        w.stage = 2;
    }
}

TEST_F(BarsOnScreen, SlidingThePointerSwitchesMenus) {
    CWinApp app("BarsOnScreen");
    AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
    HINSTANCE module = LoadResourceLibrary("Mossgrave.dll");
    ASSERT_NE(module, nullptr);
    SetPictureModule(module);
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Make(CRect(100, 100, 880, 650)));
    app.m_pMainWnd = frame;
    ::SetActiveWindow(frame->GetSafeHwnd());
    Pump(500);
    g_slide.bar = &frame->menuBar;
    ASSERT_NE(::SetTimer(frame->GetSafeHwnd(), 78, 50, WatchSlide), 0u);
    CRect first = frame->menuBar.GetButtonRect(0);
    frame->menuBar.ClientToScreen(&first);
    const pid_t opener = test::Spawn({"xdotool", "mousemove", std::to_string(first.CenterPoint().x),
                                      std::to_string(first.CenterPoint().y), "sleep", "0.2", "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return g_slide.stage == 2 && !CurrentMenuPopup(); }, 15000));
    ::KillTimer(frame->GetSafeHwnd(), 78);
    int status = 0;
    waitpid(opener, &status, 0);
    waitpid(g_slide.tool, &status, 0);
    EXPECT_EQ(g_slide.opened, (std::vector<int>{0, 2}));
    EXPECT_EQ(frame->menuBar.GetOpenIndex(), -1);
    EXPECT_TRUE(frame->commands.empty());
    ASSERT_TRUE(g_slide.picture);
    Save(g_slide.picture, "menubar-gtk-switched.png");
    g_object_unref(g_slide.picture);

    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    SetPictureModule(nullptr);
    AfxSetResourceHandle(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
