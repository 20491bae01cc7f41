// The skinned scroll bar on the headless desktop: layout against its owner, the range and
// position rules, the notifications of arrows, track and thumb, repeat and drag.
#include "browser/skin/DesignScrollBar.h"

#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list scroll bar's pictures in the user-interface bundle: a 19 x 32 track, 19 x 16
// arrows and a 19 x 32 thumb.
constexpr UINT kTrack = 431;
constexpr UINT kUp[4] = {432, 433, 434, 435};
constexpr UINT kDown[4] = {436, 437, 438, 439};
constexpr UINT kThumb[4] = {440, 441, 442, 443};
constexpr UINT kMissingSet[4] = {9990, 9991, 9992, 9993};

// The owner: records every scroll notification as "CODE:POS".
class COwner : public CWnd {
  public:
    std::vector<std::string> log;
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

  protected:
    void OnVScroll(UINT code, UINT pos, CScrollBar*) { log.push_back(std::to_string(code) + ":" + std::to_string(pos)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwner, CWnd)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

using Log = std::vector<std::string>;
std::string Code(int code, int pos = 0) {
    return std::to_string(code) + ":" + std::to_string(pos);
}

class ScrollBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        module_ = LoadResourceLibrary("Mossgrave.dll");
        ASSERT_NE(module_, nullptr);
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "list", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
        app_.m_pMainWnd = frame_;
        ASSERT_TRUE(owner_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 10));
        MakeBar(bar_);
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        app_.m_pMainWnd = nullptr;
        if (::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
    }
    void MakeBar(CDesignScrollBar& bar) {
        ASSERT_TRUE(bar.Create(CDesignScrollBar::kVertical | CDesignScrollBar::kAttachToOwner, CRect(0, 0, 10, 10),
                               &owner_, 1155));
        ASSERT_TRUE(bar.CreateParts(module_, kTrack, kUp, kDown, kThumb));
        bar.SetRange(0, 100, TRUE);
    }
    POINT OnBar(int x, int y) { return DesktopDriver::ScreenPointOf(bar_.GetSafeHwnd(), x, y); }
    RECT BarRect() {
        RECT r{};
        bar_.GetWindowRect(&r);
        owner_.ScreenToClient(&r);
        return r;
    }

    CWinApp app_{"ScrollBarTest"};
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    HINSTANCE module_ = nullptr;
    CFrameWnd* frame_ = nullptr;
    COwner owner_;
    CDesignScrollBar bar_;
};

TEST_F(ScrollBarTest, AttachedBarStandsAtTheOwnersRightEdgeAndFollowsItsSize) {
    EXPECT_TRUE(bar_.IsAttached());
    RECT r = BarRect();
    EXPECT_EQ(r.left, 300 - 19);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 200);
    // The thumb runs from below the first arrow to above the second.
    EXPECT_EQ(bar_.ThumbMin(), 16);
    EXPECT_EQ(bar_.ThumbMax(), 200 - 16 - 32);
    RECT second{};
    bar_.SecondArrow()->GetWindowRect(&second);
    bar_.ScreenToClient(&second);
    EXPECT_EQ(second.top, 200 - 16);

    owner_.SetWindowPos(nullptr, 0, 0, 250, 300, SWP_NOMOVE | SWP_NOZORDER);
    driver_.RunUntilIdle();
    r = BarRect();
    EXPECT_EQ(r.left, 250 - 19);
    EXPECT_EQ(r.bottom, 300);
    EXPECT_EQ(bar_.ThumbMax(), 300 - 16 - 32);
}

TEST_F(ScrollBarTest, RangeAndPositionRules) {
    struct Case {
        int min, max, setPos;
        int returned, pos, thumbTop;
    } cases[] = {
        {0, 100, 50, 0, 50, 16 + 50 * 136 / 100},
        {0, 100, 250, 0, 100, 16 + 136},
        // A negative position changes nothing and comes back as it went in.
        {0, 100, -3, -3, 0, 16},
        // A maximum below the minimum is an empty range: the thumb stays at the start.
        {0, -20, 5, 0, 0, 16},
        {10, 10, 40, 10, 10, 16},
    };
    for (const Case& c : cases) {
        bar_.SetRange(c.min, c.max, TRUE);
        bar_.SetPos(c.min, FALSE);
        int lo = 0, hi = 0;
        bar_.GetRange(&lo, &hi);
        EXPECT_LE(lo, hi);
        EXPECT_EQ(bar_.SetPos(c.setPos, TRUE), c.returned) << c.setPos;
        EXPECT_EQ(bar_.GetPos(), c.pos) << c.setPos;
        EXPECT_EQ(bar_.ThumbRect().top, c.thumbTop) << c.setPos;
    }
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsEvery500msUntilReleasedOrLeft) {
    POINT up = OnBar(9, 8);
    driver_.Press(up.x, up.y);
    EXPECT_EQ(owner_.Take(), Log{Code(SB_LINEUP)});
    EXPECT_EQ(bar_.PressedPart(), CDesignScrollBar::kFirstArrow);
    driver_.Advance(499);
    EXPECT_TRUE(owner_.Take().empty());
    driver_.Advance(1);
    driver_.Advance(500);
    EXPECT_EQ(owner_.Take(), (Log{Code(SB_LINEUP), Code(SB_LINEUP)}));
    driver_.Release(up.x, up.y);
    driver_.Advance(1500);
    EXPECT_TRUE(owner_.Take().empty());

    POINT down = OnBar(9, 200 - 8);
    driver_.Press(down.x, down.y);
    EXPECT_EQ(owner_.Take(), Log{Code(SB_LINEDOWN)});
    // Leaving the bar with the button held stops the repeat.
    driver_.MoveTo(down.x - 100, down.y);
    driver_.Advance(1000);
    EXPECT_TRUE(owner_.Take().empty());
    driver_.Release(down.x - 100, down.y);
}

TEST_F(ScrollBarTest, TrackPressesPageTowardsThePress) {
    bar_.SetPos(50, TRUE);
    driver_.RunUntilIdle();
    RECT thumb = bar_.ThumbRect();
    struct Case {
        int y;
        int code;
    } cases[] = {{thumb.top - 10, SB_PAGEUP}, {thumb.bottom + 10, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        POINT p = OnBar(9, c.y);
        driver_.ClickAt(p.x, p.y);
        EXPECT_EQ(owner_.Take(), Log{Code(c.code)}) << c.y;
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThePositionAndEndsFarAway) {
    RECT thumb = bar_.ThumbRect();
    POINT grip = OnBar(9, thumb.top + 10);
    driver_.Press(grip.x, grip.y);
    EXPECT_EQ(owner_.Take(), Log{Code(SB_THUMBPOSITION, 0)});
    // Half of the thumb's travel down: position 50.
    driver_.MoveTo(grip.x, grip.y + 68);
    EXPECT_EQ(bar_.GetPos(), 50);
    EXPECT_EQ(bar_.ThumbRect().top, 16 + 68);
    EXPECT_EQ(owner_.Take(), Log{Code(SB_THUMBTRACK, 50)});
    driver_.Release(grip.x, grip.y + 68);
    EXPECT_EQ(owner_.Take(), Log{Code(SB_THUMBPOSITION, 50)});

    // A drag that goes more than 50 pixels away from the thumb ends without a last word.
    thumb = bar_.ThumbRect();
    grip = OnBar(9, thumb.top + 10);
    driver_.Press(grip.x, grip.y);
    owner_.Take();
    driver_.MoveTo(grip.x + 19 + 60, grip.y + 20);
    EXPECT_NE(::GetCapture(), bar_.Thumb()->GetSafeHwnd());
    driver_.MoveTo(grip.x, grip.y + 40);
    driver_.Release(grip.x, grip.y + 40);
    for (const std::string& entry : owner_.Take())
        EXPECT_NE(entry.rfind(std::to_string(SB_THUMBTRACK) + ":", 0), 0u) << entry;
    EXPECT_EQ(bar_.GetPos(), 50);
}

TEST_F(ScrollBarTest, ABarTooShortForItsThumbDragsToTheMinimum) {
    owner_.SetWindowPos(nullptr, 0, 0, 300, 60, SWP_NOMOVE | SWP_NOZORDER);
    driver_.RunUntilIdle();
    EXPECT_EQ(bar_.ThumbMin(), bar_.ThumbMax());
    bar_.SetPos(30, TRUE);
    RECT thumb = bar_.ThumbRect();
    POINT grip = OnBar(9, thumb.top + 5);
    driver_.Press(grip.x, grip.y);
    driver_.MoveTo(grip.x, grip.y + 10);
    driver_.Release(grip.x, grip.y + 10);
    EXPECT_EQ(bar_.GetPos(), 0);
}

TEST_F(ScrollBarTest, PartsThatCannotBeMadeLeaveNoneAndTheBarStillGoesCleanly) {
    CDesignScrollBar* bar = new CDesignScrollBar;
    ASSERT_TRUE(bar->Create(CDesignScrollBar::kVertical, CRect(0, 0, 19, 100), &owner_, 1156));
    EXPECT_FALSE(bar->CreateParts(module_, kTrack, kUp, kMissingSet, kThumb));
    EXPECT_EQ(bar->FirstArrow(), nullptr);
    EXPECT_EQ(bar->SecondArrow(), nullptr);
    EXPECT_EQ(bar->Thumb(), nullptr);
    driver_.RunUntilIdle();
    EXPECT_TRUE(::IsWindow(bar->GetSafeHwnd())); // nothing destroyed it behind the caller's back
    bar->DestroyWindow();
    delete bar;
    driver_.RunUntilIdle();
}

} // namespace
