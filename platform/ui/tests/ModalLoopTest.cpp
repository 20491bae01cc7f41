#include "RecordingWindow.h"
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/classlib/Dialog.h"
#include "platform/ui/classlib/DrawnMessageBox.h"
#include "platform/ui/controls/Menus.h"

#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/ModalOwnerScope.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using test::MakeWindow;
using test::Take;
using Strings = std::vector<std::string>;

class ModalLoops : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterRecordingClass();
        test::Log().clear();
    }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(ModalLoops, TheOwnerIsDisabledWhileTheLoopRuns) {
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

TEST_F(ModalLoops, QuitEndsTheNestedLoopAndStaysForTheOuterOne) {
    desktop.WhenIdle([] { PostQuitMessage(5); });
    EXPECT_FALSE(RunNestedLoop([] { return true; }));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0) == FALSE);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(ModalLoops, WaitingForObjectsOrInput) {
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

TEST_F(ModalLoops, NonClientHitTestCodes) {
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

// The loop's own hooks: the filter sees each message first and may take it, the idle hook
// runs while the queue is empty, enter and leave bracket the loop, End() and the deadline
// end it.
TEST_F(ModalLoops, FilterIdleEnterLeaveAndTheWaysALoopEnds) {
    HWND w = MakeWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    driver.RunUntilIdle();
    Take();
    Strings seen;
    std::vector<LONG> idleCounts;
    ModalLoop loop;
    loop.OnEnter([&] {
            seen.push_back("enter");
            PostMessage(w, WM_APP + 1, 0, 0); // taken by the filter
            PostMessage(w, WM_APP + 2, 0, 0); // passed on
        })
        .SetFilter([&](MSG& m) {
            if (m.hwnd == w && m.message >= WM_APP)
                seen.push_back("filter " + std::to_string(m.message - WM_APP));
            return m.message == WM_APP + 1;
        })
        .SetIdle([&](LONG count) {
            idleCounts.push_back(count);
            if (count == 2 && idleCounts.size() == 3) {
                PostMessage(w, WM_APP + 3, 0, 0); // a message starts the count again
                return false;
            }
            if (count == 1 && idleCounts.size() > 3) {
                loop.End();
                return false;
            }
            return true;
        })
        .OnLeave([&](ModalLoopEnd how) { seen.push_back(how == ModalLoopEnd::Ended ? "leave ended" : "leave"); });
    EXPECT_EQ(loop.Run(), ModalLoopEnd::Ended);
    EXPECT_EQ(seen, (Strings{"enter", "filter 1", "filter 2", "filter 3", "leave ended"}));
    EXPECT_EQ(idleCounts, (std::vector<LONG>{0, 1, 2, 0, 1}));
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_EQ(ModalLoop::Depth(), 0);

    // The end condition is asked after each message; the deadline is on the window clock.
    bool stop = false;
    ModalLoop byCondition;
    byCondition.SetEndCondition([&] { return stop; });
    desktop.WhenIdle([&] { stop = true; });
    EXPECT_EQ(byCondition.Run(), ModalLoopEnd::Ended);

    desktop.SetAutoAdvance(true);
    uint64_t start = driver.Now();
    ModalLoop byDeadline;
    byDeadline.SetDeadline(start + 250);
    EXPECT_EQ(byDeadline.Run(), ModalLoopEnd::Deadline);
    EXPECT_EQ(driver.Now(), start + 250);
}

// Timers, paints and sends from other threads keep running inside a loop.
TEST_F(ModalLoops, TimersPaintsAndOtherThreadsRunInside) {
    desktop.SetAutoAdvance(true);
    HWND w = MakeWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    driver.RunUntilIdle();
    Take();
    SetTimer(w, 1, 100, nullptr);
    InvalidateRect(w, nullptr, FALSE);
    std::atomic<LRESULT> fromWorker{-1};
    std::thread worker([&] {
        fromWorker = SendMessage(w, WM_GETTEXTLENGTH, 0, 0);
        PostMessage(w, WM_NULL, 0, 0);
    });
    int timers = 0;
    ModalLoop loop;
    loop.SetFilter([&](MSG& m) {
            timers += m.message == WM_TIMER;
            return false;
        })
        .SetEndCondition([&] { return timers >= 3 && fromWorker.load() != -1; });
    EXPECT_EQ(loop.Run(), ModalLoopEnd::Ended);
    worker.join();
    KillTimer(w, 1);
    EXPECT_EQ(fromWorker.load(), 1);
    Strings log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "w:PAINT"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "w:TIMER"), timers);
}

// Ending an outer loop from inside an inner one: the inner one runs on until it ends itself,
// then the outer one ends at once.
TEST_F(ModalLoops, EndingAnOuterLoopWaitsForTheInnerOne) {
    Strings order;
    ModalLoop outer, inner;
    bool innerDone = false;
    inner.SetEndCondition([&] { return innerDone; });
    desktop.WhenIdle([&] {
        EXPECT_EQ(ModalLoop::Innermost(), &outer);
        inner.OnLeave([&](ModalLoopEnd) { order.push_back("inner left"); });
        desktop.WhenIdle([&] {
            EXPECT_EQ(ModalLoop::Depth(), 2);
            EXPECT_EQ(ModalLoop::Innermost(), &inner);
            EXPECT_EQ(inner.Outer(), &outer);
            outer.End();
            order.push_back("outer ended");
            desktop.WhenIdle([&] { innerDone = true; });
        });
        inner.Run();
    });
    outer.OnLeave([&](ModalLoopEnd) { order.push_back("outer left"); });
    EXPECT_EQ(outer.Run(), ModalLoopEnd::Ended);
    EXPECT_EQ(order, (Strings{"outer ended", "inner left", "outer left"}));
}


namespace {

constexpr UINT kAsk = 1500;
constexpr UINT kOpen = 100;
constexpr UINT kTrack = WM_APP + 20;

class CAskDialog : public CDialog {
  public:
    using CDialog::CDialog;
    std::function<void()> onAsk;

  protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        if (LOWORD(w) == kAsk && onAsk) {
            onAsk();
            return TRUE;
        }
        return CDialog::OnCommand(w, l);
    }
};

DialogTemplate AskTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.cx = 150;
    t.cy = 60;
    t.caption = "確認";
    t.controls.push_back(MakeDialogControl("Button", kAsk, BS_PUSHBUTTON | WS_TABSTOP, 7, 7, 60, 14, "確認"));
    t.controls.push_back(MakeDialogControl("Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 7, 60, 14, "OK"));
    return t;
}

// The class library's modal users nest on the one loop: a menu command opens a dialog, a
// button of the dialog opens a message box, and inside the box (or inside a menu tracked
// from the dialog) timers and paints run and the quit message is posted. Every loop on the
// way ends, and the application's own loop retrieves the quit message once.
TEST(ModalLoopUsers, QuitFromInsideNestedMenuDialogAndMessageBoxReachesTheOuterLoopOnce) {
    enum class QuitIn { MessageBox, MenuInDialog };
    for (QuitIn where : {QuitIn::MessageBox, QuitIn::MenuInDialog}) {
        SCOPED_TRACE(where == QuitIn::MessageBox ? "quit in the box" : "quit in a menu in the dialog");
        HeadlessDesktop desktop;
        DesktopDriver driver(desktop);
        desktop.SetAutoAdvance(true);
        HWND host = test::MakeHost(50, 50, 500, 400);
        driver.RunUntilIdle();
        HMENU menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, kOpen, "開く(&O)");
        DialogTemplate t = AskTemplate();
        CAskDialog dlg(&t, CWnd::FromHandle(host));
        HWND dialog = nullptr;
        Strings events;
        int timers = 0;
        INT_PTR dialogResult = 0;
        int boxResult = 0;
        auto at = [&](const std::string& what) { events.push_back(what + "@" + std::to_string(ModalLoop::Depth())); };
        // Chooses the first item of the menu being tracked.
        auto chooseFirstItem = [&] {
            desktop.WhenIdle([&] {
                at("menu");
                driver.SetAutoRun(false);
                driver.PressKey(VK_DOWN);
                driver.PressKey(VK_RETURN);
            });
        };
        auto timersThenQuit = [&] {
            desktop.WhenIdle([&] {
                at("inside");
                SetTimer(host, 5, 50, nullptr);
                InvalidateRect(host, nullptr, TRUE);
            });
        };
        test::Host().extra = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
            if (m == kTrack) {
                at("track");
                chooseFirstItem();
                TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, host, nullptr);
                return 0;
            }
            if (m == WM_COMMAND && LOWORD(w) == kOpen && !dialog) {
                at("command");
                // Once the dialog waits, its button is pressed.
                desktop.WhenIdle([&] {
                    dialog = dlg.m_hWnd;
                    PostMessage(GetDlgItem(dialog, kAsk), BM_CLICK, 0, 0);
                });
                dialogResult = dlg.DoModal();
                return 0;
            }
            if (m == WM_COMMAND && LOWORD(w) == kOpen) {
                at("command again");
                return 0;
            }
            if (m == WM_TIMER && w == 5) {
                at("timer");
                if (++timers == 2) {
                    KillTimer(host, 5);
                    PostQuitMessage(9);
                }
                return 0;
            }
            if (m == WM_PAINT)
                at("paint");
            return -12345;
        };
        dlg.onAsk = [&] {
            at("ask");
            timersThenQuit();
            if (where == QuitIn::MessageBox) {
                boxResult = ShowDrawnMessageBox(MessageBoxRequest{dialog, "続けますか？", "Marlquin", MB_OKCANCEL});
            } else {
                TrackPopupMenu(menu, TPM_LEFTALIGN, 120, 120, 0, dialog, nullptr);
            }
        };

        PostMessage(host, kTrack, 0, 0);
        MSG msg;
        int quits = 0;
        int pumped = 0;
        while (GetMessage(&msg, nullptr, 0, 0)) {
            ASSERT_LT(++pumped, 10000);
            PumpRetrievedMessage(msg);
        }
        ++quits;
        EXPECT_EQ(msg.wParam, 9u);
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            quits += msg.message == WM_QUIT;
        EXPECT_EQ(quits, 1);

        // The menu's loop is gone before its command arrives; the dialog, the box (or the
        // menu in the dialog) are one and two loops deep; timers and paints ran inside.
        Strings expected{"track@0", "menu@1", "command@0", "ask@1", "inside@2", "paint@2", "timer@2", "timer@2"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(dialogResult, -1);
        if (where == QuitIn::MessageBox)
            EXPECT_EQ(boxResult, IDOK);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_TRUE(IsWindowEnabled(host));
        EXPECT_EQ(ModalLoop::Depth(), 0);
        test::Host().extra = nullptr;
        DestroyMenu(menu);
    }
}

} // namespace
