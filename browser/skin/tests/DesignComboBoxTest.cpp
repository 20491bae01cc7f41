// The skinned drop-down box on the headless desktop: its pictures, the button's hover and
// press, the list rolling down below the box, hover selecting and the choice reaching
// the owner as CBN_SELCHANGE.
#include "browser/skin/DesignComboBox.h"

#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The thumbnail-size box's face (100 x 22) and drop button (18 x 22) in the bundle.
constexpr UINT kFace = 385, kButton = 386, kButtonPressed = 387, kButtonHover = 388, kButtonFourth = 389;
const char* const kSizes[] = {"64×64", "96×96", "128×128", "160×160", "200×200"};

class CBoxOwner : public CWnd {
  public:
    std::vector<std::string> log;

  protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        log.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return TRUE;
    }
};

class ComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        module_ = LoadResourceLibrary("Mossgrave.dll");
        ASSERT_NE(module_, nullptr);
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "bar", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
        app_.m_pMainWnd = frame_;
        ASSERT_TRUE(owner_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), frame_, 10));
        ASSERT_TRUE(box_.Create("128×128", WS_CHILD | WS_VISIBLE, CRect(10, 5, 128, 27), &owner_, 1145));
        ASSERT_TRUE(box_.SetBitmaps(module_, kFace, kButton, kButtonPressed, kButtonHover, kButtonFourth));
        for (const char* s : kSizes)
            box_.GetList()->AddString(s);
        box_.SetSelection(2);
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        app_.m_pMainWnd = nullptr;
        if (::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
    }
    POINT ButtonPoint() {
        RECT b = box_.GetButtonRect();
        return DesktopDriver::ScreenPointOf(box_.GetSafeHwnd(), (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    RECT PopupRect() {
        RECT r{};
        ::GetWindowRect(box_.GetPopup(), &r);
        return r;
    }
    // Runs the roll-down to its end.
    void RollDown() {
        for (int i = 0; i < 40 && box_.GetList()->IsRolling(); ++i)
            driver_.Advance(CDesignListBox::kRollPeriodMs);
    }

    CWinApp app_{"ComboTest"};
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    HINSTANCE module_ = nullptr;
    CFrameWnd* frame_ = nullptr;
    CBoxOwner owner_;
    CDesignComboBox box_;
};

TEST_F(ComboTest, TheBoxTakesTheSizeOfItsPicturesAndShowsTheChosenText) {
    RECT r{};
    box_.GetClientRect(&r);
    EXPECT_EQ(r.right, 100 + 18);
    EXPECT_EQ(r.bottom, 22);
    EXPECT_EQ(box_.GetButtonRect().left, 100);
    EXPECT_EQ(box_.GetSelection(), 2);
    EXPECT_EQ(box_.GetShownText(), "128×128");
    // SetSelection tells nobody.
    box_.SetSelection(4);
    EXPECT_EQ(box_.GetShownText(), "200×200");
    EXPECT_TRUE(owner_.log.empty());
}

TEST_F(ComboTest, TheButtonHoversAndPressesAndTheListRollsDownBelowTheBox) {
    POINT b = ButtonPoint();
    driver_.MoveTo(b.x, b.y);
    EXPECT_EQ(box_.GetButtonState(), CDesignComboBox::kHover);
    driver_.MoveTo(b.x - 60, b.y);
    driver_.Advance(CDesignComboBox::kHoverPeriodMs);
    EXPECT_EQ(box_.GetButtonState(), CDesignComboBox::kNormal);

    driver_.MoveTo(b.x, b.y);
    driver_.Press(b.x, b.y);
    EXPECT_EQ(box_.GetButtonState(), CDesignComboBox::kPressed);
    EXPECT_TRUE(box_.GetList()->IsRolling());
    RECT boxRect{};
    box_.GetWindowRect(&boxRect);
    // While it rolls, what shows of the popup grows downwards from the box's lower edge.
    int lastVisible = -1;
    for (int tick = 0; tick < 40 && box_.GetList()->IsRolling(); ++tick) {
        driver_.Advance(CDesignListBox::kRollPeriodMs);
        if (!box_.GetList()->IsRolling())
            break;
        RECT p = PopupRect();
        const int visible = p.bottom - boxRect.bottom;
        EXPECT_GE(visible, lastVisible);
        EXPECT_LE(p.top, boxRect.bottom);
        lastVisible = visible;
    }
    EXPECT_FALSE(box_.GetList()->IsRolling());
    RECT p = PopupRect();
    EXPECT_EQ(p.top, boxRect.bottom);
    EXPECT_EQ(p.left, boxRect.left);
    EXPECT_TRUE(::IsWindowVisible(box_.GetPopup()));
    EXPECT_EQ(::GetCapture(), box_.GetList()->GetSafeHwnd());
    // The hot item starts at the chosen one.
    EXPECT_EQ(box_.GetList()->HotIndex(), 2);
    driver_.Release(b.x, b.y);
}

TEST_F(ComboTest, HoverSelectsAndTheReleaseChooses) {
    struct Case {
        int item;
        std::string text;
    } cases[] = {{4, "200×200"}, {0, "64×64"}, {0, "64×64"} /* choosing the chosen one still tells */};
    for (const Case& c : cases) {
        POINT b = ButtonPoint();
        driver_.ClickAt(b.x, b.y);
        RollDown();
        CDesignListBox* list = box_.GetList();
        RECT item{};
        list->GetItemRect(c.item, &item);
        POINT at = DesktopDriver::ScreenPointOf(list->GetSafeHwnd(), 10, (item.top + item.bottom) / 2);
        driver_.MoveTo(at.x, at.y);
        EXPECT_EQ(list->GetCurSel(), c.item);
        owner_.log.clear();
        driver_.ClickAt(at.x, at.y);
        EXPECT_FALSE(::IsWindowVisible(box_.GetPopup()));
        EXPECT_EQ(box_.GetSelection(), c.item);
        EXPECT_EQ(box_.GetShownText(), c.text);
        EXPECT_EQ(owner_.log, std::vector<std::string>{"1145:" + std::to_string(CBN_SELCHANGE)});
        EXPECT_EQ(::GetFocus(), owner_.GetSafeHwnd());
    }
}

TEST_F(ComboTest, APressOutsideClosesWithoutChoosingAndABadIndexIsIgnored) {
    POINT b = ButtonPoint();
    driver_.ClickAt(b.x, b.y);
    RollDown();
    owner_.log.clear();
    driver_.ClickAt(900, 700);
    EXPECT_FALSE(::IsWindowVisible(box_.GetPopup()));
    EXPECT_NE(::GetCapture(), box_.GetList()->GetSafeHwnd());
    EXPECT_EQ(box_.GetSelection(), 2);
    EXPECT_TRUE(owner_.log.empty());

    for (WPARAM bad : {WPARAM(5), WPARAM(-1), WPARAM(1000)})
        box_.SendMessage(CDesignComboBox::kItemChosen, bad, 1);
    EXPECT_TRUE(owner_.log.empty()) << owner_.log.front();
    EXPECT_EQ(box_.GetShownText(), "128×128");
}

} // namespace
