#include "GtkFixture.h"

#include "platform/ui/system/Beep.h"
#include "platform/ui/classlib/Desktop.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/system/ModalLoop.h"

#include "platform/base/tests/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <thread>

extern "C" const char* __asan_default_options() {
    // GTK and fontconfig keep allocations for the life of the process.
    return "detect_leaks=0";
}

using namespace test;

namespace {

TEST_F(GtkBackend, FrameWithChildrenShowsWhatItPainted) {
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {100, 80, 500, 380}, kGrey);
    Make("red", WS_CHILD | WS_VISIBLE, {20, 20, 140, 120}, kRed, frame);
    HWND blue = Make("blue", WS_CHILD | WS_VISIBLE, {200, 100, 360, 260}, kBlue, frame);
    PumpUntil([&] { return ScreenShows(380, 300, kBlue) && ScreenShows(180, 150, kRed); });
    GdkPixbuf* shot = Screen();
    Save(shot, "gtk-frame.png");
    struct Case {
        const char* what;
        int x, y;
        COLORREF colour;
    } cases[] = {
        {"desktop left of the frame", 50, 200, RGB(0, 0, 0)},
        {"frame background", 110, 370, kGrey},
        {"red child", 180, 150, kRed},
        {"blue child", 380, 300, kBlue},
        {"between the children", 270, 120, kGrey},
        {"below the frame", 300, 420, RGB(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(shot, c.x, c.y), c.colour) << c.what;
    g_object_unref(shot);

    // What is invalidated is drawn again, and only that.
    SetWindowLongPtr(blue, GWL_USERDATA, LONG_PTR(kGreen));
    InvalidateRect(blue, nullptr, TRUE);
    PumpUntil([&] { return ScreenShows(380, 300, kGreen); });
    shot = Screen();
    Save(shot, "gtk-frame-repainted.png");
    EXPECT_EQ(Pixel(shot, 380, 300), kGreen);
    EXPECT_EQ(Pixel(shot, 180, 150), kRed);
    g_object_unref(shot);

    // Moved windows are shown where they now are.
    MoveWindow(frame, 300, 200, 400, 300, TRUE);
    PumpUntil([&] { return ScreenShows(380, 250, kRed) && ScreenShows(150, 150, RGB(0, 0, 0)); });
    shot = Screen();
    EXPECT_EQ(Pixel(shot, 380, 250), kRed);
    EXPECT_EQ(Pixel(shot, 150, 150), RGB(0, 0, 0));
    g_object_unref(shot);

    // A bigger window gets a bigger surface, and the new part is painted.
    MoveWindow(frame, 300, 200, 600, 500, TRUE);
    PumpUntil([&] { return ScreenShows(890, 690, kGrey); });
    shot = Screen();
    Save(shot, "gtk-frame-resized.png");
    EXPECT_EQ(Pixel(shot, 890, 690), kGrey);
    EXPECT_EQ(Pixel(shot, 380, 250), kRed);
    EXPECT_EQ(Pixel(shot, 905, 705), RGB(0, 0, 0));
    g_object_unref(shot);
}

TEST_F(GtkBackend, RealClicksAndTypingReachTheRightWindows) {
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400}, kGrey);
    Make("left", WS_CHILD | WS_VISIBLE, {10, 10, 190, 290}, kRed, frame);
    Make("right", WS_CHILD | WS_VISIBLE, {210, 10, 390, 290}, kBlue, frame);
    SetActiveWindow(frame);
    Pump(300);
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "350", "200", "click", "1"}), 0);
    PumpUntil([&] { return Count(WM_LBUTTONDOWN) >= 1; });
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "150", "250", "click", "1"}), 0);
    PumpUntil([&] { return Count(WM_LBUTTONDOWN) >= 2; });
    std::vector<std::string> clicks;
    for (const Event& e : g_events)
        if (e.message == WM_LBUTTONDOWN)
            clicks.push_back(e.window + "@" + std::to_string(GET_X_LPARAM(e.lParam)) + "," +
                             std::to_string(GET_Y_LPARAM(e.lParam)));
    EXPECT_EQ(clicks, (std::vector<std::string>{"right@40,90", "left@40,140"}));

    g_events.clear();
    ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "20", "Ab1 ;"}), 0);
    ASSERT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
    PumpUntil([&] { return Count(WM_CHAR) >= 6; });
    std::string typed;
    bool allLeft = true;
    for (const Event& e : g_events)
        if (e.message == WM_CHAR) {
            typed += char(e.wParam);
            allLeft = allLeft && e.window == "left";
        }
    EXPECT_EQ(typed, "Ab1 ;\r");
    EXPECT_TRUE(allLeft) << "characters go to the window with the focus";
    bool sawReturnKey = false;
    for (const Event& e : g_events)
        sawReturnKey = sawReturnKey || (e.message == WM_KEYDOWN && e.wParam == VK_RETURN);
    EXPECT_TRUE(sawReturnKey);

    g_events.clear();
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "350", "200", "click", "5"}), 0);
    PumpUntil([&] { return Count(WM_MOUSEWHEEL) >= 1; });
    int wheel = 0;
    for (const Event& e : g_events)
        if (e.message == WM_MOUSEWHEEL)
            wheel += GET_WHEEL_DELTA_WPARAM(e.wParam);
    EXPECT_EQ(wheel, -WHEEL_DELTA);
}

TEST_F(GtkBackend, PopupOpensAtItsScreenPositionWithoutActivation) {
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {50, 50, 450, 350}, kGrey);
    SetActiveWindow(frame);
    Pump(200);
    HWND popup = Make("popup", WS_POPUP, {600, 420, 720, 480}, kGreen, frame, WS_EX_TOOLWINDOW);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    PumpUntil([&] { return ScreenShows(601, 421, kGreen); });
    GdkPixbuf* shot = Screen();
    Save(shot, "gtk-popup.png");
    EXPECT_EQ(Pixel(shot, 601, 421), kGreen);
    EXPECT_EQ(Pixel(shot, 718, 478), kGreen);
    EXPECT_EQ(Pixel(shot, 598, 418), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(shot, 722, 482), RGB(0, 0, 0));
    g_object_unref(shot);
    EXPECT_EQ(GetActiveWindow(), frame);
    RECT work = desktop->WorkArea();
    EXPECT_EQ(work.right - work.left, 1024);
    EXPECT_EQ(work.bottom - work.top, 768);
}

TEST_F(GtkBackend, CaptureFollowsThePointerOutsideAndClipCursorConfinesIt) {
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {100, 100, 300, 300}, kGrey);
    SetActiveWindow(frame);
    Pump(300);
    SetCapture(frame);
    Pump(100);
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "600", "500"}), 0);
    PumpUntil([&] { return !g_events.empty() && GET_X_LPARAM(g_events.back().lParam) == 500; });
    ASSERT_FALSE(g_events.empty()) << "no move reached the captured window";
    EXPECT_EQ(g_events.back().window, "frame");
    EXPECT_EQ(GET_X_LPARAM(g_events.back().lParam), 500);
    EXPECT_EQ(GET_Y_LPARAM(g_events.back().lParam), 400);
    ReleaseCapture();
    Pump(100);

    RECT clip{100, 100, 300, 300};
    ClipCursor(&clip);
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "150", "150"}), 0);
    Pump(100);
    ASSERT_EQ(RunTool({"xdotool", "mousemove", "700", "700"}), 0);
    PumpUntil([&] {
        POINT q{};
        GetCursorPos(&q);
        return q.x == 299 && q.y == 299;
    });
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 299);
    EXPECT_EQ(p.y, 299);
    ClipCursor(nullptr);

    const int beeps = BeepCount();
    MessageBeep(MB_OK);
    EXPECT_EQ(BeepCount(), beeps + 1);
}

// Hover buttons poll GetCursorPos and WindowFromPoint to learn that the pointer has gone:
// leaving for a bare part of the screen must show there, for a frame and a tool popup alike.
TEST_F(GtkBackend, PointerLeavingOurWindowsIsSeenByThePollers) {
    struct Case {
        const char* name;
        DWORD exStyle;
    };
    const Case cases[] = {{"frame", 0}, {"tool", WS_EX_TOOLWINDOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = Make(c.name, WS_POPUP, {100, 100, 400, 300}, kGrey, nullptr, c.exStyle);
        HWND button = Make("button", WS_CHILD | WS_VISIBLE, {20, 20, 120, 60}, kRed, top);
        ShowWindow(top, c.exStyle ? SW_SHOWNOACTIVATE : SW_SHOW);
        ASSERT_TRUE(PumpUntil([&] { return ScreenShows(150, 150, kRed); }));
        const auto pointerAt = [](int x, int y) {
            POINT p{};
            GetCursorPos(&p);
            return p.x == x && p.y == y;
        };
        const struct Step {
            int x, y;
            bool ours;
        } steps[] = {{150, 140, true}, {700, 600, false}, {300, 250, true}, {1000, 20, false}};
        for (const Step& s : steps) {
            ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(s.x), std::to_string(s.y)}), 0);
            EXPECT_TRUE(PumpUntil([&] { return pointerAt(s.x, s.y); }, 3000))
                << "the pointer was not seen at " << s.x << "," << s.y;
            POINT p{};
            GetCursorPos(&p);
            const HWND under = WindowFromPoint(p);
            if (s.ours)
                EXPECT_EQ(GetAncestor(under, GA_ROOT), top) << s.x << "," << s.y;
            else
                EXPECT_EQ(under, nullptr) << s.x << "," << s.y;
        }
        EXPECT_EQ(WindowFromPoint(POINT{150, 140}), button);
        DestroyWindow(top);
        Pump(100);
    }
}

TEST_F(GtkBackend, MinimisedAndWorkAreaSizedWindows) {
    const RECT work = desktop->WorkArea();
    HWND full = Make("full", WS_POPUP | WS_VISIBLE, work, kBlue);
    Pump(300);
    struct Case {
        const char* what;
        int show; // 0: as it is
        COLORREF colour;
    } cases[] = {
        {"sized to the work area", 0, kBlue},
        {"minimised", SW_MINIMIZE, RGB(0, 0, 0)},
        {"restored", SW_RESTORE, kBlue},
    };
    for (const Case& c : cases) {
        if (c.show)
            ShowWindow(full, c.show);
        PumpUntil([&] { return ScreenShows(work.left + 1, work.top + 1, c.colour); });
        EXPECT_EQ(bool(IsIconic(full)), c.show == SW_MINIMIZE) << c.what;
        GdkPixbuf* shot = Screen();
        for (POINT p : {POINT{work.left + 1, work.top + 1}, POINT{work.right - 2, work.bottom - 2}})
            EXPECT_EQ(Pixel(shot, p.x, p.y), c.colour) << c.what << " at " << p.x << "," << p.y;
        g_object_unref(shot);
    }
}

TEST_F(GtkBackend, NestedLoopsServeRealInputAndPostsFromOtherThreads) {
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {100, 100, 300, 300}, kGrey);
    SetActiveWindow(frame);
    Pump(300);
    // A click while a nested loop runs (as in a dialog) is served by that loop; a post from
    // another thread ends it.
    std::atomic<bool> seen{false};
    std::thread poster([&] {
        for (int i = 0; i < 800 && !seen; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PostMessage(frame, WM_COMMAND, 4242, 0);
    });
    const pid_t clicker = Spawn({"xdotool", "sleep", "0.3", "mousemove", "150", "150", "click", "1"});
    bool clicked = false;
    const bool running = RunNestedLoop([&] {
        for (const Event& e : g_events)
            clicked = clicked || e.message == WM_LBUTTONDOWN;
        seen = clicked;
        for (const Event& e : g_events)
            if (e.message == WM_COMMAND && e.wParam == 4242)
                return false;
        return true;
    });
    poster.join();
    int status = 0;
    waitpid(clicker, &status, 0);
    EXPECT_TRUE(running);
    EXPECT_TRUE(clicked) << "the nested loop served the click";
}

TEST_F(GtkBackend, PostsFromAnotherThreadWakeTheLoop) {
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, kGrey);
    Pump(100);
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessage(frame, WM_CHAR, 'z', 0);
    });
    const uint64_t start = desktop->NowMs();
    MSG m;
    bool got = false;
    while (!got && desktop->NowMs() - start < 5000) {
        if (GetMessage(&m, nullptr, 0, 0) && m.message == WM_CHAR)
            got = true;
        else
            DispatchMessage(&m);
    }
    poster.join();
    EXPECT_TRUE(got);
    EXPECT_LT(desktop->NowMs() - start, 3000u);
}

// The window map for tests that drive a program from outside: written when MQ_WINDOW_MAP
// names a folder, kept up to date as windows move, and taken away with the desktop.
TEST_F(GtkBackend, WindowMapFollowsTheWindowsWhenAFolderIsNamed) {
    TempFolder maps;
    desktop.reset();
    setenv("MQ_WINDOW_MAP", maps.path().c_str(), 1);
    desktop = GtkDesktop::Open();
    unsetenv("MQ_WINDOW_MAP");
    ASSERT_TRUE(desktop);
    WNDCLASS wc; // a new desktop starts without classes
    wc.lpfnWndProc = ColourProc;
    wc.lpszClassName = "Colour";
    RegisterClass(&wc);
    const std::string file = maps / (std::to_string(getpid()) + ".map");
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, {100, 80, 500, 380}, kGrey);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, {20, 30, 140, 130}, kRed, frame);
    SetWindowLongPtr(child, GWLP_ID, 42);
    const std::string line = std::to_string(HandleValue(child)) + "\t" + std::to_string(HandleValue(frame)) +
                             "\tColour\t42\tchild\t";
    EXPECT_TRUE(PumpUntil([&] { return ReadAll(file).find(line + "120\t110\t240\t210\n") != std::string::npos; }))
        << ReadAll(file);
    SetWindowPos(frame, nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return ReadAll(file).find(line + "220\t130\t340\t230\n") != std::string::npos; }))
        << "the map follows the move: " << ReadAll(file);
    ShowWindow(child, SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return ReadAll(file).find("\tchild\t") == std::string::npos; }))
        << "a hidden window leaves the map";
    desktop.reset();
    EXPECT_FALSE(std::filesystem::exists(file)) << "the desktop took its map away";
}

TEST(Desktop, ProgramsGetRealWindowsWhereThereIsADisplay) {
    ASSERT_FALSE(XvfbSession::Display().empty());
    {
        CDesktop desktop;
        EXPECT_TRUE(desktop.IsReal());
        EXPECT_EQ(GetWindowBackend(), desktop.Backend());
        EXPECT_EQ(desktop.Backend()->ScreenRect().right, 1024);
    }
    const std::string display = XvfbSession::Display();
    unsetenv("DISPLAY");
    {
        CDesktop desktop;
        EXPECT_FALSE(desktop.IsReal()) << "no display: headless";
        EXPECT_EQ(GetWindowBackend(), desktop.Backend());
    }
    setenv("DISPLAY", display.c_str(), 1);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
