// The browser's and the slide-show program's drawn menu bars on the headless desktop: each
// menu opens under its button, moves on to its neighbour with the pointer and the arrow
// keys, closes on Escape and on a click outside; the items' states before a menu opens.
#include "BarFrame.h"

#include "browser/skin/PictureModule.h"
#include "browser/shell/SlideMenuBar.h"
#include "browser/shell/SlideMenuBarHost.h"
#include "browser/views/ItemStore.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/Clipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using bartest::CBarFrame;

int g_menusOpened = 0;
HWND g_counted = nullptr;
LRESULT CountInitMenu(int code, WPARAM, LPARAM lParam) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && cwp->message == WM_INITMENUPOPUP && cwp->hwnd == g_counted)
        ++g_menusOpened;
    return 0;
}

class MenuBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        module_ = LoadResourceLibrary("Mossgrave.dll");
        ASSERT_NE(module_, nullptr);
        SetPictureModule(module_);
        frame_ = new CBarFrame;
        ASSERT_TRUE(frame_->Make(CRect(100, 100, 880, 650)));
        ::SetActiveWindow(frame_->GetSafeHwnd());
        driver_.RunUntilIdle();
        g_counted = frame_->menuBar.GetSafeHwnd();
        g_menusOpened = 0;
        hook_ = SetWindowsHookEx(WH_CALLWNDPROC, CountInitMenu, nullptr, 0);
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook_);
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        SetPictureModule(nullptr);
        AfxSetResourceHandle(nullptr);
    }

    // Each step runs when a loop (the menu's) waits; its input is queued for that loop.
    void Steps(std::vector<std::function<void()>> steps) {
        auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        Next(shared, 0);
    }
    void Next(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t i) {
        if (i >= steps->size())
            return;
        desktop_.WhenIdle([this, steps, i] {
            driver_.SetAutoRun(false);
            (*steps)[i]();
            Next(steps, i + 1);
        });
    }
    void Run() {
        driver_.SetAutoRun(true);
        driver_.RunUntilIdle();
    }

    CMenuBar& Bar() { return frame_->menuBar; }
    POINT ButtonCentre(int i) {
        CRect r = Bar().GetButtonRect(i);
        return DesktopDriver::ScreenPointOf(Bar().GetSafeHwnd(), r.CenterPoint().x, r.CenterPoint().y);
    }
    CRect ButtonOnScreen(int i) {
        CRect r = Bar().GetButtonRect(i);
        Bar().ClientToScreen(&r);
        return r;
    }
    CRect PopupRect() {
        RECT r{};
        ::GetWindowRect(CurrentMenuPopup(), &r);
        return r;
    }
    // Records which menu is open and whether its popup stands under its button.
    std::function<void()> Note(std::vector<int>& opened) {
        return [this, &opened] {
            const int i = Bar().GetOpenIndex();
            opened.push_back(i);
            if (i >= 0 && CurrentMenuPopup()) {
                EXPECT_EQ(PopupRect().left, ButtonOnScreen(i).left) << "menu " << i;
                EXPECT_EQ(PopupRect().top, ButtonOnScreen(i).bottom) << "menu " << i;
                EXPECT_EQ(Bar().GetButtonState(i), CMenuBar::kPressed);
            }
        };
    }

    // True when the screen shows bitmap `id` of the bundle at the screen rectangle `r`.
    bool Shows(UINT id, const CRect& r) {
        driver_.RunUntilIdle();
        CBitmap expected;
        if (!expected.LoadBitmap(module_, id))
            return false;
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, expected.GetSafeHandle());
        std::vector<COLORREF> screen = desktop_.ScreenPixels(r);
        int wrong = 0;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                wrong +=
                    (GetPixel(memory, x, y) & 0xFFFFFF) != (screen[size_t(y * r.Width() + x)] & 0xFFFFFF);
        SelectObject(memory, old);
        DeleteDC(memory);
        return wrong == 0;
    }

    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    HINSTANCE module_ = nullptr;
    CBarFrame* frame_ = nullptr;
    HHOOK hook_ = nullptr;
};

TEST_F(MenuBarTest, EachMenuOpensUnderItsButtonAndClosesOnEscape) {
    EXPECT_EQ(Bar().GetButtonCount(), 5);
    EXPECT_EQ(Bar().GetButtonRect(0), CRect(3, 2, 63, 22));
    EXPECT_EQ(Bar().GetButtonRect(4), CRect(251, 2, 311, 22));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        std::vector<int> opened;
        Steps({Note(opened), [&] { driver_.PressKey(VK_ESCAPE); }});
        POINT c = ButtonCentre(i);
        driver_.Press(c.x, c.y);
        driver_.Release(c.x, c.y);
        Run();
        EXPECT_EQ(opened, std::vector<int>{i});
        EXPECT_EQ(Bar().GetOpenIndex(), -1);
        EXPECT_EQ(CurrentMenuPopup(), nullptr);
        EXPECT_NE(Bar().GetButtonState(i), CMenuBar::kPressed);
    }
    EXPECT_EQ(g_menusOpened, 5);
    EXPECT_TRUE(frame_->commands.empty());
}

TEST_F(MenuBarTest, PointerMotionMovesToTheNeighbourWithoutAClick) {
    std::vector<int> opened;
    POINT second = ButtonCentre(2);
    POINT fourth = ButtonCentre(4);
    Steps({Note(opened), [&] { driver_.MoveTo(second.x, second.y); }, Note(opened),
           [&] { driver_.MoveTo(fourth.x, fourth.y); }, Note(opened), [&] { driver_.PressKey(VK_ESCAPE); }});
    POINT c = ButtonCentre(1);
    driver_.Press(c.x, c.y);
    Run();
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(g_menusOpened, 3);
    EXPECT_FALSE(Bar().IsSwitchPending());
    EXPECT_EQ(Bar().GetOpenIndex(), -1);
}

TEST_F(MenuBarTest, ArrowKeysMoveToTheNeighbourAndWrap) {
    std::vector<int> opened;
    Steps({Note(opened), [&] { driver_.PressKey(VK_RIGHT); }, Note(opened),
           [&] { driver_.PressKey(VK_LEFT); }, Note(opened), [&] { driver_.PressKey(VK_LEFT); }, Note(opened),
           [&] { driver_.PressKey(VK_ESCAPE); }});
    POINT c = ButtonCentre(0);
    driver_.Press(c.x, c.y);
    Run();
    EXPECT_EQ(opened, (std::vector<int>{0, 1, 0, 4}));
    EXPECT_EQ(Bar().GetOpenIndex(), -1);
    // The frame opens them by command too (its 1123-1127).
    opened.clear();
    Steps({Note(opened), [&] { driver_.PressKey(VK_ESCAPE); }});
    Bar().SendMessage(WM_COMMAND, 1125);
    Run();
    EXPECT_EQ(opened, std::vector<int>{2});
}

TEST_F(MenuBarTest, AClickOutsideClosesTheMenuAndIsNotPassedOn) {
    CRect view;
    frame_->view.GetWindowRect(&view);
    Steps({[&] { driver_.ClickAt(view.left + 300, view.top + 200); }});
    POINT c = ButtonCentre(0);
    driver_.Press(c.x, c.y);
    Run();
    EXPECT_EQ(CurrentMenuPopup(), nullptr);
    EXPECT_EQ(frame_->view.clicks, 0) << "the closing click does not reach the view";

    // The click on the open menu's own button closes it and does not open it again.
    g_menusOpened = 0;
    Steps({[&] { driver_.ClickAt(c.x, c.y); }});
    driver_.Press(c.x, c.y);
    Run();
    EXPECT_EQ(g_menusOpened, 1);
    EXPECT_EQ(Bar().GetOpenIndex(), -1);
    EXPECT_EQ(CurrentMenuPopup(), nullptr);
    // Afterwards the view takes clicks as usual.
    driver_.ClickAt(view.left + 300, view.top + 200);
    EXPECT_EQ(frame_->view.clicks, 1);
}

TEST_F(MenuBarTest, AChosenItemReachesTheFrame) {
    // Edit: "select all" by its mnemonic.
    Steps({[&] { driver_.Type("a"); }});
    POINT c = ButtonCentre(1);
    driver_.Press(c.x, c.y);
    Run();
    EXPECT_EQ(frame_->commands, std::vector<UINT>{32779});
}

TEST_F(MenuBarTest, HoverAndTheStatesShowTheirPictures) {
    EXPECT_TRUE(Shows(280, ButtonOnScreen(0)));
    EXPECT_TRUE(Shows(284, ButtonOnScreen(4)));
    POINT c = ButtonCentre(3);
    driver_.MoveTo(c.x, c.y);
    EXPECT_EQ(Bar().GetButtonState(3), CMenuBar::kHover);
    EXPECT_TRUE(Shows(293, ButtonOnScreen(3)));
    desktop_.WriteScreenPng(test::ArtifactPath("menubar-hover.png"));
    CRect view;
    frame_->view.GetWindowRect(&view);
    driver_.MoveTo(view.left + 10, view.top + 100);
    EXPECT_EQ(Bar().GetButtonState(3), CMenuBar::kNormal);
    EXPECT_TRUE(Shows(283, ButtonOnScreen(3)));
    // Pressed while its menu is open.
    bool pressedShown = false;
    Steps({[&] {
        pressedShown = Shows(287, ButtonOnScreen(2));
        desktop_.WriteScreenPng(test::ArtifactPath("menubar-open.png"));
        driver_.PressKey(VK_ESCAPE);
    }});
    c = ButtonCentre(2);
    driver_.Press(c.x, c.y);
    Run();
    EXPECT_TRUE(pressedShown);
}

TEST_F(MenuBarTest, DisabledButtonsOpenNothingWhileTheFrameSaysSo) {
    frame_->menuActive = FALSE;
    Bar().EnableButtons(FALSE);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Bar().GetButtonState(i), CMenuBar::kDisabled);
    EXPECT_TRUE(Shows(295, ButtonOnScreen(0)));
    POINT c = ButtonCentre(0);
    driver_.MoveTo(c.x, c.y);
    driver_.ClickAt(c.x, c.y);
    Bar().SendMessage(WM_COMMAND, 1123);
    driver_.RunUntilIdle();
    EXPECT_EQ(g_menusOpened, 0);
    EXPECT_EQ(Bar().GetButtonState(0), CMenuBar::kDisabled) << "the pointer does not wake a disabled button";
    frame_->menuActive = TRUE;
    Bar().EnableButtons(TRUE);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Bar().GetButtonState(i), CMenuBar::kNormal);
}

TEST_F(MenuBarTest, FixedLayoutAndBarSize) {
    CRect client;
    frame_->GetClientRect(&client);
    EXPECT_EQ(Bar().CalcFixedLayout(FALSE, TRUE), CSize(client.Width() + 2, 24));
    EXPECT_EQ(Bar().CalcFixedLayout(TRUE, TRUE), CSize(32767, 24));
    EXPECT_EQ(Bar().CalcFixedLayout(TRUE, FALSE), CSize(334, 32767));
    EXPECT_EQ(Bar().GetBarSize(), CSize(client.Width(), 24));
    frame_->ShowControlBar(&Bar(), FALSE, FALSE);
    EXPECT_EQ(Bar().GetBarSize(), CSize(0, 0));
}

TEST_F(MenuBarTest, TheFreePartOfTheDockSideIsPaintedWhite) {
    // A short bar in a row of its own leaves the rest of its row free.
    CControlBar shortBar;
    ASSERT_TRUE(shortBar.CreateBar(frame_, WS_CHILD | WS_VISIBLE | CBRS_TOP, 140, CRect(0, 0, 100, 40)));
    frame_->RecalcLayout();
    driver_.RunUntilIdle();
    CRect row;
    shortBar.GetWindowRect(&row);
    CRect view;
    frame_->view.GetWindowRect(&view);
    ASSERT_EQ(view.top, row.bottom);
    const POINT gap{row.right + 200, row.top + 20};
    HDC dc = ::GetDC(frame_->GetSafeHwnd());
    CRect mark(gap.x - 10, gap.y - 10, gap.x + 10, gap.y + 10);
    frame_->ScreenToClient(&mark);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &mark, red);
    DeleteObject(red);
    ::ReleaseDC(frame_->GetSafeHwnd(), dc);
    ASSERT_EQ(desktop_.ScreenPixel(gap.x, gap.y) & 0xFFFFFF, RGB(255, 0, 0));
    const COLORREF barPixel = desktop_.ScreenPixel(row.left + 50, row.top + 20);
    const COLORREF viewPixel = desktop_.ScreenPixel(view.left + 50, view.top + 1);
    Bar().Invalidate();
    driver_.RunUntilIdle();
    EXPECT_EQ(desktop_.ScreenPixel(gap.x, gap.y) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(desktop_.ScreenPixel(row.left + 50, row.top + 20), barPixel) << "other bars are left alone";
    EXPECT_EQ(desktop_.ScreenPixel(view.left + 50, view.top + 1), viewPixel) << "so is the view";
    shortBar.DestroyWindow();
}

// --- item states ---

class MenuItemsTest : public MenuBarTest {
  protected:
    void SetUp() override {
        MenuBarTest::SetUp();
        store_.Init(nullptr);
        frame_->store = &store_;
        menu_ = ::LoadMenu(AfxGetResourceHandle(), 130);
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override {
        ::DestroyMenu(menu_);
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        MenuBarTest::TearDown();
    }
    void Fill(std::initializer_list<int> kinds, bool selectFirst = false) {
        store_.RemoveAll(1);
        int n = 0;
        for (int kind : kinds) {
            auto* item = new CItemInfo;
            item->name = "file" + std::to_string(n);
            item->kind = kind;
            if (selectFirst && n == 0)
                item->flags |= kItemSelected;
            store_.AddItem(item, 1 << 20);
            ++n;
        }
    }
    // A fresh copy of the menu brought up to date.
    void Update() {
        ::DestroyMenu(menu_);
        menu_ = ::LoadMenu(AfxGetResourceHandle(), 130);
        Bar().UpdateMenuItems(menu_);
    }
    bool Enabled(UINT id) { return !(GetMenuState(menu_, id, MF_BYCOMMAND) & MF_GRAYED); }
    bool Checked(UINT id) { return (GetMenuState(menu_, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    bool ToolEnabled(int position) {
        return !(GetMenuState(GetSubMenu(menu_, 3), UINT(position), MF_BYPOSITION) & MF_GRAYED);
    }
    void OfferFiles() {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_HDROP, MakeDropFilesBlock({"/tmp/a.jpg"}));
        CloseClipboard();
    }

    CItemStore store_;
    HMENU menu_ = nullptr;
};

TEST_F(MenuItemsTest, CountsOverTheKindsOfTheShownItems) {
    struct Case {
        const char* name;
        std::initializer_list<int> kinds;
        bool print, slideShow, convert, rotate, printOrder;
    };
    // Kinds: -1 other, 0 bmp, 1 jpg, 2 dvf, 3 dcf, 4 ttl, 5 asf. Bit 0x40 of the masks stands
    // for no kind, so files of no known kind never count.
    const Case cases[] = {
        {"empty folder", {}, false, false, false, false, false},
        {"other files only", {-1, -1}, false, false, false, false, false},
        {"bmp", {0}, true, true, true, true, false},
        {"jpg", {1}, true, true, true, true, true},
        {"dvf", {2}, true, true, true, true, false},
        {"dcf: no pictures for the slide show", {3}, true, false, false, false, false},
        {"ttl", {4, -1}, true, false, false, false, false},
        {"asf", {5}, true, false, false, false, false},
        {"mixed", {-1, 5, 2}, true, true, true, true, false},
    };
    frame_->dcim = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.kinds);
        Update();
        EXPECT_EQ(Enabled(57607), c.print);
        EXPECT_EQ(Enabled(32823), c.slideShow);
        EXPECT_EQ(ToolEnabled(3), c.convert);
        EXPECT_EQ(ToolEnabled(4), c.rotate);
        EXPECT_EQ(Enabled(32772), c.printOrder);
    }
    // Outside a card folder there is no print order.
    frame_->dcim = FALSE;
    Fill({1});
    Update();
    EXPECT_FALSE(Enabled(32772));
    // Only the shown items count.
    Fill({1, 1});
    store_.ApplyFilter(kFilterBmp);
    Update();
    EXPECT_FALSE(Enabled(57607));
    // No view: nothing counts.
    frame_->store = nullptr;
    Update();
    EXPECT_FALSE(Enabled(32823));
    EXPECT_FALSE(Enabled(57607));
}

TEST_F(MenuItemsTest, TreeAndViewFocusDecideTheEditItems) {
    struct Case {
        const char* name;
        uint32_t word;
        bool selection;
        bool newFolder, rename, properties, cut, copy, del, paste;
    };
    constexpr uint32_t tree = 0x80000000u, fs = 0x40000000u, ro = 0x40000u;
    const Case cases[] = {
        {"view, nothing selected", 0, false, true, false, false, false, false, false, true},
        {"view, one selected", 0, true, true, true, true, true, true, true, true},
        {"tree, writable folder", tree | fs | 0x33, false, true, true, false, true, true, true, true},
        {"tree, read-only folder", tree | fs | ro | 0x33, false, false, true, false, true, true, true, false},
        {"tree, not a file-system folder", tree | 0x33, false, false, true, false, false, false, false,
         false},
        {"tree, no rights", tree | fs, true, true, false, false, false, false, false, true},
    };
    OfferFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_->paneWord = c.word;
        Fill({1, 0}, c.selection);
        Update();
        EXPECT_EQ(Enabled(57600), c.newFolder);
        EXPECT_EQ(Enabled(32775), c.rename);
        EXPECT_EQ(Enabled(32776), c.properties);
        EXPECT_EQ(Enabled(57635), c.cut);
        EXPECT_EQ(Enabled(57634), c.copy);
        EXPECT_EQ(Enabled(32778), c.del);
        EXPECT_EQ(Enabled(57637), c.paste);
    }
    // Without a file list on the clipboard there is nothing to paste.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    frame_->paneWord = 0;
    Update();
    EXPECT_FALSE(Enabled(57637));
}

TEST_F(MenuItemsTest, UndoTextSlideShowRunningChecksAndRadios) {
    Fill({1});
    const struct {
        int kind;
        const char* text;
    } undo[] = {{1, "移動を元に戻す(&U)"},
                {2, "コピーを元に戻す(&U)"},
                {3, "削除を元に戻す(&U)"},
                {0, "元に戻す(&U)"}};
    for (const auto& u : undo) {
        frame_->undoKind = u.kind;
        Update();
        EXPECT_EQ(GetMenuStringOf(menu_, 57643, MF_BYCOMMAND), u.text);
        EXPECT_EQ(Enabled(57643), u.kind != 0);
    }

    Update();
    EXPECT_TRUE(Enabled(32823));
    HWND show =
        CreateWindowEx(0, "Static", "Ravendel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetProp(show, "Ravendel", HANDLE(uintptr_t(1)));
    Update();
    EXPECT_FALSE(Enabled(32823)) << "the slide show runs";
    DestroyWindow(show);

    frame_->visibleBars = {32782, 32785, 59393};
    frame_->settings = MenuBarSettings{2, 3, 4, 1, 8};
    Update();
    for (UINT id : {32782u, 32785u, 59393u})
        EXPECT_TRUE(Checked(id)) << id;
    for (UINT id : {32826u, 32783u, 32827u, 32784u, 32771u})
        EXPECT_FALSE(Checked(id)) << id;
    for (UINT id = 32788; id <= 32807; ++id)
        EXPECT_EQ(Checked(id), id == 32789 || id == 32793 || id == 32799 || id == 32807) << id;
    EXPECT_TRUE(Checked(32819));
    frame_->settings = MenuBarSettings{};
    Update();
    EXPECT_FALSE(Checked(32819));
    EXPECT_TRUE(Checked(32788));
    EXPECT_TRUE(Checked(32800));
    // Items no rule names keep their loaded state.
    EXPECT_TRUE(Enabled(32809));
    EXPECT_TRUE(Enabled(57665));
}

// --- the slide-show program's menu bar ---

class CSlideFrame : public CFrameWnd, public ISlideMenuBarHost {
  public:
    CSlideMenuBar menuBar;
    BOOL active = TRUE, browser = FALSE, undo = FALSE, slot = FALSE, slide = FALSE, cut = FALSE;
    std::string path;
    BOOL IsMenuActive() override { return active; }
    BOOL IsStartedByBrowser() override { return browser; }
    BOOL IsUndoAvailable() override { return undo; }
    BOOL IsSlotSelected() override { return slot; }
    BOOL IsSlideSelected() override { return slide; }
    BOOL CutBufferHoldsSlide() override { return cut; }
    std::string GetSelectedSlidePath() override { return path; }
};

TEST(SlideMenuBar, FourButtonsItsMenuAndItsItemRules) {
    HeadlessDesktop desktop(1024, 768, 32);
    DesktopDriver driver(desktop);
    HINSTANCE module = LoadResourceLibrary("Ostrafen.dll");
    ASSERT_NE(module, nullptr);
    AfxSetResourceHandle(module);
    SetPictureModule(module);
    auto* frame = new CSlideFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Ravendel", WS_POPUP | WS_VISIBLE, CRect(200, 200, 609, 406)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->menuBar.SetSlideHost(frame);
    ASSERT_TRUE(frame->menuBar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, CSlideMenuBar::kBarId));
    frame->RecalcLayout();
    driver.RunUntilIdle();
    CSlideMenuBar& bar = frame->menuBar;
    EXPECT_EQ(bar.GetButtonCount(), 4);
    EXPECT_EQ(bar.GetButtonRect(3), CRect(189, 2, 249, 24));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, FALSE), CSize(399, 32767));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(32767, 26));

    // Alt+E reaches the bar as 1118: the Edit menu opens under its button.
    CRect popup, button = bar.GetButtonRect(1);
    bar.ClientToScreen(&button);
    desktop.WhenIdle([&] {
        driver.SetAutoRun(false);
        ::GetWindowRect(CurrentMenuPopup(), &popup);
        desktop.WriteScreenPng(test::ArtifactPath("slide-menubar-open.png"));
        driver.PressKey(VK_ESCAPE);
    });
    bar.SendMessage(WM_COMMAND, 1118);
    driver.SetAutoRun(true);
    driver.RunUntilIdle();
    EXPECT_EQ(popup.TopLeft(), CPoint(button.left, button.bottom));

    auto update = [&] {
        HMENU menu = ::LoadMenu(module, 128);
        bar.UpdateMenuItems(menu);
        return menu;
    };
    auto greyed = [](HMENU m, UINT item, UINT by) { return (GetMenuState(m, item, by) & MF_GRAYED) != 0; };
    // Not started by the browser: the DPOF items and their separator go.
    HMENU menu = update();
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 57601u);
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(file, 2), 57665u);
    EXPECT_TRUE(greyed(menu, 57643, MF_BYCOMMAND));
    EXPECT_TRUE(greyed(menu, 57635, MF_BYCOMMAND));
    EXPECT_TRUE(greyed(menu, 32778, MF_BYCOMMAND));
    EXPECT_TRUE(greyed(menu, 57637, MF_BYCOMMAND));
    EXPECT_TRUE(greyed(GetSubMenu(menu, 1), 6, MF_BYPOSITION));
    ::DestroyMenu(menu);

    // Started by the browser, a .JPG slide selected, a slide in the cut buffer.
    frame->browser = frame->undo = frame->slot = frame->slide = frame->cut = TRUE;
    frame->path = "/card/DCIM/100ABCDE/IM000001.JPG";
    menu = update();
    file = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuStringOf(menu, 32774, MF_BYCOMMAND), "DPOFの読み込み(&O)");
    EXPECT_EQ(GetMenuStringOf(menu, 32773, MF_BYCOMMAND), "DPOFへの保存(&S)");
    for (UINT id : {57643u, 57635u, 32778u, 57637u})
        EXPECT_FALSE(greyed(menu, id, MF_BYCOMMAND)) << id;
    EXPECT_FALSE(greyed(GetSubMenu(menu, 1), 6, MF_BYPOSITION));
    ::DestroyMenu(menu);
    // A .dvf slide cannot be turned; with the cut buffer empty there is nothing to paste.
    frame->path = "/card/a.dvf";
    frame->cut = FALSE;
    menu = update();
    EXPECT_TRUE(greyed(GetSubMenu(menu, 1), 6, MF_BYPOSITION));
    EXPECT_TRUE(greyed(menu, 57637, MF_BYCOMMAND));
    ::DestroyMenu(menu);

    frame->DestroyWindow();
    SetPictureModule(nullptr);
    AfxSetResourceHandle(nullptr);
}

} // namespace
