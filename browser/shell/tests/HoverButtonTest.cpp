// The bars' bitmap buttons on the headless desktop: each state shows its picture from the
// bundle, hover follows the pointer by polling, and the icon button keeps its drawn state.
#include "browser/shell/DesignMenu.h"
#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"
#include "browser/skin/StateIconButton.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Menu-bar buttons of the user-interface bundle: four different pictures of 60 x 20.
constexpr UINT kNormal = 280, kPressed = 285, kHover = 290, kDisabled = 295;
constexpr UINT kNeighbourNormal = 281, kNeighbourPressed = 286, kNeighbourHover = 291,
               kNeighbourDisabled = 296;
constexpr UINT kMissing = 9999;

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        module_ = LoadResourceLibrary("Mossgrave.dll");
        ASSERT_NE(module_, nullptr);
        // As in the programs: the pictures come from their own bundle, not from the
        // resource module that holds the texts and templates.
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        SetPictureModule(module_);
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "bar", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300)));
        ::SetActiveWindow(frame_->GetSafeHwnd());
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow(); // the frame deletes itself
        SetPictureModule(nullptr);
        AfxSetResourceHandle(nullptr);
    }

    template <class Button> std::unique_ptr<Button> MakeButton(int x, UINT id, UINT n, UINT p, UINT h, UINT d) {
        auto b = std::make_unique<Button>();
        EXPECT_TRUE(b->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, 10, x + 60, 30), frame_, id));
        EXPECT_TRUE(b->LoadBitmaps(n, p, h, d));
        driver_.RunUntilIdle();
        return b;
    }

    // True when the button shows exactly bitmap `id` of the bundle at its top left (in
    // its first `rows` rows, all when 0).
    bool Shows(CWnd& button, UINT id, int rows = 0) {
        driver_.RunUntilIdle();
        CBitmap expected;
        if (!expected.LoadBitmap(module_, id))
            return false;
        SIZE s = expected.GetSize();
        if (rows > 0 && rows < s.cy)
            s.cy = rows;
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, expected.GetSafeHandle());
        POINT origin = DesktopDriver::ScreenPointOf(button.GetSafeHwnd(), 0, 0);
        std::vector<COLORREF> screen = desktop_.ScreenPixels(RECT{origin.x, origin.y, origin.x + s.cx, origin.y + s.cy});
        int wrong = 0;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x)
                if ((GetPixel(memory, x, y) & 0xFFFFFF) != (screen[size_t(y) * size_t(s.cx) + size_t(x)] & 0xFFFFFF))
                    ++wrong;
        SelectObject(memory, old);
        DeleteDC(memory);
        return wrong == 0;
    }

    POINT CentreOf(CWnd& w) { return DesktopDriver::ScreenPointOf(w.GetSafeHwnd(), 30, 10); }

    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    HINSTANCE module_ = nullptr;
    CFrameWnd* frame_ = nullptr;
};

TEST_F(ButtonTest, LoadBitmapsLoadsWhatWasAskedAndFailsOnAnyMissingPicture) {
    struct Case {
        UINT normal, pressed, focused, disabled;
        BOOL result;
        bool normalLoaded, pressedLoaded, focusedLoaded, disabledLoaded;
    } cases[] = {
        {kNormal, kPressed, kHover, kDisabled, TRUE, true, true, true, true},
        {kNormal, 0, kHover, 0, TRUE, true, false, true, false},
        // A missing normal picture: nothing else is loaded.
        {kMissing, kPressed, kHover, kDisabled, FALSE, false, false, false, false},
        // Another missing picture fails the call; the rest are still loaded.
        {kNormal, kMissing, kHover, kDisabled, FALSE, true, false, true, true},
    };
    for (const Case& c : cases) {
        CHoverButton b;
        ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 60, 20), frame_, 1));
        ASSERT_TRUE(b.LoadBitmaps(kNeighbourNormal, kNeighbourPressed, kNeighbourHover, kNeighbourDisabled));
        EXPECT_EQ(b.LoadBitmaps(c.normal, c.pressed, c.focused, c.disabled), c.result) << c.normal << "/" << c.pressed;
        EXPECT_EQ(b.m_bitmap.GetSafeHandle() != nullptr, c.normalLoaded);
        EXPECT_EQ(b.m_bitmapSel.GetSafeHandle() != nullptr, c.pressedLoaded);
        EXPECT_EQ(b.m_bitmapFocus.GetSafeHandle() != nullptr, c.focusedLoaded);
        EXPECT_EQ(b.m_bitmapDisabled.GetSafeHandle() != nullptr, c.disabledLoaded);
        b.DestroyWindow();
    }
}

TEST_F(ButtonTest, EachStateShowsItsPictureFromTheBundle) {
    auto b = MakeButton<CHoverButton>(10, 1001, kNormal, kPressed, kHover, kDisabled);
    EXPECT_TRUE(Shows(*b, kNormal));
    POINT c = CentreOf(*b);
    driver_.MoveTo(c.x, c.y);
    EXPECT_TRUE(Shows(*b, kHover));
    driver_.Press(c.x, c.y);
    EXPECT_TRUE(Shows(*b, kPressed));
    driver_.Release(c.x, c.y);
    EXPECT_TRUE(Shows(*b, kHover));
    driver_.MoveTo(700, 600);
    driver_.Advance(CHoverButton::kHoverPeriodMs);
    EXPECT_TRUE(Shows(*b, kNormal));
    b->EnableWindow(FALSE);
    EXPECT_TRUE(Shows(*b, kDisabled));
}

TEST_F(ButtonTest, HoverMovesStraightOntoTheNeighbourWithinOnePoll) {
    auto first = MakeButton<CHoverButton>(10, 1001, kNormal, kPressed, kHover, kDisabled);
    auto second = MakeButton<CHoverButton>(70, 1002, kNeighbourNormal, kNeighbourPressed, kNeighbourHover,
                                           kNeighbourDisabled);
    HWND focusBefore = ::GetFocus();
    POINT a = CentreOf(*first), b = CentreOf(*second);
    driver_.MoveTo(a.x, a.y);
    EXPECT_TRUE(Shows(*first, kHover));
    EXPECT_NE(first->m_hoverTimer, 0);
    driver_.MoveTo(b.x, b.y);
    EXPECT_TRUE(Shows(*second, kNeighbourHover));
    driver_.Advance(CHoverButton::kHoverPeriodMs);
    EXPECT_TRUE(Shows(*first, kNormal));
    EXPECT_EQ(first->m_hoverTimer, 0);
    EXPECT_TRUE(Shows(*second, kNeighbourHover));
    // Hover only changes the drawn focus look.
    EXPECT_EQ(::GetFocus(), focusBefore);
}

TEST_F(ButtonTest, EntryHighlightsOnlyInTheActiveFrameButAMoveInsideAlwaysDoes) {
    // The pointer's entry (WM_SETCURSOR) highlights a button of the active frame only; a
    // mouse move over a button that shows no state highlights it in any frame.
    struct Case {
        bool frameActive;
        bool enterOnMove;
        bool afterEntry, afterMove;
    } cases[] = {
        {true, true, true, true},
        {false, true, false, true},
        {true, false, true, true},
        // The slide-show program's buttons: moves handle leaving only.
        {false, false, false, false},
    };
    CFrameWnd* other = new CFrameWnd;
    ASSERT_TRUE(other->Create(nullptr, "other", WS_POPUP | WS_VISIBLE, CRect(600, 400, 700, 500)));
    for (const Case& c : cases) {
        auto b = MakeButton<CHoverButton>(10, 1001, kNormal, kPressed, kHover, kDisabled);
        b->SetEnterOnMouseMove(c.enterOnMove);
        ::SetActiveWindow(c.frameActive ? frame_->GetSafeHwnd() : other->GetSafeHwnd());
        driver_.RunUntilIdle();
        b->SendMessage(WM_SETCURSOR, WPARAM(uintptr_t(b->GetSafeHwnd())), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(Shows(*b, kHover), c.afterEntry) << c.frameActive << c.enterOnMove;
        b->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
        EXPECT_EQ(Shows(*b, kHover), c.afterMove) << c.frameActive << c.enterOnMove;
        b->DestroyWindow();
    }
    other->DestroyWindow();
}

TEST_F(ButtonTest, ReplaceBitmapRepaintsAtOnceAndKeepsThePictureWhenTheLoadFails) {
    auto b = MakeButton<CHoverButton>(10, 1001, kNormal, kPressed, kHover, kDisabled);
    EXPECT_TRUE(b->ReplaceBitmap(kNeighbourNormal));
    EXPECT_TRUE(Shows(*b, kNeighbourNormal));
    EXPECT_FALSE(b->ReplaceBitmap(kMissing));
    EXPECT_TRUE(Shows(*b, kNeighbourNormal));
}

HICON MakeIcon(uint32_t argb) {
    std::vector<uint32_t> pixels(32 * 32, argb);
    return CreateIconFromArgb(32, 32, pixels.data());
}

TEST_F(ButtonTest, StateIconButtonFollowsTheDrawnStateAndOwnsItsIcon) {
    auto b = MakeButton<CStateIconButton>(10, 1001, kNormal, kPressed, kHover, kDisabled);
    b->SetWindowPos(nullptr, 0, 0, 60, 52, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(b->GetDrawnState(), CStateIconButton::kStateNormal);
    EXPECT_TRUE(Shows(*b, kNormal));

    HICON red = MakeIcon(0xFFFF0000), blue = MakeIcon(0xFF0000FF);
    b->SetIcon(red);
    POINT iconAt = DesktopDriver::ScreenPointOf(b->GetSafeHwnd(), 20, 20);
    EXPECT_EQ(desktop_.ScreenPixel(iconAt.x, iconAt.y) & 0xFFFFFF, RGB(255, 0, 0));
    b->SetIcon(blue);
    driver_.RunUntilIdle();
    EXPECT_EQ(desktop_.ScreenPixel(iconAt.x, iconAt.y) & 0xFFFFFF, RGB(0, 0, 255));
    // The icon it replaced was released.
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(red, &info));

    POINT c = CentreOf(*b);
    driver_.MoveTo(c.x, c.y);
    EXPECT_EQ(b->GetDrawnState(), CStateIconButton::kStateFocused);
    EXPECT_TRUE(Shows(*b, kHover, 10));
    driver_.Press(c.x, c.y);
    EXPECT_EQ(b->GetDrawnState(), CStateIconButton::kStatePressed);
    EXPECT_TRUE(Shows(*b, kPressed, 10));
    driver_.Release(c.x, c.y);
    driver_.MoveTo(700, 600);
    driver_.Advance(CHoverButton::kHoverPeriodMs);
    EXPECT_EQ(b->GetDrawnState(), CStateIconButton::kStateNormal);
    // The icon stands at (10, 10): the rows above it show the picture of the state.
    EXPECT_TRUE(Shows(*b, kNormal, 10));
}

TEST(DesignMenu, IsMadeByNameAsAMenu) {
    ASSERT_EQ(CRuntimeClass::FromName("CDesignMenu"), RUNTIME_CLASS(CDesignMenu));
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CDesignMenu"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CMenu)));
}

} // namespace
