// Tool tips on the virtual clock: shown after the pointer rests on a tool, gone after the
// auto-pop delay, a press or leaving the tool.
#include "platform/ui/tests/Artifacts.h"
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

namespace {

struct TipFixture : ::testing::Test {
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    HWND host = test::MakeHost(50, 50, 400, 300);
    HWND button = test::MakeControl(host, WC_BUTTON, "戻る", BS_PUSHBUTTON, 10, 10, 80, 24, 7);
    HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, host, nullptr, nullptr, nullptr);

    void SetUp() override {
        ASSERT_TRUE(tip);
        TOOLINFO byWindow;
        byWindow.uFlags = TTF_IDISHWND;
        byWindow.hwnd = host;
        byWindow.uId = UINT_PTR(HandleValue(button));
        byWindow.lpszText = const_cast<char*>("前のフォルダに戻る");
        SendMessage(tip, TTM_ADDTOOL, 0, LPARAM(reinterpret_cast<uintptr_t>(&byWindow)));
        TOOLINFO byRect;
        byRect.hwnd = host;
        byRect.uId = 2;
        byRect.rect = RECT{200, 100, 300, 200};
        byRect.lpszText = LPSTR_TEXTCALLBACK;
        SendMessage(tip, TTM_ADDTOOL, 0, LPARAM(reinterpret_cast<uintptr_t>(&byRect)));
        test::Host().extra = [](UINT m, WPARAM, LPARAM l) -> LRESULT {
            if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TTN_GETDISPINFO) {
                std::snprintf(reinterpret_cast<NMTTDISPINFO*>(l)->szText, 80, "%s", "撮影日時順");
                return 0;
            }
            return -12345;
        };
    }
    void TearDown() override { test::Host().extra = nullptr; }

    // Moves the pointer to a point of `over`'s client area and relays the move.
    void MoveOver(HWND over, int x, int y) {
        POINT p = DesktopDriver::ScreenPointOf(over, x, y);
        driver.MoveTo(p.x, p.y);
        MSG msg;
        msg.hwnd = over;
        msg.message = WM_MOUSEMOVE;
        msg.lParam = MAKELPARAM(x, y);
        SendMessage(tip, TTM_RELAYEVENT, 0, LPARAM(reinterpret_cast<uintptr_t>(&msg)));
    }
    bool Shown() const { return IsWindowVisible(tip) != FALSE; }
};

TEST_F(TipFixture, ShownAfterTheDelayAndGoneAfterTheAutoPop) {
    EXPECT_EQ(2, SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0));
    MoveOver(button, 20, 10);
    driver.Advance(499);
    EXPECT_FALSE(Shown());
    driver.Advance(2);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(desktop.WriteScreenPng(test::ArtifactPath("tooltip.png")));
    RECT r;
    GetWindowRect(tip, &r);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_GT(r.top, cursor.y) << "below the pointer";
    driver.Advance(4998);
    EXPECT_TRUE(Shown());
    driver.Advance(5);
    EXPECT_FALSE(Shown());
}

TEST_F(TipFixture, EachWayOfEndingOrPreventingTheTip) {
    struct Case {
        const char* name;
        std::function<void(TipFixture&)> act;
        bool shownAfter;
    };
    const Case cases[] = {
        {"moving within the tool keeps the timer",
         [](TipFixture& f) {
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(300);
             f.MoveOver(f.button, 30, 12);
             f.driver.Advance(300);
         },
         true},
        {"leaving the tool",
         [](TipFixture& f) {
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(600);
             f.MoveOver(f.host, 150, 250);
         },
         false},
        {"a press",
         [](TipFixture& f) {
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(600);
             MSG m;
             m.hwnd = f.button;
             m.message = WM_LBUTTONDOWN;
             SendMessage(f.tip, TTM_RELAYEVENT, 0, LPARAM(reinterpret_cast<uintptr_t>(&m)));
         },
         false},
        {"deactivated",
         [](TipFixture& f) {
             SendMessage(f.tip, TTM_ACTIVATE, FALSE, 0);
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(1000);
         },
         false},
        {"the pointer jumps off the tool with no move relayed",
         [](TipFixture& f) {
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(600);
             f.driver.MoveTo(900, 700);
             f.driver.Advance(150);
         },
         false},
        {"the pointer jumps off before the tip shows",
         [](TipFixture& f) {
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(200);
             f.driver.MoveTo(900, 700);
             f.driver.Advance(600);
         },
         false},
        {"back on the tool after jumping off",
         [](TipFixture& f) {
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(600);
             f.driver.MoveTo(900, 700);
             f.driver.Advance(150);
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(501);
         },
         true},
        {"a shorter delay",
         [](TipFixture& f) {
             SendMessage(f.tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(100, 0));
             f.MoveOver(f.button, 20, 10);
             f.driver.Advance(101);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
        SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(500, 0));
        MoveOver(host, 150, 250); // off every tool
        SendMessage(tip, TTM_POP, 0, 0);
        c.act(*this);
        EXPECT_EQ(c.shownAfter, Shown());
    }
}

TEST_F(TipFixture, RectangleToolsAskTheOwnerForTheirText) {
    std::vector<UINT> notes;
    auto previous = test::Host().extra;
    test::Host().extra = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_NOTIFY)
            notes.push_back(reinterpret_cast<NMHDR*>(l)->code);
        return previous(m, w, l);
    };
    MoveOver(host, 250, 150);
    driver.Advance(600);
    ASSERT_TRUE(Shown());
    EXPECT_EQ("", GetWindowTextOf(tip));
    MoveOver(host, 150, 250);
    EXPECT_FALSE(Shown());
    EXPECT_EQ((std::vector<UINT>{TTN_GETDISPINFO, TTN_SHOW, TTN_POP}), notes);
}

} // namespace
