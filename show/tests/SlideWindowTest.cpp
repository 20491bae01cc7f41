// The show window on the headless desktop: fitting, stepping on the virtual clock and by
// clicks, slides that do not show, the keys, the end of the show, and what it draws.
#include "show/tests/ShowFixture.h"

#include "show/SlideWindow.h"

#include "platform/ui/system/Imm.h"

namespace {

using showtest::ShowFixture;
using showtest::SlideName;

TEST(FitRect, FitsCentresAndRefusesEmptySizes) {
    struct Case {
        int bw, bh, pw, ph;
        RECT want;
    } cases[] = {
        {64, 64, 40, 30, {0, 8, 64, 56}},        {64, 64, 30, 60, {16, 0, 48, 64}},
        {1000, 700, 50, 40, {62, 0, 937, 700}}, // enlarged
        {100, 200, 100, 100, {0, 50, 100, 150}}, {100, 200, 10, 100, {40, 0, 60, 200}},
        {0, 64, 40, 30, {0, 0, 0, 0}},           {64, 64, 0, 30, {0, 0, 0, 0}},
        {64, 64, 40, -3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = FitRect(c.bw, c.bh, c.pw, c.ph);
        EXPECT_TRUE(r.left == c.want.left && r.top == c.want.top && r.right == c.want.right &&
                    r.bottom == c.want.bottom)
            << c.bw << "x" << c.bh << " " << c.pw << "x" << c.ph << ": " << r.left << "," << r.top << ","
            << r.right << "," << r.bottom;
    }
}

class SlideShow : public ShowFixture {
  protected:
    // The view with slides of the given durations (s0.bmp, s1.bmp, ...).
    CRavendelView* WithDurations(const std::vector<int>& durations) {
        CRavendelView* view = StartAndSettle();
        if (!view)
            return nullptr;
        for (size_t i = 0; i < durations.size(); ++i)
            EXPECT_TRUE(view->AddSlide(Bmp(SlideName("s", i), 40 + int(i), 30), durations[i]));
        return view;
    }
    static std::string Title(CWnd* w) {
        char text[512] = {};
        w->GetWindowText(text, sizeof text);
        return text;
    }
    // Which slide the window shows, by the picture's width (40 + index).
    static int Shown(CSlideWindow* w) {
        CDib d;
        if (!w || !d.Attach(w->GetPicture()))
            return -1;
        const int index = d.GetWidth() - 40;
        d.Detach();
        return index;
    }
};

TEST_F(SlideShow, PlaysByTimerSkipsSlidesOfDurationZeroAndStopsAtTheEnd) {
    CRavendelView* view = WithDurations({0, 2, 0, 3, 1});
    ASSERT_NE(view, nullptr);
    driver_.ClickIn(view->GetButton(0)->GetSafeHwnd(), 5, 5);
    CSlideWindow* show = view->GetShowWindow();
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(view->IsShowRunning());
    EXPECT_FALSE(Frame()->IsMenuBarEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(view->GetButton(i)->IsWindowEnabled());
    // The whole screen, above the others.
    RECT r{};
    show->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 1024);
    EXPECT_EQ(r.bottom - r.top, 768);
    EXPECT_TRUE(show->GetExStyle() & WS_EX_TOPMOST);
    // Slide 1 first (slide 0 does not show), counted 1 of 3.
    EXPECT_EQ(Shown(show), 1);
    EXPECT_EQ(Title(show), "1 / 3 - " + view->GetSlide(1)->path);
    driver_.Advance(1999);
    EXPECT_EQ(Shown(show), 1);
    driver_.Advance(1);
    EXPECT_EQ(Shown(show), 3) << "after its 2 seconds, passing over slide 2";
    EXPECT_EQ(Title(show), "2 / 3 - " + view->GetSlide(3)->path);
    driver_.Advance(3000);
    EXPECT_EQ(Shown(show), 4);
    EXPECT_EQ(Title(show), "3 / 3 - " + view->GetSlide(4)->path);
    // Without repeat the last picture stays and the timer is not started again.
    driver_.Advance(10000);
    EXPECT_EQ(Shown(show), 4);
    EXPECT_EQ(show->GetCurrentIndex(), 4);
    // Edits are refused while the show plays.
    view->SetSelection(1);
    view->CutSlide();
    EXPECT_EQ(view->GetSlideCount(), 5);
    EXPECT_FALSE(view->AddSlide(Bmp("late.bmp"), -1));
    // Keys do nothing, but Escape ends the show.
    driver_.PressKey('A');
    driver_.PressKey(VK_RIGHT);
    EXPECT_EQ(view->GetShowWindow(), show);
    driver_.PressKey(VK_ESCAPE);
    EXPECT_EQ(view->GetShowWindow(), nullptr);
    EXPECT_FALSE(view->IsShowRunning());
    EXPECT_TRUE(Frame()->IsMenuBarEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(view->GetButton(i)->IsWindowEnabled());
}

TEST_F(SlideShow, RepeatGoesOnFromTheFirstSlideAndZeroTailsAreSkipped) {
    CRavendelView* view = WithDurations({1, 1, 0, 0});
    ASSERT_NE(view, nullptr);
    view->ShowSettingsBlock().repeat = 1;
    view->Play();
    CSlideWindow* show = view->GetShowWindow();
    ASSERT_NE(show, nullptr);
    std::vector<int> seen{Shown(show)};
    for (int i = 0; i < 5; ++i) {
        driver_.Advance(1000);
        seen.push_back(Shown(show));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(Title(show).substr(0, 6), "2 / 2 ");
    show->SendMessage(WM_CLOSE);
    driver_.RunUntilIdle();
    EXPECT_FALSE(view->IsShowRunning());
}

TEST_F(SlideShow, ClicksStepOnlyWhenChosenAndNotices) {
    CRavendelView* view = WithDurations({5, 5, 5});
    ASSERT_NE(view, nullptr);
    view->ShowSettingsBlock().byTimer = 0;
    view->ShowSettingsBlock().byClick = 1;
    view->Play();
    CSlideWindow* show = view->GetShowWindow();
    ASSERT_NE(show, nullptr);
    struct Step {
        MouseButton button;
        int shown;
    } steps[] = {{MouseButton::Right, 1}, {MouseButton::Right, 2}, {MouseButton::Right, 2},
                 {MouseButton::Left, 1},  {MouseButton::Left, 0},  {MouseButton::Left, 0}};
    for (const Step& s : steps) {
        driver_.ClickAt(500, 400, s.button);
        EXPECT_EQ(Shown(show), s.shown);
    }
    driver_.Advance(20000);
    EXPECT_EQ(Shown(show), 0) << "no timer when stepping by clicks";
    // Notices with an index outside the list are ignored; other windows' code-2 notices
    // (a child's WM_DESTROY) do not end the show.
    view->SendMessage(WM_PARENTNOTIFY, CSlideWindow::kShowForward, 99);
    view->SendMessage(WM_PARENTNOTIFY, CSlideWindow::kShowBackward, -1);
    view->SendMessage(WM_PARENTNOTIFY, CSlideWindow::kClosed, LPARAM(12345));
    EXPECT_EQ(Shown(show), 0);
    EXPECT_TRUE(view->IsShowRunning());
    End(); // the program ends while the show runs: the window goes with it
}

TEST_F(SlideShow, ByTimerClicksDoNothing) {
    CRavendelView* view = WithDurations({5, 5});
    ASSERT_NE(view, nullptr);
    view->Play();
    CSlideWindow* show = view->GetShowWindow();
    ASSERT_NE(show, nullptr);
    driver_.ClickAt(500, 400, MouseButton::Right);
    driver_.ClickAt(500, 400, MouseButton::Left);
    EXPECT_EQ(Shown(show), 0);
    driver_.Advance(5000);
    EXPECT_EQ(Shown(show), 1);
}

TEST_F(SlideShow, NothingToShowIsSaid) {
    RecordingMessageBoxSink boxes;
    CRavendelView* view = WithDurations({0, 0});
    ASSERT_NE(view, nullptr);
    view->Play();
    EXPECT_EQ(view->GetShowWindow(), nullptr);
    EXPECT_FALSE(view->IsShowRunning());
    auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "スライドショーできる画像がありません。");
    EXPECT_EQ(shown[0].caption, "");
    // Slides of duration 0 only, with repeat, reached through the notices: the skipping
    // stops after one round instead of recursing.
    view->ShowSettingsBlock().repeat = 1;
    view->AddSlide(Bmp("x.bmp", 42, 30), 1);
    view->Play();
    ASSERT_NE(view->GetShowWindow(), nullptr);
    EXPECT_EQ(Shown(view->GetShowWindow()), 2);
}

TEST_F(SlideShow, AFileThatWentIsShownAsTheMissingPicture) {
    CRavendelView* view = WithDurations({3});
    ASSERT_NE(view, nullptr);
    std::filesystem::remove(view->GetSlide(0)->path);
    view->Play();
    CSlideWindow* show = view->GetShowWindow();
    ASSERT_NE(show, nullptr);
    CDib d;
    ASSERT_TRUE(d.Attach(show->GetPicture()));
    EXPECT_EQ(d.GetWidth(), 64);
    EXPECT_EQ(d.GetHeight(), 64);
    d.Detach();
}

// A show window that goes while it is being made (a hook destroys it on one of the first
// messages it gets): the show does not start, the view and its frame take input again, and
// a later Play works.
HWND g_destroyOnCreate = nullptr; // the view whose show window must not be made
UINT g_destroyOn = 0;             // on this message
LRESULT DestroyShowWindowOnCreate(int code, WPARAM, LPARAM lParam) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && cwp && cwp->message == g_destroyOn && g_destroyOnCreate &&
        (::GetWindowLongPtr(cwp->hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) &&
        ::GetWindow(cwp->hwnd, GW_OWNER) == ::GetAncestor(g_destroyOnCreate, GA_ROOT))
        ::DestroyWindow(cwp->hwnd);
    return 0;
}

TEST_F(SlideShow, AShowWindowThatCannotBeMadeLeavesTheListAsItWas) {
    for (UINT message : {UINT(WM_GETMINMAXINFO), UINT(WM_NCCREATE), UINT(WM_CREATE)}) {
        SCOPED_TRACE(message);
        if (app_)
            End();
        CRavendelView* view = WithDurations({3, 3});
        ASSERT_NE(view, nullptr);
        g_destroyOnCreate = view->GetSafeHwnd();
        g_destroyOn = message;
        HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, DestroyShowWindowOnCreate, nullptr, 0);
        ASSERT_NE(hook, nullptr);
        view->Play();
        ::UnhookWindowsHookEx(hook);
        g_destroyOnCreate = nullptr;
        driver_.RunUntilIdle();
        EXPECT_FALSE(view->IsShowRunning());
        EXPECT_EQ(view->GetShowWindow(), nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(view->GetButton(i)->IsWindowEnabled()) << "button " << i;
        EXPECT_EQ(Frame()->MenuBar().GetButtonState(0), CMenuBar::kNormal)
            << "the menu bar takes input again";
        // Edits are taken again, and the next Play shows the first slide.
        EXPECT_TRUE(view->AddSlide(Bmp(SlideName("s", 2), 42, 30), 3));
        view->Play();
        ASSERT_NE(view->GetShowWindow(), nullptr);
        EXPECT_TRUE(view->IsShowRunning());
        EXPECT_EQ(Shown(view->GetShowWindow()), 0);
    }
}

TEST_F(SlideShow, TheInputMethodIsClosedDuringTheShowOnlyIfItWasOpen) {
    for (BOOL open : {TRUE, FALSE}) {
        CRavendelView* view = WithDurations({3});
        ASSERT_NE(view, nullptr);
        HIMC imc = ImmGetContext(view->GetSafeHwnd());
        ImmSetOpenStatus(imc, open);
        view->Play();
        ASSERT_NE(view->GetShowWindow(), nullptr);
        EXPECT_FALSE(ImmGetOpenStatus(imc));
        view->GetShowWindow()->DestroyWindow();
        EXPECT_EQ(ImmGetOpenStatus(imc), open);
        ImmReleaseContext(view->GetSafeHwnd(), imc);
        End();
    }
}

TEST_F(SlideShow, WhatEachSizeModeDraws) {
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    // A small picture, red at the top, enlarged in two steps; a wide one at its size.
    fixtures::Bytes small = fixtures::MakeBmp(50, 40, 24);
    const std::string smallPath = pictures_ / "small.bmp";
    fixtures::WriteFile(smallPath, small);
    ASSERT_TRUE(view->AddSlide(smallPath, 5));
    struct Case {
        int mode;
        int background;
        POINT inside, outside;
        COLORREF backgroundColour;
    } cases[] = {
        {2, 0, {512, 384}, {5, 384}, RGB(0, 0, 0)},              // 1024 x 768: 960 x 768 centred
        {3, 1, {512, 384}, {512 - 20, 384}, RGB(255, 255, 255)}, // 25 x 20 centred
        {0, 3, {512, 384}, {512 - 30, 384}, RGB(128, 128, 128)}, // 50 x 40 centred
    };
    for (const Case& c : cases) {
        view->ShowSettingsBlock().sizeMode = c.mode;
        view->ShowSettingsBlock().background = c.background;
        view->Play();
        ASSERT_NE(view->GetShowWindow(), nullptr);
        driver_.RunUntilIdle();
        EXPECT_EQ(desktop_.ScreenPixel(c.outside.x, c.outside.y), c.backgroundColour) << c.mode;
        EXPECT_NE(desktop_.ScreenPixel(c.inside.x, c.inside.y), c.backgroundColour) << c.mode;
        view->GetShowWindow()->DestroyWindow();
        driver_.RunUntilIdle();
    }
}

} // namespace
