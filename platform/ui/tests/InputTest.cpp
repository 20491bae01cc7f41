#include "RecordingWindow.h"

#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/system/DesktopInput.h"

#include <gtest/gtest.h>

using test::MakeWindow;
using test::Take;
using Strings = std::vector<std::string>;

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterRecordingClass();
        WNDCLASS wc;
        wc.lpfnWndProc = test::RecordingProc;
        wc.lpszClassName = "PlainRecording"; // no CS_DBLCLKS
        RegisterClass(&wc);
        test::Log().clear();
    }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(Input, DoubleClicksNeedTheClassStyleTimeAndPlace) {
    struct Case {
        const char* cls;
        uint64_t pauseMs;
        int moveBy;
        Strings expected;
    } cases[] = {
        {"Recording", 100, 0, {"w:LBUTTONDOWN", "w:LBUTTONUP", "w:LBUTTONDBLCLK", "w:LBUTTONUP"}},
        {"Recording", 100, 1, {"w:LBUTTONDOWN", "w:LBUTTONUP", "w:LBUTTONDBLCLK", "w:LBUTTONUP"}},
        {"Recording", 600, 0, {"w:LBUTTONDOWN", "w:LBUTTONUP", "w:LBUTTONDOWN", "w:LBUTTONUP"}},
        {"Recording", 100, 5, {"w:LBUTTONDOWN", "w:LBUTTONUP", "w:LBUTTONDOWN", "w:LBUTTONUP"}},
        {"PlainRecording", 100, 0, {"w:LBUTTONDOWN", "w:LBUTTONUP", "w:LBUTTONDOWN", "w:LBUTTONUP"}},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindowEx(0, c.cls, "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
        driver.RunUntilIdle();
        driver.ClickAt(50, 50);
        driver.Advance(c.pauseMs);
        driver.ClickAt(50 + c.moveBy, 50);
        EXPECT_EQ(Take("BUTTON"), c.expected) << c.cls << " " << c.pauseMs << " " << c.moveBy;
        DestroyWindow(w);
        driver.Advance(1000); // no double click across cases
    }
}

TEST_F(Input, SetCursorComesBeforeEveryMouseMove) {
    MakeWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    driver.RunUntilIdle();
    Take();
    driver.MoveTo(10, 10);
    driver.MoveTo(20, 10);
    EXPECT_EQ(Take("MOUSE"), (Strings{"w:MOUSEMOVE", "w:MOUSEMOVE"}));
    driver.MoveTo(30, 10);
    EXPECT_EQ(Take(), (Strings{"w:SETCURSOR", "w:MOUSEMOVE"}));
    EXPECT_EQ(CursorShapeOf(GetCursor()), 32512u); // the class cursor
}

TEST_F(Input, CaptureKeepsTheMouseDuringADragOutside) {
    static HWND captured = nullptr;
    struct Local {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            LRESULT r = test::RecordingProc(h, m, w, l);
            if (m == WM_LBUTTONDOWN)
                SetCapture(h);
            if (m == WM_LBUTTONUP)
                ReleaseCapture();
            return r;
        }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = Local::Proc;
    wc.lpszClassName = "Dragger";
    RegisterClass(&wc);
    HWND target = CreateWindowEx(0, "Dragger", "target", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND other = MakeWindow("other", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    driver.RunUntilIdle();
    Take();
    driver.Drag(POINT{50, 50}, POINT{250, 50}, 2);
    Strings got = Take("target:");
    EXPECT_EQ(got.back(), "target:CAPTURECHANGED");
    Strings moves;
    for (auto& e : got)
        if (e.find("MOUSEMOVE") != std::string::npos || e.find("BUTTON") != std::string::npos)
            moves.push_back(e);
    EXPECT_EQ(moves, (Strings{"target:MOUSEMOVE", "target:LBUTTONDOWN", "target:MOUSEMOVE",
                              "target:MOUSEMOVE", "target:MOUSEMOVE", "target:LBUTTONUP"}));
    EXPECT_EQ(GetCapture(), nullptr);
    driver.MoveTo(250, 60);
    EXPECT_EQ(Take("MOUSEMOVE"), (Strings{"other:MOUSEMOVE"}));
    (void)other;
    (void)captured;
}

// Input that came while a window held the mouse, and is read after that window let it go
// (a menu chosen by key, then a quick click elsewhere), goes where the pointer is.
TEST_F(Input, MouseInputQueuedUnderACaptureThatEndsGoesWhereThePointerIs) {
    struct Local {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            LRESULT r = test::RecordingProc(h, m, w, l);
            if (m == WM_KEYDOWN && w == VK_RETURN)
                ReleaseCapture();
            if (m == WM_KEYDOWN && w == VK_TAB)
                SetCapture(FindWindow(nullptr, "third"));
            if (m == WM_KEYDOWN && w == VK_ESCAPE)
                DestroyWindow(h); // as a menu's popup goes
            return r;
        }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = Local::Proc;
    wc.lpszClassName = "KeyChooser";
    RegisterClass(&wc);
    MakeWindow("other", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    MakeWindow("third", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100);
    struct Case {
        int key;
        Strings expected;
    } cases[] = {
        // Let go: the click goes to the window under the pointer.
        {VK_RETURN, {"other:MOUSEMOVE", "other:LBUTTONDOWN", "other:LBUTTONUP"}},
        // Handed to another window: that window has it.
        {VK_TAB, {"third:MOUSEMOVE", "third:LBUTTONDOWN", "third:LBUTTONUP"}},
        // Gone with the key.
        {VK_ESCAPE, {"other:MOUSEMOVE", "other:LBUTTONDOWN", "other:LBUTTONUP"}},
    };
    for (const Case& c : cases) {
        HWND holder = CreateWindowEx(0, "KeyChooser", "holder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                     nullptr, nullptr, nullptr, nullptr);
        SetActiveWindow(holder);
        SetFocus(holder);
        driver.RunUntilIdle();
        SetCapture(holder);
        Take();
        // All of it arrives before any of it is read.
        DesktopKey(c.key, true);
        DesktopMouseMove(POINT{250, 50});
        DesktopMouseButton(POINT{250, 50}, MouseButton::Left, true);
        DesktopMouseButton(POINT{250, 50}, MouseButton::Left, false);
        driver.RunUntilIdle();
        Strings mouse;
        for (const std::string& e : Take())
            if (e.find("MOUSEMOVE") != std::string::npos || e.find("BUTTON") != std::string::npos)
                mouse.push_back(e);
        EXPECT_EQ(mouse, c.expected) << c.key;
        DesktopKey(c.key, false);
        ReleaseCapture();
        if (IsWindow(holder))
            DestroyWindow(holder);
        driver.Advance(1000);
    }
}

TEST_F(Input, TheWheelGoesToTheFocusAndUpToItsParent) {
    HWND top = MakeWindow("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    SetFocus(child);
    driver.RunUntilIdle();
    Take();
    driver.Wheel(500, 500, -2); // anywhere: the focus window gets it
    EXPECT_EQ(Take("WHEEL"), (Strings{"child:MOUSEWHEEL", "top:MOUSEWHEEL"}));
    struct Local {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_MOUSEWHEEL)
                test::Log().push_back("delta " + std::to_string(GET_WHEEL_DELTA_WPARAM(w)));
            return DefWindowProc(h, m, w, l);
        }
    };
    SetWindowLongPtr(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Local::Proc));
    driver.Wheel(10, 10, 1);
    EXPECT_EQ(Take("delta"), (Strings{"delta 120"}));
}

TEST_F(Input, KeysMakeCharactersAndModifierState) {
    HWND w = MakeWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(w);
    driver.RunUntilIdle();
    Take();
    driver.Type("aB1");
    EXPECT_EQ(Take("CHAR"), (Strings{"w:CHAR", "w:CHAR", "w:CHAR"}));
    static std::vector<unsigned> chars;
    static std::vector<bool> shiftSeen;
    chars.clear();
    shiftSeen.clear();
    struct Local {
        static LRESULT Proc(HWND h, UINT m, WPARAM wp, LPARAM l) {
            if (m == WM_CHAR) {
                chars.push_back(unsigned(wp));
                shiftSeen.push_back(GetKeyState(VK_SHIFT) < 0);
            }
            return DefWindowProc(h, m, wp, l);
        }
    };
    SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Local::Proc));
    driver.Type("aB 1日");
    EXPECT_EQ(chars, (std::vector<unsigned>{'a', 'B', ' ', '1', 0x65E5}));
    EXPECT_EQ(shiftSeen, (std::vector<bool>{false, true, false, false, false}));
    driver.KeyDown(VK_CONTROL);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    driver.KeyUp(VK_CONTROL);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

TEST_F(Input, DisabledWindowsGetNoInput) {
    HWND w = MakeWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    driver.RunUntilIdle();
    EnableWindow(w, FALSE);
    Take();
    driver.ClickAt(10, 10);
    driver.PressKey('A');
    EXPECT_TRUE(Take("BUTTON").empty());
    EXPECT_TRUE(Take("KEY").empty());
    EnableWindow(w, TRUE);
    driver.ClickAt(10, 10);
    EXPECT_EQ(Take("BUTTON"), (Strings{"w:LBUTTONDOWN", "w:LBUTTONUP"}));
}

TEST_F(Input, FocusAndActivationMessages) {
    HWND a = MakeWindow("a", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = MakeWindow("b", WS_OVERLAPPED | WS_VISIBLE, 200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    Take();
    driver.ClickAt(10, 10);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    Strings got = Take("FOCUS");
    EXPECT_EQ(got, (Strings{"b:KILLFOCUS", "a:SETFOCUS"}));
    HWND edit = MakeWindow("edit", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 1);
    SetFocus(edit);
    EXPECT_EQ(Take("FOCUS"), (Strings{"a:KILLFOCUS", "edit:SETFOCUS"}));
    driver.ClickIn(edit, 2, 2);
    EXPECT_EQ(Take("PARENTNOTIFY"), (Strings{"a:PARENTNOTIFY(LBUTTONDOWN)"}));
    DestroyWindow(edit);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Input, ClipCursorConfinesThePointer) {
    RECT clip{10, 10, 60, 60};
    ClipCursor(&clip);
    driver.MoveTo(200, 5);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 59);
    EXPECT_EQ(p.y, 10);
    ClipCursor(nullptr);
    driver.MoveTo(200, 5);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 200);
}
