#include "RecordingWindow.h"

#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

using test::MakeWindow;
using test::Take;
using Strings = std::vector<std::string>;

class ModalLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterRecordingClass();
        test::Log().clear();
    }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(ModalLoop, TheOwnerIsDisabledWhileTheLoopRuns) {
    HWND owner = MakeWindow("owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200);
    driver.RunUntilIdle();
    bool done = false;
    bool ownerEnabledInside = true;
    HWND box = nullptr;
    desktop.WhenIdle([&] {
        ownerEnabledInside = IsWindowEnabled(owner);
        Take();
        DesktopMouseButton(POINT{10, 10}, MouseButton::Left, true); // on the owner: ignored
        DesktopMouseButton(POINT{10, 10}, MouseButton::Left, false);
        DesktopMouseButton(POINT{410, 110}, MouseButton::Left, true); // on the box
        DesktopMouseButton(POINT{410, 110}, MouseButton::Left, false);
    });
    desktop.WhenIdle([&] { done = true; });
    {
        CModalOwnerScope scope(owner);
        box = MakeWindow("box", WS_POPUP | WS_VISIBLE, 400, 100, 100, 50, owner);
        EXPECT_EQ(GetActiveWindow(), box);
        EXPECT_TRUE(RunNestedLoop([&] { return !done; }));
        DestroyWindow(box);
    }
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(Take("BUTTON"), (Strings{"box:LBUTTONDOWN", "box:LBUTTONUP"}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(ModalLoop, QuitEndsTheNestedLoopAndStaysForTheOuterOne) {
    desktop.WhenIdle([] { PostQuitMessage(5); });
    EXPECT_FALSE(RunNestedLoop([] { return true; }));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0) == FALSE);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(ModalLoop, WaitingForObjectsOrInput) {
    desktop.SetAutoAdvance(true);
    static bool ready = false;
    ready = false;
    struct Local {
        static bool Ready(void*) { return ready; }
    };
    void* one[] = {nullptr};
    uint64_t start = driver.Now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, one, Local::Ready, 200, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
    EXPECT_GE(driver.Now(), start + 200);
    ready = true;
    EXPECT_EQ(MsgWaitForMultipleObjects(1, one, Local::Ready, 200, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    ready = false;
    HWND w = MakeWindow("w", WS_POPUP, 0, 0, 10, 10);
    PostMessage(w, WM_APP, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, one, Local::Ready, 200, QS_ALLINPUT), DWORD(WAIT_OBJECT_0 + 1));
    EXPECT_EQ(MsgWaitForMultipleObjects(1, one, Local::Ready, 50, QS_KEY), DWORD(WAIT_TIMEOUT)); // not a key
}

TEST_F(ModalLoop, NonClientHitTestCodes) {
    HWND w = MakeWindow("w", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 100, 100, 300, 200);
    struct Case {
        int x, y, hit;
    } cases[] = {
        {250, 200, HTCLIENT},  {250, 110, HTCAPTION},     {101, 200, HTLEFT},
        {398, 200, HTRIGHT},   {250, 101, HTTOP},         {250, 298, HTBOTTOM},
        {101, 101, HTTOPLEFT}, {398, 298, HTBOTTOMRIGHT}, {50, 50, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
    // A press on the caption arrives as a non-client message.
    Take();
    driver.ClickAt(250, 110);
    EXPECT_TRUE(Take("LBUTTON").empty());
}
