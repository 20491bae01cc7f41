// Menus: the item calls and TrackPopupMenu's loop, driven by keys and the mouse.
#include "platform/ui/tests/Artifacts.h"
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/classlib/Menu.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

namespace {

MenuTemplate ContextMenu() {
    MenuTemplate t;
    MenuItem popup;
    popup.flags = MF_POPUP;
    popup.text = "コンテキスト";
    auto add = [&](UINT flags, UINT id, const char* text) {
        MenuItem it;
        it.flags = flags;
        it.id = id;
        it.text = text;
        popup.items.push_back(it);
    };
    add(MF_STRING, 100, "開く(&O)\tEnter");
    add(MF_GRAYED, 101, "切り取り(&T)\tCtrl+X");
    add(MF_STRING, 102, "コピー(&C)\tCtrl+C");
    add(MF_SEPARATOR, 0, "");
    MenuItem sub;
    sub.flags = MF_POPUP;
    sub.text = "並べ替え(&S)";
    for (UINT i = 0; i < 3; ++i) {
        MenuItem it;
        it.id = 200 + i;
        it.text = i == 0 ? "名前" : i == 1 ? "サイズ" : "日付";
        sub.items.push_back(it);
    }
    popup.items.push_back(sub);
    add(MF_STRING, 103, "削除(&D)\tDel");
    t.items.push_back(popup);
    return t;
}

struct MenuFixture : ::testing::Test {
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    HWND host = test::MakeHost(50, 50, 500, 400);
    HMENU bar = LoadMenuIndirect(ContextMenu());
    HMENU popup = GetSubMenu(bar, 0);
    std::vector<std::string> log;

    void SetUp() override {
        test::Host().extra = [this](UINT m, WPARAM w, LPARAM) -> LRESULT {
            if (m == WM_INITMENUPOPUP)
                log.push_back("init:" + std::to_string(GetMenuItemCount(reinterpret_cast<HMENU>(w))));
            else if (m == WM_COMMAND)
                log.push_back("command:" + std::to_string(LOWORD(w)));
            else if (m == WM_LBUTTONDOWN)
                log.push_back("click");
            else
                return -12345;
            return 0;
        };
    }
    void TearDown() override {
        test::Host().extra = nullptr;
        DestroyMenu(bar);
    }
    // Each step runs when the menu's loop waits; its input is queued for that loop.
    void Steps(std::vector<std::function<void()>> steps) {
        auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        Next(shared, 0);
    }
    void Next(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t i) {
        if (i >= steps->size())
            return;
        desktop.WhenIdle([this, steps, i] {
            driver.SetAutoRun(false);
            (*steps)[i]();
            Next(steps, i + 1);
        });
    }
    BOOL Track(UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON) {
        BOOL r = TrackPopupMenu(popup, flags, 200, 150, 0, host, nullptr);
        driver.SetAutoRun(true);
        driver.RunUntilIdle();
        return r;
    }
};

TEST_F(MenuFixture, KeysMoveChooseAndTheOwnerGetsTheCommand) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"first item", {VK_DOWN, VK_RETURN}, {"init:6", "command:100"}},
        {"a grey item cannot be chosen", {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, {"init:6"}},
        {"past the grey item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {"init:6", "command:102"}},
        {"up wraps to the last", {VK_UP, VK_RETURN}, {"init:6", "command:103"}},
        {"into the submenu",
         {VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN},
         {"init:6", "init:3", "command:201"}},
        {"left closes the submenu", {VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_ESCAPE}, {"init:6", "init:3"}},
        {"mnemonic", {'C'}, {"init:6", "command:102"}},
        {"escape", {VK_ESCAPE}, {"init:6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::vector<std::function<void()>> steps;
        for (int k : c.keys)
            steps.push_back([this, k] { driver.PressKey(k); });
        Steps(steps);
        EXPECT_TRUE(Track());
        EXPECT_EQ(c.expected, log);
        EXPECT_EQ(nullptr, CurrentMenuPopup());
    }
}

TEST_F(MenuFixture, MouseChoosesAndAClickOutsideCancelsWithoutReachingTheWindow) {
    // The third row of the popup at (200, 150).
    Steps({[&] { driver.MoveTo(220, 150 + 2 + 22 * 2 + 10); },
           [&] { driver.ClickAt(220, 150 + 2 + 22 * 2 + 10); }});
    Track();
    EXPECT_EQ((std::vector<std::string>{"init:6", "command:102"}), log);

    log.clear();
    Steps({[&] { driver.ClickAt(60, 60); }});
    Track();
    EXPECT_EQ((std::vector<std::string>{"init:6"}), log) << "the cancelling click is not passed on";

    log.clear();
    Steps({[&] { driver.ClickAt(220, 150 + 2 + 10, MouseButton::Right); }});
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, 200, 150, 0, host, nullptr);
    driver.SetAutoRun(true);
    driver.RunUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"init:6", "command:100"}), log);
}

TEST_F(MenuFixture, CancelModeEndsTheMenuAndReturnCommandReturnsTheId) {
    Steps({[&] { SendMessage(CurrentMenuPopup(), WM_CANCELMODE, 0, 0); }});
    EXPECT_TRUE(Track());
    EXPECT_EQ((std::vector<std::string>{"init:6"}), log);

    log.clear();
    Steps({[&] { driver.PressKey(VK_DOWN); }, [&] { driver.PressKey(VK_RETURN); }});
    EXPECT_EQ(100, Track(TPM_RETURNCMD | TPM_NONOTIFY));
    EXPECT_TRUE(log.empty());
}

// A modal window opened while a menu is open (a timer's message box while the user looks at
// a context menu) disables the menu's owner first. That ends the menu at once: the popup
// goes and lets the mouse go, so the modal window's own loop gets its clicks.
TEST_F(MenuFixture, DisablingTheOwnerEndsTheMenuAtOnceAndTheModalWindowGetsTheMouse) {
    static int clicks;
    clicks = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_LBUTTONDOWN)
            ++clicks;
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "MenuTestModalWindow";
    RegisterClass(&wc);
    bool cancelled = false, popupVisible = true;
    HWND captureAfter = nullptr;
    test::Host().extra = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_CANCELMODE)
            cancelled = true;
        else if (m == WM_COMMAND)
            log.push_back("command:" + std::to_string(LOWORD(w)));
        return -12345;
    };
    Steps({[&] {
        const HWND popupWindow = CurrentMenuPopup();
        const HWND modal = CreateWindowEx(0, "MenuTestModalWindow", "", WS_POPUP | WS_VISIBLE, 600, 450, 120, 80,
                                          host, nullptr, nullptr, nullptr);
        EnableWindow(host, FALSE);
        captureAfter = GetCapture();
        popupVisible = IsWindowVisible(popupWindow) != FALSE;
        // The modal window's loop, before the menu's loop runs again.
        driver.ClickAt(650, 480);
        MSG msg;
        for (int i = 0; i < 100 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
            DispatchMessage(&msg);
        EnableWindow(host, TRUE);
        DestroyWindow(modal);
    },
           // A menu that stayed open ends here, so that the test fails rather than waits.
           [&] { driver.PressKey(VK_ESCAPE); }});
    EXPECT_TRUE(Track());
    EXPECT_TRUE(cancelled) << "the owner is told to cancel what it is doing";
    EXPECT_EQ(captureAfter, nullptr) << "the popup let the mouse go";
    EXPECT_FALSE(popupVisible);
    EXPECT_EQ(clicks, 1) << "the click reached the modal window";
    EXPECT_TRUE(log.empty()) << "and chose nothing in the menu";
    EXPECT_EQ(nullptr, CurrentMenuPopup());
}

// What a menu bar that owns the menu relies on: motion over it is reported as a hit test
// (and passed on once the owner cancels the menu), WM_CANCELMODE to the owner closes the
// menu, Left and Right at the ends ask the owner for its neighbour, and the MSGF_MENU
// filter sees every message first.
TEST_F(MenuFixture, TheOwnerSeesMotionCancelsAndIsAskedForTheNextMenu) {
    std::vector<POINT> hits;
    std::vector<POINT> moves;
    WPARAM asked = 0;
    LRESULT answer = 0;
    bool cancelOnHit = false;
    test::Host().extra = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_NCHITTEST) {
            hits.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
            if (cancelOnHit)
                SendMessage(host, WM_CANCELMODE, 0, 0);
        } else if (m == WM_MOUSEMOVE && CurrentMenuPopup() == nullptr) {
            moves.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        } else if (m == WM_NEXTMENU) {
            asked = w;
            return answer;
        } else if (m == WM_COMMAND) {
            log.push_back("command:" + std::to_string(LOWORD(w)));
        }
        return -12345;
    };
    RECT hostRect;
    GetWindowRect(host, &hostRect);

    // Motion over the owner is reported; the menu stays open until the owner cancels it.
    Steps({[&] { driver.MoveTo(100, 100); }, [&] { driver.MoveTo(110, 100); },
           [&] {
               cancelOnHit = true;
               driver.MoveTo(120, 100);
           }});
    EXPECT_TRUE(Track());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].x, 120);
    EXPECT_EQ(hits[2].y, 100);
    ASSERT_EQ(moves.size(), 1u) << "the motion that ended the menu goes on to the owner";
    EXPECT_EQ(moves[0].x, 120 - hostRect.left);
    EXPECT_EQ(moves[0].y, 100 - hostRect.top);
    EXPECT_TRUE(log.empty());

    // Motion outside the owner is not reported.
    hits.clear();
    cancelOnHit = false;
    Steps({[&] { driver.MoveTo(900, 700); }, [&] { driver.PressKey(VK_ESCAPE); }});
    Track();
    EXPECT_TRUE(hits.empty());

    // Left at the top level: an owner that declines leaves the menu open; one that takes it
    // closes the menu. Right on an item without a submenu asks too.
    answer = 0;
    Steps({[&] { driver.PressKey(VK_LEFT); },
           [&] {
               EXPECT_NE(CurrentMenuPopup(), nullptr);
               driver.PressKey(VK_ESCAPE);
           }});
    Track();
    EXPECT_EQ(asked, WPARAM(VK_LEFT));
    answer = 1;
    asked = 0;
    Steps({[&] { driver.PressKey(VK_DOWN); }, [&] { driver.PressKey(VK_RIGHT); }});
    EXPECT_TRUE(Track());
    EXPECT_EQ(asked, WPARAM(VK_RIGHT));
    EXPECT_TRUE(log.empty()) << "nothing is chosen when the owner takes over";
    // Right on the submenu's item opens the submenu and asks nothing.
    asked = 0;
    Steps({[&] { driver.PressKey(VK_UP); }, [&] { driver.PressKey(VK_UP); },
           [&] { driver.PressKey(VK_RIGHT); }, [&] { driver.PressKey(VK_ESCAPE); },
           [&] { driver.PressKey(VK_ESCAPE); }});
    Track();
    EXPECT_EQ(asked, WPARAM(0));

    // A message filter takes keys away from the menu.
    static int filtered = 0;
    filtered = 0;
    HHOOK hook = SetWindowsHookEx(
        WH_MSGFILTER,
        [](int code, WPARAM, LPARAM l) -> LRESULT {
            const MSG* m = reinterpret_cast<const MSG*>(l);
            if (code == MSGF_MENU && m->message == WM_KEYDOWN && m->wParam == WPARAM(VK_DOWN)) {
                ++filtered;
                return 1;
            }
            return 0;
        },
        nullptr, 0);
    ASSERT_NE(hook, nullptr);
    Steps({[&] { driver.PressKey(VK_DOWN); }, [&] { driver.PressKey(VK_UP); },
           [&] { driver.PressKey(VK_RETURN); }});
    Track();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ((std::vector<std::string>{"command:103"}), log) << "Down never reached the menu";

    // EndMenu closes the running menu.
    log.clear();
    Steps({[&] { EXPECT_TRUE(EndMenu()); }});
    EXPECT_TRUE(Track());
    EXPECT_FALSE(EndMenu());
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuFixture, Picture) {
    CheckMenuRadioItem(popup, 200, 202, 200, MF_BYCOMMAND);
    CheckMenuItem(popup, 102, MF_CHECKED);
    Steps({[&] { driver.PressKey(VK_UP); }, [&] { driver.PressKey(VK_UP); },
           [&] { driver.PressKey(VK_RIGHT); },
           [&] {
               EXPECT_TRUE(desktop.WriteScreenPng(test::ArtifactPath("menu-popup.png")));
               driver.PressKey(VK_ESCAPE);
           },
           [&] { driver.PressKey(VK_ESCAPE); }});
    Track();
}

TEST(Menu, ItemsChangeByCommandAndByPosition) {
    HeadlessDesktop desktop;
    HMENU bar = LoadMenuIndirect(ContextMenu());
    HMENU m = GetSubMenu(bar, 0);
    HMENU sub = GetSubMenu(m, 4);
    ASSERT_TRUE(sub);
    struct Case {
        const char* name;
        std::function<UINT()> act;
        UINT result;
        UINT item, flags;
        UINT state;
    };
    const Case cases[] = {
        {"grey by command", [&] { return EnableMenuItem(m, 100, MF_BYCOMMAND | MF_GRAYED); }, 0, 100,
         MF_BYCOMMAND, MF_GRAYED},
        {"enable by position", [&] { return EnableMenuItem(m, 1, MF_BYPOSITION | MF_ENABLED); }, MF_GRAYED,
         101, MF_BYCOMMAND, 0},
        {"check in a submenu by command", [&] { return UINT(CheckMenuItem(m, 201, MF_CHECKED)); }, 0, 201,
         MF_BYCOMMAND, MF_CHECKED},
        {"radio", [&] { return UINT(CheckMenuRadioItem(m, 200, 202, 202, MF_BYCOMMAND)); }, TRUE, 201,
         MF_BYCOMMAND, 0},
        {"missing item", [&] { return EnableMenuItem(m, 999, MF_GRAYED); }, 0xFFFFFFFF, 999, MF_BYCOMMAND,
         0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.act()) << c.name;
        EXPECT_EQ(c.state, GetMenuState(m, c.item, c.flags) == 0xFFFFFFFF
                               ? 0xFFFFFFFF
                               : GetMenuState(m, c.item, c.flags) & (MF_GRAYED | MF_CHECKED))
            << c.name;
    }
    EXPECT_EQ(MF_CHECKED | MFT_RADIOCHECK,
              GetMenuState(m, 202, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_TRUE(ModifyMenu(m, 102, MF_BYCOMMAND | MF_STRING, 110, "貼り付け(&P)"));
    EXPECT_EQ("貼り付け(&P)", GetMenuStringOf(m, 110, MF_BYCOMMAND));
    EXPECT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_STRING, 120, "新規"));
    EXPECT_EQ(120u, GetMenuItemID(m, 0));
    EXPECT_EQ(0xFFFFFFFFu, GetMenuItemID(m, 5)) << "a submenu has no id";
    EXPECT_TRUE(DeleteMenu(m, 5, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub)) << "deleting a submenu item destroys the submenu";
    EXPECT_TRUE(DeleteMenu(m, 103, MF_BYCOMMAND));
    EXPECT_EQ(5, GetMenuItemCount(m));
    char buf[8];
    EXPECT_EQ(6, GetMenuString(m, 0, buf, sizeof(buf), MF_BYPOSITION)) << "新規 is six bytes";
    EXPECT_EQ(3, GetMenuString(m, 0, buf, 6, MF_BYPOSITION)) << "cut at a character boundary";
    CMenu wrapper;
    ASSERT_TRUE(wrapper.Attach(bar));
    EXPECT_EQ(m, wrapper.GetSubMenu(0)->m_hMenu);
    wrapper.DestroyMenu();
    EXPECT_FALSE(IsMenu(m));
}

} // namespace
