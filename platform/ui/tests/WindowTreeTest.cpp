#include "RecordingWindow.h"

#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

using test::MakeWindow;
using test::Take;
using Strings = std::vector<std::string>;

class WindowTree : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterRecordingClass();
        test::Log().clear();
    }
    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
};

TEST_F(WindowTree, CreationAndDestructionFollowTheOriginalOrder) {
    HWND top = MakeWindow("top", WS_OVERLAPPED | WS_CLIPCHILDREN, 10, 10, 300, 200);
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, top, 7);
    ASSERT_TRUE(child);
    EXPECT_EQ(Take(),
              (Strings{"top:NCCREATE", "top:CREATE", "top:SIZE", "top:MOVE", "child:NCCREATE", "child:CREATE",
                       "child:SIZE", "child:MOVE", "top:PARENTNOTIFY(CREATE child)", "child:SHOWWINDOW"}));
    HWND grand = MakeWindow("grand", WS_CHILD, 0, 0, 10, 10, child, 8);
    Take();
    DestroyWindow(top);
    EXPECT_EQ(Take("DESTROY"), (Strings{"top:DESTROY", "child:DESTROY", "grand:DESTROY", "grand:NCDESTROY",
                                        "child:NCDESTROY", "top:NCDESTROY"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grand));
}

TEST_F(WindowTree, DestroyingAChildTellsItsParent) {
    HWND top = MakeWindow("top", WS_OVERLAPPED, 10, 10, 300, 200);
    HWND child = MakeWindow("child", WS_CHILD, 5, 5, 50, 50, top, 7);
    Take();
    DestroyWindow(child);
    EXPECT_EQ(Take(), (Strings{"top:PARENTNOTIFY(DESTROY child)", "child:DESTROY", "child:NCDESTROY"}));
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
}

TEST_F(WindowTree, ACreateFailureLeavesNoWindow) {
    struct Local {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
        }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = Local::Proc;
    wc.lpszClassName = "Refuses";
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_EQ(
        CreateWindowEx(0, "refuses", "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowEx(0, "Recording", "x", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowTree, GeometryAndCoordinates) {
    HWND top = MakeWindow("top", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, 100, 50, 400, 300);
    HWND child = MakeWindow("child", WS_CHILD | WS_BORDER, 10, 20, 100, 80, top, 1);
    RECT wr, cr;
    GetWindowRect(top, &wr);
    EXPECT_EQ(wr.left, 100);
    EXPECT_EQ(wr.bottom, 350);
    GetClientRect(top, &cr);
    // Four-pixel sizing frame on each side and an 18-pixel caption.
    EXPECT_EQ(cr.right, 400 - 8);
    EXPECT_EQ(cr.bottom, 300 - 8 - 18);
    GetWindowRect(child, &wr);
    EXPECT_EQ(wr.left, 100 + 4 + 10);
    EXPECT_EQ(wr.top, 50 + 4 + 18 + 20);
    GetClientRect(child, &cr);
    EXPECT_EQ(cr.right, 98);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 100 + 4 + 10 + 1);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    MoveWindow(child, 30, 40, 60, 60, TRUE);
    GetWindowRect(child, &wr);
    EXPECT_EQ(wr.left, 100 + 4 + 30);
    EXPECT_EQ(wr.right - wr.left, 60);
}

TEST_F(WindowTree, PointsFindTheTopmostVisibleEnabledWindow) {
    HWND back = MakeWindow("back", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND front = MakeWindow("front", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND a = MakeWindow("a", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, front, 1);
    HWND b = MakeWindow("b", WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 10, 50, 50, front, 2);
    HWND hidden = MakeWindow("hidden", WS_CHILD, 10, 100, 50, 50, front, 3);
    struct Case {
        POINT p;
        HWND expected;
    } cases[] = {
        {{50, 50}, back},    {{180, 180}, front},
        {{115, 115}, a},     {{210, 115}, front}, // disabled child: parent
        {{115, 205}, front}, {{350, 350}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;
    EXPECT_EQ(ChildWindowFromPoint(front, POINT{110, 20}), b);
    EXPECT_EQ(ChildWindowFromPointEx(front, POINT{110, 20}, CWP_SKIPDISABLED), front);
    EXPECT_EQ(ChildWindowFromPoint(front, POINT{20, 110}), hidden);
    EXPECT_EQ(ChildWindowFromPointEx(front, POINT{20, 110}, CWP_SKIPINVISIBLE), front);
    SetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{180, 180}), back);
    // A window region cuts holes that the point falls through.
    RECT part{0, 0, 100, 100};
    SetWindowRegionRects(back, &part, 1, TRUE);
    EXPECT_EQ(WindowFromPoint(POINT{180, 180}), front);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), back);
}

TEST_F(WindowTree, ZOrderOfChildrenIsCreationOrderUntilRestacked) {
    HWND top = MakeWindow("top", WS_OVERLAPPED, 0, 0, 100, 100);
    HWND c1 = MakeWindow("c1", WS_CHILD, 0, 0, 10, 10, top, 1);
    HWND c2 = MakeWindow("c2", WS_CHILD, 0, 0, 10, 10, top, 2);
    HWND c3 = MakeWindow("c3", WS_CHILD, 0, 0, 10, 10, top, 3);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    SetWindowPos(c3, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c3);
    SetWindowPos(c3, c1, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c3);
    SetWindowPos(c1, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c3);
    EXPECT_EQ(GetWindow(c1, GW_HWNDPREV), c2);
    EXPECT_EQ(GetDlgItem(top, 2), c2);
    EXPECT_EQ(GetDlgCtrlID(c2), 2);
}

TEST_F(WindowTree, PropertyNamesIgnoreCase) {
    HWND w = MakeWindow("w", WS_OVERLAPPED, 0, 0, 10, 10);
    int value = 0;
    struct Case {
        const char* set;
        const char* get;
    } cases[] = {{"Tovarex Marlquin1 Application Mutex", "TOVAREX MARLQUIN1 APPLICATION MUTEX"},
                 {"Ravendel", "RAVENDEL"},
                 {"x", "X"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetProp(w, c.set, &value));
        EXPECT_EQ(GetProp(w, c.get), &value) << c.set;
        EXPECT_EQ(RemoveProp(w, c.get), &value);
        EXPECT_EQ(GetProp(w, c.set), nullptr);
    }
    EXPECT_EQ(GetProp(w, nullptr), nullptr);
    // Only ASCII letters fold: other bytes of a UTF-8 name are compared as they are.
    ASSERT_TRUE(SetProp(w, "\xC3\x89" "cran", &value)); // "Écran"
    EXPECT_EQ(GetProp(w, "\xC3\x89" "CRAN"), &value);
    EXPECT_EQ(GetProp(w, "\xC3\xA9" "cran"), nullptr); // "écran": not the same name
    EXPECT_EQ(GetProp(w, "\xE3\x89" "cran"), nullptr);
}

TEST_F(WindowTree, ShowWindowMinimisesAndRestoresTopLevelWindows) {
    HWND w = MakeWindow("w", WS_OVERLAPPED | WS_THICKFRAME, 20, 30, 200, 100);
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetActiveWindow(), w);
    Take();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_NE(GetActiveWindow(), w);
    auto sizes = Take("SIZE");
    ASSERT_EQ(sizes.size(), 1u);
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow(), w);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right, 220);
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    GetWindowRect(w, &r);
    RECT work = desktop.WorkArea();
    EXPECT_EQ(r.right - r.left, work.right - work.left + 8);
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 130);
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(WindowTree, DescribesTheTree) {
    HWND top = MakeWindow("main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    MakeWindow("pane", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
    std::string tree = desktop.DescribeWindowTree();
    EXPECT_NE(tree.find("Recording \"main\" (0,0)-(100,100) visible"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\n  0x"), std::string::npos) << tree;
}
