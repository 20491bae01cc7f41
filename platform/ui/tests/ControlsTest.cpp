// The standard controls through the headless desktop: real clicks and keys, and the
// notifications each control sends, in order.
#include "platform/ui/tests/ControlHost.h"

#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

using test::Host;
using test::MakeControl;
using test::MakeHost;

namespace {

std::vector<std::string> TakeLog() {
    std::vector<std::string> l = Host().log;
    Host().log.clear();
    return l;
}

std::string Text(HWND h) {
    return GetWindowTextOf(h);
}

TEST(Buttons, ClicksToggleTheAutomaticKindsAndNotify) {
    struct Case {
        const char* name;
        DWORD style;
        int clicks;
        bool releaseOutside;
        bool disabled;
        LRESULT check;
        size_t notifications;
    };
    const Case cases[] = {
        {"push", BS_PUSHBUTTON, 1, false, false, 0, 1},
        {"default push", BS_DEFPUSHBUTTON, 2, false, false, 0, 2},
        {"auto check once", BS_AUTOCHECKBOX, 1, false, false, BST_CHECKED, 1},
        {"auto check twice", BS_AUTOCHECKBOX, 2, false, false, BST_UNCHECKED, 2},
        {"plain check box is not toggled", BS_CHECKBOX, 1, false, false, BST_UNCHECKED, 1},
        {"three states", BS_AUTO3STATE, 2, false, false, BST_INDETERMINATE, 2},
        {"released outside", BS_AUTOCHECKBOX, 1, true, false, BST_UNCHECKED, 0},
        {"disabled", BS_AUTOCHECKBOX, 1, false, true, BST_UNCHECKED, 0},
        {"group box takes no clicks", BS_GROUPBOX, 1, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDesktop desktop;
        DesktopDriver driver(desktop);
        HWND host = MakeHost();
        HWND b = MakeControl(host, WC_BUTTON, "Button", c.style | (c.disabled ? WS_DISABLED : 0), 10, 10, 100,
                             24, 101);
        ASSERT_TRUE(b);
        for (int i = 0; i < c.clicks; ++i) {
            POINT p = DesktopDriver::ScreenPointOf(b, 50, 12);
            driver.Press(p.x, p.y);
            EXPECT_EQ(c.disabled || (c.style & BS_TYPEMASK) == BS_GROUPBOX ? 0u : BST_PUSHED,
                      SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
            if (c.releaseOutside)
                driver.Release(p.x + 200, p.y);
            else
                driver.Release(p.x, p.y);
        }
        EXPECT_EQ(c.check, SendMessage(b, BM_GETCHECK, 0, 0));
        EXPECT_EQ(0u, SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
        auto log = TakeLog();
        EXPECT_EQ(c.notifications, log.size());
        for (const auto& e : log)
            EXPECT_EQ("101:0", e);
    }
}

TEST(Buttons, SpaceClicksTheFocusedButtonOnRelease) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND b = MakeControl(host, WC_BUTTON, "Check", BS_AUTOCHECKBOX, 10, 10, 100, 24, 7);
    SetFocus(b);
    driver.KeyDown(VK_SPACE);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(TakeLog().empty());
    driver.KeyUp(VK_SPACE);
    EXPECT_EQ(BST_CHECKED, SendMessage(b, BM_GETCHECK, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"7:0"}, TakeLog());
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_FOCUS);
}

TEST(Buttons, AutomaticRadioButtonsClearTheRestOfTheirGroup) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND a = MakeControl(host, WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 1);
    HWND b = MakeControl(host, WC_BUTTON, "B", BS_AUTORADIOBUTTON, 10, 30, 100, 20, 2);
    HWND c = MakeControl(host, WC_BUTTON, "C", BS_AUTORADIOBUTTON, 10, 50, 100, 20, 3);
    HWND d = MakeControl(host, WC_BUTTON, "D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 100, 20, 4);
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(d, BM_SETCHECK, BST_CHECKED, 0);
    driver.ClickIn(c, 5, 10);
    EXPECT_EQ(BST_UNCHECKED, SendMessage(a, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendMessage(b, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_CHECKED, SendMessage(c, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_CHECKED, SendMessage(d, BM_GETCHECK, 0, 0)) << "another group is left alone";
    EXPECT_EQ(std::vector<std::string>{"3:0"}, TakeLog());
}

TEST(Buttons, AGroupBoxOverItsRadioButtonsLetsTheirClicksThrough) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    // Made first, so it lies above the buttons in the z-order, as in a dialog template.
    HWND box = MakeControl(host, WC_BUTTON, "Group", BS_GROUPBOX, 5, 5, 150, 90, 9);
    HWND a = MakeControl(host, WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 20, 100, 20, 1);
    HWND b = MakeControl(host, WC_BUTTON, "B", BS_AUTORADIOBUTTON, 10, 45, 100, 20, 2);
    HWND off = MakeControl(host, WC_BUTTON, "Off", BS_AUTORADIOBUTTON | WS_DISABLED, 10, 70, 100, 20, 3);
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_EQ(GetWindow(host, GW_CHILD), box);
    driver.ClickIn(b, 50, 10);
    EXPECT_EQ(BST_UNCHECKED, SendMessage(a, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_CHECKED, SendMessage(b, BM_GETCHECK, 0, 0));
    // A disabled button beneath takes nothing; neither does the box itself.
    driver.ClickIn(off, 50, 10);
    driver.ClickIn(box, 140, 80);
    EXPECT_EQ(BST_UNCHECKED, SendMessage(off, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_CHECKED, SendMessage(b, BM_GETCHECK, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"2:0"}, TakeLog());
}

TEST(Buttons, OwnerDrawnButtonsAskTheParentToDrawInEachState) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND b = MakeControl(host, WC_BUTTON, "", BS_OWNERDRAW, 10, 10, 60, 30, 9);
    std::vector<UINT> states;
    Host().extra = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            EXPECT_EQ(ODT_BUTTON, dis->CtlType);
            EXPECT_EQ(9u, dis->CtlID);
            EXPECT_EQ(b, dis->hwndItem);
            states.push_back(dis->itemState & ODS_SELECTED);
            return TRUE;
        }
        return -12345;
    };
    driver.RunUntilIdle();
    POINT p = DesktopDriver::ScreenPointOf(b, 5, 5);
    driver.Press(p.x, p.y);
    driver.Release(p.x, p.y);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(0u, states.front());
    EXPECT_NE(std::find(states.begin(), states.end(), ODS_SELECTED), states.end());
    EXPECT_EQ(0u, states.back());
    Host().extra = nullptr;
}

TEST(Edit, KeysEditTheTextAndEveryChangeIsNotified) {
    struct Case {
        const char* name;
        DWORD style;
        int limit;
        const char* initial;
        std::function<void(DesktopDriver&)> keys;
        const char* expected;
        int changes;
    };
    const Case cases[] = {
        {"typing", 0, 0, "", [](DesktopDriver& d) { d.Type("abc"); }, "abc", 3},
        {"limit stops typing", 0, 2, "", [](DesktopDriver& d) { d.Type("abc"); }, "ab", 2},
        {"limit counts characters", 0, 2, "", [](DesktopDriver& d) { d.Type("日本語"); }, "日本", 2},
        {"number only", ES_NUMBER, 0, "", [](DesktopDriver& d) { d.Type("1a2"); }, "12", 2},
        {"backspace removes a whole character", 0, 0, "名前",
         [](DesktopDriver& d) {
             d.PressKey(VK_END);
             d.PressKey(VK_BACK);
         },
         "名", 1},
        {"shift selects and typing replaces", 0, 0, "hello",
         [](DesktopDriver& d) {
             d.PressKey(VK_HOME);
             d.KeyDown(VK_SHIFT);
             d.PressKey(VK_RIGHT);
             d.PressKey(VK_RIGHT);
             d.KeyUp(VK_SHIFT);
             d.Type("J");
         },
         "Jllo", 1},
        {"delete at the caret", 0, 0, "abc",
         [](DesktopDriver& d) {
             d.PressKey(VK_HOME);
             d.PressKey(VK_DELETE);
         },
         "bc", 1},
        {"copy and paste", 0, 0, "ab",
         [](DesktopDriver& d) {
             d.KeyDown(VK_CONTROL);
             d.PressKey('A');
             d.PressKey('C');
             d.KeyUp(VK_CONTROL);
             d.PressKey(VK_END);
             d.KeyDown(VK_CONTROL);
             d.PressKey('V');
             d.KeyUp(VK_CONTROL);
         },
         "abab", 1},
        {"read-only takes no keys", ES_READONLY, 0, "keep",
         [](DesktopDriver& d) {
             d.Type("x");
             d.PressKey(VK_BACK);
         },
         "keep", 0},
        {"one line only", 0, 0, "", [](DesktopDriver& d) { d.Type("a\nb"); }, "ab", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDesktop desktop;
        DesktopDriver driver(desktop);
        HWND host = MakeHost();
        HWND e = MakeControl(host, WC_EDIT, c.initial, c.style | ES_AUTOHSCROLL, 10, 10, 200, 22, 5);
        ASSERT_TRUE(e);
        if (c.limit)
            SendMessage(e, EM_LIMITTEXT, WPARAM(c.limit), 0);
        SetFocus(e);
        TakeLog();
        c.keys(driver);
        EXPECT_EQ(c.expected, Text(e));
        int changes = 0;
        for (const auto& entry : TakeLog())
            if (entry == "5:768")
                ++changes;
        EXPECT_EQ(c.changes, changes);
    }
}

TEST(Edit, SelectionPositionsAreBytesOnCharacterBoundaries) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND e = MakeControl(host, WC_EDIT, "写真.jpg", 0, 10, 10, 200, 22, 5);
    struct Case {
        long start, end;
        DWORD expectStart, expectEnd;
    };
    const Case cases[] = {
        {0, 6, 0, 6},   // the two characters before the dot
        {0, 4, 0, 3},   // inside the second character: back to its start
        {0, -1, 0, 10}, // all
        {3, 100, 3, 10},
    };
    for (const Case& c : cases) {
        SendMessage(e, EM_SETSEL, WPARAM(c.start), LPARAM(c.end));
        DWORD s = 0, t = 0;
        SendMessage(e, EM_GETSEL, WPARAM(reinterpret_cast<uintptr_t>(&s)),
                    LPARAM(reinterpret_cast<uintptr_t>(&t)));
        EXPECT_EQ(c.expectStart, s) << c.start << "," << c.end;
        EXPECT_EQ(c.expectEnd, t) << c.start << "," << c.end;
    }
    SendMessage(e, EM_SETSEL, 0, 6);
    SetFocus(e);
    driver.Type("画像");
    EXPECT_EQ("画像.jpg", Text(e));
}

TEST(Edit, FocusChangesAreNotifiedAndSetTextNotifiesAChange) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND e = MakeControl(host, WC_EDIT, "", 0, 10, 10, 200, 22, 5);
    HWND other = MakeControl(host, WC_BUTTON, "x", 0, 10, 40, 50, 22, 6);
    TakeLog();
    driver.ClickIn(e, 5, 5);
    driver.ClickIn(other, 5, 5);
    SetWindowText(e, "new");
    EXPECT_EQ((std::vector<std::string>{"5:256", "5:512", "6:0", "5:1024", "5:768"}), TakeLog());
    EXPECT_EQ(0, SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST(ListBox, SortsSelectsAndNotifies) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND lb = MakeControl(host, WC_LISTBOX, "", LBS_NOTIFY | LBS_SORT, 10, 10, 150, 100, 20);
    for (const char* s : {"pear", "Apple", "banana", "cherry"})
        SendMessage(lb, LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(s)));
    const char* order[] = {"Apple", "banana", "cherry", "pear"};
    for (int i = 0; i < 4; ++i) {
        char buf[32] = {};
        SendMessage(lb, LB_GETTEXT, WPARAM(i), LPARAM(reinterpret_cast<uintptr_t>(buf)));
        EXPECT_STREQ(order[i], buf);
    }
    int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(h, 0);
    TakeLog();
    driver.ClickIn(lb, 20, h * 2 + 2);
    EXPECT_EQ(2, SendMessage(lb, LB_GETCURSEL, 0, 0));
    driver.ClickIn(lb, 20, h * 2 + 2); // the same item again at once: a double click
    driver.PressKey(VK_DOWN);
    driver.PressKey(VK_DOWN); // already the last
    EXPECT_EQ(3, SendMessage(lb, LB_GETCURSEL, 0, 0));
    driver.DoubleClickAt(DesktopDriver::ScreenPointOf(lb, 20, 2).x,
                         DesktopDriver::ScreenPointOf(lb, 20, 2).y);
    auto log = TakeLog();
    std::vector<std::string> expected = {"20:4", "20:1", "20:2", "20:1", "20:1", "20:2"};
    EXPECT_EQ(expected, log);

    struct Hit {
        int y;
        int index;
        bool outside;
    };
    const Hit hits[] = {{1, 0, false}, {h + 1, 1, false}, {h * 3 + 1, 3, false}, {99, 3, true}};
    for (const Hit& t : hits) {
        LRESULT r = SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(20, t.y));
        EXPECT_EQ(t.index, LOWORD(r)) << t.y;
        EXPECT_EQ(t.outside, HIWORD(r) != 0) << t.y;
    }
    EXPECT_EQ(1,
              SendMessage(lb, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(reinterpret_cast<uintptr_t>("BANANA"))));
    EXPECT_EQ(LB_ERR, SendMessage(lb, LB_GETTEXTLEN, 9, 0));
}

TEST(ListBox, OwnerDrawnListsMeasureOnceAndDrawEachItem) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    Host().measureHeight = 40;
    HWND lb = MakeControl(host, WC_LISTBOX, "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10, 150, 100, 21);
    EXPECT_EQ(40, SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    SendMessage(lb, LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>("one")));
    SendMessage(lb, LB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>("two")));
    Host().drawCount = 0;
    driver.RunUntilIdle();
    EXPECT_EQ(2, Host().drawCount);
    SendMessage(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
    EXPECT_EQ(1, LOWORD(SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 25))));
}

TEST(ComboBox, DropDownListChoosesByMouseAndKeys) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND cb = MakeControl(host, WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 24, 30);
    for (const char* s : {"一枚", "二枚", "三枚"})
        SendMessage(cb, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(s)));
    SendMessage(cb, CB_SETCURSEL, 0, 0);
    EXPECT_EQ("一枚", Text(cb));
    TakeLog();

    driver.ClickIn(cb, 140, 12);
    ASSERT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    int h = int(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
    // The list is below the face: the third item.
    driver.ClickIn(cb, 40, 24 + 1 + h * 2 + h / 2);
    EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(2, SendMessage(cb, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("三枚", Text(cb));
    EXPECT_EQ((std::vector<std::string>{"30:3", "30:7", "30:9", "30:8", "30:1"}), TakeLog());

    driver.PressKey(VK_UP);
    EXPECT_EQ(1, SendMessage(cb, CB_GETCURSEL, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"30:1"}), TakeLog());

    // Opened, moved, then cancelled: the selection is what it was.
    driver.PressKey(VK_F4);
    driver.PressKey(VK_DOWN);
    driver.PressKey(VK_ESCAPE);
    EXPECT_EQ(1, SendMessage(cb, CB_GETCURSEL, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"30:7", "30:10", "30:8"}), TakeLog());

    driver.PressKey(VK_F4);
    SendMessage(cb, WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
}

TEST(ScrollBar, ArrowsPagesAndThumbTellTheParent) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND sb = MakeControl(host, WC_SCROLLBAR, "", SBS_VERT, 10, 10, 16, 200, 40);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    SendMessage(sb, SBM_SETSCROLLINFO, TRUE, LPARAM(reinterpret_cast<uintptr_t>(&si)));
    TakeLog();
    struct Case {
        int y;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {195, {"V1,0", "V8,0"}}, // the lower arrow
        {5, {"V0,0", "V8,0"}},   // the upper arrow
        {150, {"V3,0", "V8,0"}}, // the track below the thumb
    };
    for (const Case& c : cases) {
        driver.ClickIn(sb, 8, c.y);
        EXPECT_EQ(c.expected, TakeLog()) << c.y;
    }
    EXPECT_EQ(0, SendMessage(sb, SBM_GETPOS, 0, 0)) << "the parent moves the thumb";

    // Holding the arrow repeats on the clock.
    POINT p = DesktopDriver::ScreenPointOf(sb, 8, 195);
    driver.Press(p.x, p.y);
    driver.Advance(400 + 80 * 2);
    driver.Release(p.x, p.y);
    auto log = TakeLog();
    EXPECT_EQ(4, std::count(log.begin(), log.end(), "V1,0"));

    // Dragging the thumb to the end tracks, then sets the last position.
    POINT from = DesktopDriver::ScreenPointOf(sb, 8, 20);
    POINT to = DesktopDriver::ScreenPointOf(sb, 8, 400);
    driver.Drag(from, to);
    log = TakeLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ("V5,90", log[log.size() - 3]);
    EXPECT_EQ("V4,90", log[log.size() - 2]);
    EXPECT_EQ("V8,0", log.back());
}

TEST(UpDown, DeltaSignFollowsTheRangeAndTheParentMayRefuse) {
    struct Case {
        const char* name;
        int lower, upper, start;
        bool upperArrow;
        LRESULT answer;
        int delta;
        int after;
    };
    const Case cases[] = {
        {"default range, upper arrow", 100, 0, 50, true, 0, -1, 49},
        {"default range, lower arrow", 100, 0, 50, false, 0, 1, 51},
        {"upward range, upper arrow", 0, 99, 5, true, 0, 1, 6},
        {"stops at the top", 0, 99, 99, true, 0, 1, 99},
        {"stops at the bottom", 0, 99, 0, false, 0, -1, 0},
        {"refused", 0, 99, 5, true, 1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDesktop desktop;
        DesktopDriver driver(desktop);
        HWND host = MakeHost();
        HWND edit = MakeControl(host, WC_EDIT, "", ES_NUMBER, 10, 10, 60, 22, 50);
        HWND ud = MakeControl(host, UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, 0,
                              16, 22, 51);
        SendMessage(ud, UDM_SETRANGE32, WPARAM(c.lower), LPARAM(c.upper));
        SendMessage(ud, UDM_SETPOS32, 0, LPARAM(c.start));
        EXPECT_EQ(std::to_string(c.start), Text(edit));
        Host().deltaPosAnswer = c.answer;
        TakeLog();
        driver.ClickIn(ud, 8, c.upperArrow ? 3 : 19);
        std::vector<std::string> log;
        for (const auto& entry : TakeLog())
            if (entry.rfind("50:", 0) != 0) // the buddy's own change notifications
                log.push_back(entry);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ("51:N" + std::to_string(int(UDN_DELTAPOS)) + "(" + std::to_string(c.start) + "," +
                      std::to_string(c.delta) + ")",
                  log[0]);
        EXPECT_EQ(c.answer ? 1u : 2u, log.size());
        if (!c.answer)
            EXPECT_EQ("V4," + std::to_string(c.after), log[1]);
        EXPECT_EQ(c.after, SendMessage(ud, UDM_GETPOS32, 0, 0));
        EXPECT_EQ(std::to_string(c.after), Text(edit));
    }
}

TEST(Progress, RangePositionAndSteps) {
    HeadlessDesktop desktop;
    HWND host = MakeHost();
    HWND pb = MakeControl(host, PROGRESS_CLASS, "", 0, 10, 10, 200, 18, 60);
    struct Case {
        UINT message;
        WPARAM w;
        LPARAM l;
        LRESULT result;
        int pos;
    };
    const Case cases[] = {
        {PBM_SETRANGE32, 0, 50, MAKELONG(0, 100), 0},
        {PBM_SETPOS, 30, 0, 0, 30},
        {PBM_SETPOS, 80, 0, 30, 50}, // clamped to the range
        {PBM_DELTAPOS, WPARAM(-45), 0, 50, 5},
        {PBM_SETSTEP, 20, 0, 10, 5},
        {PBM_STEPIT, 0, 0, 5, 25},
        {PBM_STEPIT, 0, 0, 25, 45},
        {PBM_STEPIT, 0, 0, 45, 15}, // wraps past the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, SendMessage(pb, c.message, c.w, c.l)) << std::hex << c.message;
        EXPECT_EQ(c.pos, SendMessage(pb, PBM_GETPOS, 0, 0)) << std::hex << c.message;
    }
    (void)host;
}

TEST(Controls, ADestroyedControlInItsOwnNotificationIsSafe) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND b = MakeControl(host, WC_BUTTON, "Close", BS_AUTOCHECKBOX, 10, 10, 100, 24, 70);
    Host().extra = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_COMMAND && LOWORD(w) == 70) {
            DestroyWindow(b);
            return 0;
        }
        return -12345;
    };
    driver.ClickIn(b, 5, 5);
    EXPECT_FALSE(IsWindow(b));
    Host().extra = nullptr;
}

} // namespace

namespace {

TEST(RichEdit, OneCentredLineWithACharacterFormat) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    HWND host = MakeHost();
    HWND re =
        MakeControl(host, RICHEDIT_CLASS, "IM000001", ES_CENTER | ES_AUTOHSCROLL, 10, 10, 200, 24, 2007);
    ASSERT_TRUE(re);
    HFONT before = reinterpret_cast<HFONT>(uintptr_t(SendMessage(re, WM_GETFONT, 0, 0)));
    CHARFORMAT cf;
    cf.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    cf.dwEffects = CFE_AUTOCOLOR;
    cf.yHeight = 200;
    cf.yOffset = 20;
    cf.bCharSet = 128;
    std::snprintf(cf.szFaceName, sizeof(cf.szFaceName), "%s", "ＭＳ Ｐゴシック");
    EXPECT_TRUE(SendMessage(re, EM_SETCHARFORMAT, SCF_ALL, LPARAM(reinterpret_cast<uintptr_t>(&cf))));
    CHARFORMAT got;
    SendMessage(re, EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(reinterpret_cast<uintptr_t>(&got)));
    EXPECT_EQ(200, got.yHeight);
    EXPECT_EQ(20, got.yOffset);
    EXPECT_STREQ("ＭＳ Ｐゴシック", got.szFaceName);
    EXPECT_NE(before, reinterpret_cast<HFONT>(uintptr_t(SendMessage(re, WM_GETFONT, 0, 0))));
    CHARRANGE all{0, -1};
    SendMessage(re, EM_EXSETSEL, 0, LPARAM(reinterpret_cast<uintptr_t>(&all)));
    SetFocus(re);
    driver.Type("写真");
    EXPECT_EQ("写真", Text(re));
    CHARRANGE sel;
    SendMessage(re, EM_EXGETSEL, 0, LPARAM(reinterpret_cast<uintptr_t>(&sel)));
    EXPECT_EQ(6, sel.cpMin);
    EXPECT_EQ(6, sel.cpMax);
    TakeLog();
    SetFocus(host);
    EXPECT_EQ((std::vector<std::string>{"2007:512"}), TakeLog()) << "losing the focus is told to the parent";
}

} // namespace
