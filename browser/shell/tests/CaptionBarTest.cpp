// The caption bars on the headless desktop: dragging the bar moves the main window inside
// the work area, the buttons minimise, maximise onto the work area, restore and close, a
// double click maximises and restores, and the kept normal rectangle survives.
#include "BarFrame.h"

#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"
#include "browser/shell/SlideCaptionBar.h"

#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

namespace {

using bartest::CBarFrame;

CRect WindowRectOf(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

class CaptionBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        SetPictureModule(LoadResourceLibrary("Mossgrave.dll"));
        frame_ = new CBarFrame;
        ASSERT_TRUE(frame_->Make(kNormal));
        ::SetActiveWindow(frame_->GetSafeHwnd());
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        ::ClipCursor(nullptr);
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        SetPictureModule(nullptr);
        AfxSetResourceHandle(nullptr);
    }
    CCaptionBar& Bar() { return frame_->captionBar; }
    POINT OnBar(int x, int y) { return DesktopDriver::ScreenPointOf(Bar().GetSafeHwnd(), x, y); }
    POINT ButtonCentre(int i) {
        CRect r = WindowRectOf(*Bar().GetButton(i));
        return r.CenterPoint();
    }
    CRect Work() {
        RECT r{};
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }

    const CRect kNormal{100, 80, 880, 630};
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    CBarFrame* frame_ = nullptr;
};

TEST_F(CaptionBarTest, LayoutButtonsAndPicture) {
    EXPECT_EQ(WindowRectOf(Bar()).Size(), CSize(780, 32));
    EXPECT_EQ(Bar().CalcFixedLayout(TRUE, FALSE), CSize(780, 32767));
    EXPECT_EQ(Bar().CalcFixedLayout(TRUE, TRUE), CSize(32767, 32));
    // The button area is 84 wide at the right edge, moved by (-1, 2).
    EXPECT_EQ(Bar().ButtonArea(), CRect(695, 2, 779, 32));
    const UINT ids[4] = {1128, 1129, 1130, 1131};
    const CRect expected[4] = {{699, 6, 721, 28}, {725, 6, 747, 28}, {725, 6, 747, 28}, {753, 6, 775, 28}};
    for (int i = 0; i < 4; ++i) {
        CHoverButton* b = Bar().GetButton(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(UINT(b->GetDlgCtrlID()), ids[i]);
        CRect r = WindowRectOf(*b);
        Bar().ScreenToClient(&r);
        EXPECT_EQ(r, expected[i]) << i;
        EXPECT_EQ(b->IsWindowVisible() != 0, ids[i] != 1130) << i;
    }
    EXPECT_EQ(Bar().GetDockSize(), CSize(780, 56)) << "the top rows: caption 32 and menu 24";
    desktop_.WriteScreenPng(test::ArtifactPath("captionbar.png"));
}

TEST_F(CaptionBarTest, DraggingTheBarMovesTheWindowInsideTheWorkArea) {
    POINT from = OnBar(400, 15);
    driver_.Press(from.x, from.y);
    EXPECT_TRUE(Bar().IsDragging());
    RECT clip{};
    ASSERT_TRUE(::GetClipCursor(&clip));
    EXPECT_EQ(CRect(clip), Work());
    driver_.MoveTo(from.x + 30, from.y + 20);
    driver_.MoveTo(from.x + 50, from.y + 40);
    EXPECT_EQ(WindowRectOf(*frame_), CRect(150, 120, 930, 670));
    // The cursor stays inside the work area, and the window follows it only that far.
    driver_.MoveTo(from.x, 760);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.y, Work().bottom - 1);
    driver_.Release(cursor.x, cursor.y);
    EXPECT_FALSE(Bar().IsDragging());
    EXPECT_EQ(::GetCapture(), nullptr);
    RECT screen{};
    ::GetClipCursor(&screen);
    EXPECT_EQ(CRect(screen), CRect(0, 0, 1024, 768)) << "the cursor is free again";
    EXPECT_EQ(WindowRectOf(*frame_).top, Work().bottom - 1 - 15);
}

TEST_F(CaptionBarTest, APressOnAButtonNeverStartsADrag) {
    for (int i : {0, 1, 3}) {
        POINT c = ButtonCentre(i);
        driver_.MoveTo(c.x, c.y);
        driver_.Press(c.x, c.y);
        EXPECT_FALSE(Bar().IsDragging()) << i;
        driver_.MoveTo(c.x + 40, c.y + 40);
        EXPECT_EQ(WindowRectOf(*frame_), kNormal) << i;
        driver_.Release(c.x + 40, c.y + 40); // released off the button: nothing happens
    }
    // The area between the title and the buttons, outside the button area, drags.
    POINT strip = OnBar(690, 10);
    driver_.Press(strip.x, strip.y);
    EXPECT_TRUE(Bar().IsDragging());
    driver_.Release(strip.x, strip.y);
}

TEST_F(CaptionBarTest, LosingTheCaptureMidDragFreesTheCursor) {
    POINT from = OnBar(300, 10);
    driver_.Press(from.x, from.y);
    ASSERT_TRUE(Bar().IsDragging());
    frame_->view.SetCapture(); // another window takes the mouse, as a dialog would
    EXPECT_FALSE(Bar().IsDragging());
    RECT clip{};
    ::GetClipCursor(&clip);
    EXPECT_EQ(CRect(clip), CRect(0, 0, 1024, 768));
    ::ReleaseCapture();
    // The release that follows moves nothing.
    driver_.MoveTo(from.x + 100, from.y + 100);
    driver_.Release(from.x + 100, from.y + 100);
    EXPECT_EQ(WindowRectOf(*frame_), kNormal);
}

TEST_F(CaptionBarTest, MaximiseRestoreAndTheKeptNormalRectangle) {
    driver_.ClickAt(ButtonCentre(1).x, ButtonCentre(1).y);
    EXPECT_TRUE(Bar().IsMaximised());
    EXPECT_EQ(WindowRectOf(*frame_), Work());
    EXPECT_FALSE(Bar().GetButton(1)->IsWindowVisible());
    EXPECT_TRUE(Bar().GetButton(2)->IsWindowVisible());
    // While maximised a press on the bar does nothing.
    POINT title = OnBar(300, 10);
    driver_.Press(title.x, title.y);
    EXPECT_FALSE(Bar().IsDragging());
    driver_.MoveTo(title.x + 40, title.y + 40);
    driver_.Release(title.x + 40, title.y + 40);
    EXPECT_EQ(WindowRectOf(*frame_), Work());
    // A second maximise (the frame turns a system maximise into one) keeps the normal
    // rectangle; so does a minimise while maximised.
    Bar().Maximise();
    Bar().OnParentSysCommand();
    EXPECT_EQ(Bar().GetNormalRect(), kNormal);
    driver_.ClickAt(ButtonCentre(2).x, ButtonCentre(2).y);
    EXPECT_FALSE(Bar().IsMaximised());
    EXPECT_FALSE(Bar().IsMinimised());
    EXPECT_EQ(WindowRectOf(*frame_), kNormal);
    EXPECT_TRUE(Bar().GetButton(1)->IsWindowVisible());
    EXPECT_FALSE(Bar().GetButton(2)->IsWindowVisible());

    // Maximise, restore, maximise, restore: back where it was each time.
    for (int round = 0; round < 2; ++round) {
        Bar().Maximise();
        EXPECT_EQ(WindowRectOf(*frame_), Work());
        Bar().Restore();
        EXPECT_EQ(WindowRectOf(*frame_), kNormal) << round;
    }
}

TEST_F(CaptionBarTest, DoubleClickMaximisesAndRestoresButNotOnTheButtons) {
    POINT title = OnBar(300, 10);
    driver_.DoubleClickAt(title.x, title.y);
    EXPECT_TRUE(Bar().IsMaximised());
    title = OnBar(300, 10);
    driver_.DoubleClickAt(title.x, title.y);
    EXPECT_FALSE(Bar().IsMaximised());
    EXPECT_EQ(WindowRectOf(*frame_), kNormal);
    EXPECT_TRUE(::SendMessage(Bar().GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                              MAKELPARAM(Bar().ButtonArea().left + 2, 10)) == 0);
    EXPECT_FALSE(Bar().IsMaximised()) << "a double click on the button area does nothing";
}

TEST_F(CaptionBarTest, MaximiseUsesTheWorkAreaWhereverTheTaskbarIs) {
    desktop_.SetWorkArea(RECT{60, 0, 1024, 768});
    Bar().Maximise();
    EXPECT_EQ(WindowRectOf(*frame_), CRect(60, 0, 1024, 768));
    Bar().Restore();
    EXPECT_EQ(WindowRectOf(*frame_), kNormal);
}

TEST_F(CaptionBarTest, MinimiseAndClose) {
    driver_.ClickAt(ButtonCentre(0).x, ButtonCentre(0).y);
    EXPECT_TRUE(Bar().IsMinimised());
    EXPECT_TRUE(frame_->IsIconic());
    EXPECT_EQ(Bar().GetNormalRect(), kNormal);
    frame_->ShowWindow(SW_RESTORE);
    Bar().Restore();
    EXPECT_FALSE(Bar().IsMinimised());
    driver_.RunUntilIdle();

    HWND hwnd = frame_->GetSafeHwnd();
    driver_.ClickAt(ButtonCentre(3).x, ButtonCentre(3).y);
    EXPECT_FALSE(::IsWindow(hwnd)) << "the frame closed (and deleted itself)";
    frame_ = nullptr;
}

// --- the slide-show program's caption bar ---

class CSlideCaptionFrame : public CFrameWnd {
  public:
    CSlideCaptionBar captionBar;
};

TEST(SlideCaptionBar, DragsFromItsTitleMinimisesClosesAndShowsTheWindowText) {
    HeadlessDesktop desktop(1024, 768, 32);
    DesktopDriver driver(desktop);
    HINSTANCE module = LoadResourceLibrary("Ostrafen.dll");
    ASSERT_NE(module, nullptr);
    AfxSetResourceHandle(module);
    SetPictureModule(module);
    auto* frame = new CSlideCaptionFrame;
    const CRect normal(200, 200, 609, 406);
    ASSERT_TRUE(frame->Create(nullptr, "スライドショー - Ravendel", WS_POPUP | WS_VISIBLE, normal));
    frame->EnableDocking(CBRS_ALIGN_TOP);
    CSlideCaptionBar& bar = frame->captionBar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, CSlideCaptionBar::kBarId));
    frame->RecalcLayout();
    ::SetActiveWindow(frame->GetSafeHwnd());
    driver.RunUntilIdle();
    EXPECT_EQ(WindowRectOf(bar).Height(), 29);
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, FALSE), CSize(397, 32767));
    CRect min = WindowRectOf(*bar.GetButton(0)), close = WindowRectOf(*bar.GetButton(1));
    bar.ScreenToClient(&min);
    bar.ScreenToClient(&close);
    EXPECT_EQ(min, CRect(352, 4, 372, 24));
    EXPECT_EQ(close, CRect(376, 4, 396, 24));
    desktop.WriteScreenPng(test::ArtifactPath("slide-captionbar.png"));
    // The title text is drawn in white (smoothed) over the dark title picture.
    int light = 0;
    for (COLORREF c :
         desktop.ScreenPixels(RECT{normal.left + 10, normal.top + 5, normal.left + 200, normal.top + 25}))
        light += GetRValue(c) > 180 && GetGValue(c) > 180 && GetBValue(c) > 180;
    EXPECT_GT(light, 40);
    EXPECT_EQ(desktop.ScreenPixel(normal.right - 3, normal.top + 15) & 0xFFFFFF, COLORREF(0xFFFFEB))
        << "the bar's own background";

    // The drag area is the title's width at the right edge: 407 - 340 - 1 = 66 onwards.
    const CRect area = bar.DragArea();
    EXPECT_EQ(area.left, WindowRectOf(bar).Width() - 340 - 1);
    POINT outside = DesktopDriver::ScreenPointOf(bar.GetSafeHwnd(), area.left - 5, 10);
    driver.Press(outside.x, outside.y);
    EXPECT_FALSE(bar.IsDragging());
    driver.Release(outside.x, outside.y);
    POINT from = DesktopDriver::ScreenPointOf(bar.GetSafeHwnd(), 200, 10);
    driver.Press(from.x, from.y);
    EXPECT_TRUE(bar.IsDragging());
    driver.MoveTo(from.x - 100, from.y + 50);
    EXPECT_EQ(WindowRectOf(*frame).TopLeft(), CPoint(100, 250));
    driver.Release(from.x - 100, from.y + 50);
    EXPECT_FALSE(bar.IsDragging());

    POINT c = WindowRectOf(*bar.GetButton(0)).CenterPoint();
    driver.ClickAt(c.x, c.y);
    EXPECT_TRUE(frame->IsIconic());
    frame->ShowWindow(SW_RESTORE);
    driver.RunUntilIdle();
    HWND hwnd = frame->GetSafeHwnd();
    c = WindowRectOf(*bar.GetButton(1)).CenterPoint();
    driver.ClickAt(c.x, c.y);
    EXPECT_FALSE(::IsWindow(hwnd));
    SetPictureModule(nullptr);
    AfxSetResourceHandle(nullptr);
}

} // namespace
