#include "RecordingWindow.h"

#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using test::MakeWindow;
using test::Take;
using Strings = std::vector<std::string>;

class MessageQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterRecordingClass();
        test::Log().clear();
    }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(MessageQueue, AWorkerPostWakesTheWaitingLoop) {
    constexpr UINT kFolderDone = 0x8101;
    HWND view = MakeWindow("view", WS_POPUP, 0, 0, 10, 10);
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(view, kFolderDone, 3, 0x7FFFFFFFFFFFLL);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0)); // blocks until the worker posts
    worker.join();
    EXPECT_EQ(msg.hwnd, view);
    EXPECT_EQ(msg.message, kFolderDone);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.lParam, 0x7FFFFFFFFFFFLL); // 64-bit parameters survive the queue
}

TEST_F(MessageQueue, SendFromAnotherThreadWaitsForTheUiThread) {
    struct Local {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_USER + 5) {
                // Runs on the user-interface thread.
                return InSendMessage() ? LRESULT(w * 2) : -1;
            }
            return DefWindowProc(h, m, w, l);
        }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = Local::Proc;
    wc.lpszClassName = "Doubler";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "Doubler", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    std::atomic<LRESULT> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = SendMessage(w, WM_USER + 5, 21, 0);
        done = true;
    });
    // Not answered until the UI thread looks at its queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done.load());
    MSG msg;
    while (!done.load()) {
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(SendMessage(w, WM_USER + 5, 1, 0), -1); // same thread: called directly
}

TEST_F(MessageQueue, PostedThenPaintThenTimer) {
    HWND w = MakeWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    driver.RunUntilIdle();
    SetTimer(w, 9, 100, nullptr);
    desktop.AdvanceClock(150);
    InvalidateRect(w, nullptr, TRUE);
    PostMessage(w, WM_APP + 1, 0, 0);
    PostMessage(w, WM_USER + 1, 0, 0);
    std::vector<UINT> order;
    MSG msg;
    for (int i = 0; i < 4 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP + 1, WM_USER + 1, WM_PAINT, WM_TIMER}));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueue, PeekRemovesARangeAndFindsOneControlsButtonUp) {
    HWND top = MakeWindow("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND button = MakeWindow("button", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
    HWND other = MakeWindow("other", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, 2);
    driver.RunUntilIdle();
    struct Posted {
        HWND w;
        UINT m;
    } posted[] = {{top, WM_MOUSEMOVE},      {other, WM_LBUTTONUP},   {top, WM_APP},
                  {button, WM_LBUTTONDOWN}, {top, WM_MBUTTONDBLCLK}, {top, WM_MOUSEWHEEL},
                  {button, WM_LBUTTONUP},   {top, WM_KEYDOWN}};
    for (const Posted& p : posted)
        PostMessage(p.w, p.m, 0, 0);
    MSG msg;
    // A button-up for one control only, left in the queue.
    ASSERT_TRUE(PeekMessage(&msg, button, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, button);
    EXPECT_FALSE(PeekMessage(&msg, top, WM_KEYDOWN + 1, WM_KEYDOWN + 1, PM_NOREMOVE));
    int removed = 0;
    while (PeekMessage(&msg, nullptr, 0x200, 0x209, PM_REMOVE))
        ++removed;
    EXPECT_EQ(removed, 5);
    std::vector<UINT> left;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        left.push_back(msg.message);
    EXPECT_EQ(left, (std::vector<UINT>{WM_APP, WM_MOUSEWHEEL, WM_KEYDOWN}));
}

TEST_F(MessageQueue, TimersFireOnVirtualTime) {
    HWND w = MakeWindow("w", WS_POPUP, 0, 0, 10, 10);
    static std::vector<std::pair<UINT_PTR, uint64_t>> fired;
    fired.clear();
    struct Local {
        static void Proc(HWND, UINT, UINT_PTR id, DWORD) { fired.push_back({id, WindowClockMs()}); }
    };
    uint64_t start = driver.Now();
    SetTimer(w, 1, 100, Local::Proc);
    SetTimer(w, 2, 250, Local::Proc);
    driver.Advance(520);
    std::vector<std::pair<UINT_PTR, uint64_t>> expected = {
        {1, start + 100}, {1, start + 200}, {2, start + 250}, {1, start + 300},
        {1, start + 400}, {1, start + 500}, {2, start + 500}};
    EXPECT_EQ(fired, expected);
    fired.clear();
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    SetTimer(w, 2, 40, Local::Proc); // setting an existing timer restarts it
    driver.Advance(100);
    EXPECT_EQ(fired, (std::vector<std::pair<UINT_PTR, uint64_t>>{{2, start + 560}, {2, start + 600}}));
    DestroyWindow(w);
    fired.clear();
    driver.Advance(1000);
    EXPECT_TRUE(fired.empty()); // a window's timers go with it
}

TEST_F(MessageQueue, ThreadMessagesAndQuit) {
    EXPECT_TRUE(PostThreadMessage(GetUiThreadId(), WM_APP + 3, 1, 2));
    EXPECT_FALSE(PostThreadMessage(GetUiThreadId() + 1, WM_APP + 3, 1, 2));
    PostQuitMessage(7);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, WM_APP + 3u);
    // The quit message comes whatever the filter says.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, HooksObserveMessagesSentToAWindow) {
    static std::vector<std::pair<HWND, UINT>> seen;
    seen.clear();
    struct Local {
        static LRESULT Hook(int code, WPARAM w, LPARAM l) {
            auto* c = reinterpret_cast<CWPSTRUCT*>(l);
            if (code == HC_ACTION && c->message == WM_SIZE)
                seen.push_back({c->hwnd, c->message});
            return CallNextHookEx(nullptr, code, w, l);
        }
    };
    HWND owner = MakeWindow("owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, Local::Hook, nullptr, GetUiThreadId());
    ASSERT_TRUE(hook);
    MoveWindow(owner, 0, 0, 200, 150, TRUE);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, owner);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    MoveWindow(owner, 0, 0, 100, 100, TRUE);
    EXPECT_EQ(seen.size(), 1u);
}

namespace {

constexpr UINT kStartModal = WM_APP + 10;
constexpr UINT kEndModal = WM_APP + 11;

class CModalHost : public CWnd {
  public:
    bool postEnd = true;
    std::vector<std::string> events;

  protected:
    LRESULT OnStartModal(WPARAM, LPARAM) {
        events.push_back("enter");
        if (postEnd)
            ::PostMessage(m_hWnd, kEndModal, 42, 0);
        int r = RunModalLoop();
        events.push_back("leave " + std::to_string(r));
        return r;
    }
    LRESULT OnEndModal(WPARAM w, LPARAM) {
        events.push_back("end");
        EndModalLoop(int(w));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModalHost, CWnd)
ON_MESSAGE(kStartModal, OnStartModal)
ON_MESSAGE(kEndModal, OnEndModal)
END_MESSAGE_MAP()

} // namespace

TEST_F(MessageQueue, AModalLoopRunsInsideASendMessageHandler) {
    CModalHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(host.SendMessage(kStartModal), 42);
    EXPECT_EQ(host.events, (Strings{"enter", "end", "leave 42"}));

    // A quit message ends the nested loop and stays for the outer one.
    host.events.clear();
    host.postEnd = false;
    desktop.WhenIdle([] { PostQuitMessage(3); });
    EXPECT_EQ(host.SendMessage(kStartModal), -1);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

namespace {
int g_released = 0;
void ReleaseText(LPARAM l) {
    delete reinterpret_cast<std::string*>(intptr_t(l));
    ++g_released;
}
} // namespace

// A posted message that owns its lParam frees it exactly once: by the receiver when it
// arrives, by the queue when its window goes first.
TEST_F(MessageQueue, OwnedParametersAreFreedWhenTheirWindowGoesFirst) {
    constexpr UINT kDriveText = WM_APP + 7;
    struct Case {
        const char* name;
        bool peekFirst;      // looked at without removing before anything else
        bool destroyFirst;   // the window is gone before the loop retrieves the message
        int releasedByQueue; // how often the queue released the text
    };
    const Case cases[] = {
        {"delivered", false, false, 0},
        {"destroyed", false, true, 1},
        {"peeked then destroyed", true, true, 1},
        {"peeked then delivered", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_released = 0;
        HWND w = MakeWindow("drive", WS_POPUP, 0, 0, 10, 10);
        auto* text = new std::string("E:\\");
        ASSERT_TRUE(
            PostOwnedMessage(w, kDriveText, 0, LPARAM(reinterpret_cast<intptr_t>(text)), ReleaseText));
        MSG msg;
        if (c.peekFirst)
            ASSERT_TRUE(PeekMessage(&msg, nullptr, kDriveText, kDriveText, PM_NOREMOVE));
        if (c.destroyFirst)
            DestroyWindow(w);
        bool got = PeekMessage(&msg, nullptr, kDriveText, kDriveText, PM_REMOVE);
        EXPECT_EQ(got, !c.destroyFirst);
        if (got) {
            EXPECT_EQ(*reinterpret_cast<std::string*>(intptr_t(msg.lParam)), "E:\\");
            ReleaseText(msg.lParam); // the receiver's to free
            --g_released;
            DestroyWindow(w);
        }
        EXPECT_EQ(g_released, c.releasedByQueue);
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == kDriveText);
    }
    // No window, or one that is gone: refused, the caller keeps what it owns.
    HWND gone = MakeWindow("gone", WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    EXPECT_FALSE(PostOwnedMessage(gone, kDriveText, 0, 1, ReleaseText));
    EXPECT_FALSE(PostOwnedMessage(nullptr, kDriveText, 0, 1, ReleaseText));
    EXPECT_EQ(g_released, 0);
}

// Messages still queued when the desktop goes are released too.
TEST(MessageQueueTeardown, OwnedParametersAreFreedWithTheDesktop) {
    g_released = 0;
    {
        HeadlessDesktop desktop;
        test::RegisterRecordingClass();
        HWND w = MakeWindow("drive", WS_POPUP, 0, 0, 10, 10);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(PostOwnedMessage(
                w, WM_APP + 7, 0, LPARAM(reinterpret_cast<intptr_t>(new std::string("F:\\"))), ReleaseText));
    }
    EXPECT_EQ(g_released, 3);
}

// The window filter of PeekMessage: null takes everything, a window takes its own messages
// and its children's, -1 only what was posted to the thread itself.
TEST_F(MessageQueue, WindowFiltersChooseWhichMessagesCome) {
    const HWND threadOnly = HandleFromValue(uintptr_t(-1));
    HWND top = MakeWindow("top", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
    HWND other = MakeWindow("other", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50);
    driver.RunUntilIdle();
    struct Case {
        const char* what;
        HWND filter;
        bool paintPending;
        std::vector<std::pair<HWND, UINT>> expected;
    };
    const Case cases[] = {
        {"any", nullptr, false, {{child, WM_APP}, {other, WM_APP + 1}, {nullptr, WM_APP + 2}}},
        {"a window and its children", top, false, {{child, WM_APP}}},
        {"thread messages only", threadOnly, false, {{nullptr, WM_APP + 2}}},
        {"thread messages only, a window to paint", threadOnly, true, {{nullptr, WM_APP + 2}}},
        {"a window to paint", other, true, {{other, WM_APP + 1}, {other, WM_PAINT}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostMessage(child, WM_APP, 0, 0);
        PostMessage(other, WM_APP + 1, 0, 0);
        PostThreadMessage(GetUiThreadId(), WM_APP + 2, 0, 0);
        if (c.paintPending)
            InvalidateRect(other, nullptr, TRUE);
        std::vector<std::pair<HWND, UINT>> got;
        MSG msg;
        for (int i = 0; i < 5 && PeekMessage(&msg, c.filter, 0, 0, PM_REMOVE); ++i) {
            got.emplace_back(msg.hwnd, msg.message);
            DispatchMessage(&msg);
        }
        EXPECT_EQ(got, c.expected);
        driver.RunUntilIdle(); // the rest is dealt with before the next case
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}
