// The progress dialog on the headless desktop: its bar compared pixel by pixel at each
// position and colour, what it repaints when the position falls or the colour changes,
// the notifications to its parent, and what it hides.
#include "browser/shell/ProgressDlg.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/tests/Artifacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlueBar = RGB(0, 0, 255), kGreenBar = RGB(0, 255, 0), kRedBar = RGB(255, 0, 0);

// A parent that keeps the dialog's notifications.
class CRecordingFrame : public CFrameWnd {
  public:
    std::vector<std::pair<WPARAM, LPARAM>> notes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PARENTNOTIFY &&
            (wParam == CProgressDlg::kNotifyProgress || wParam == CProgressDlg::kNotifyMessageId))
            notes.emplace_back(wParam, lParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class ProgressDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        texts = LoadResourceLibrary("Fenwright.dll");
        ASSERT_NE(texts, nullptr) << LastResourceLibraryError();
        AfxSetResourceHandle(texts);
        frame = new CRecordingFrame;
        ASSERT_TRUE(
            frame->Create(nullptr, "Marlquin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 640, 430)));
        driver.RunUntilIdle();
    }
    void TearDown() override {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        AfxSetResourceHandle(nullptr);
    }

    void Open(CProgressDlg& dlg) {
        ASSERT_TRUE(dlg.Create(frame));
        dlg.ShowWindow(SW_SHOWNOACTIVATE);
        driver.RunUntilIdle();
    }

    // The frame of control 1022 on the screen.
    RECT ScreenBar(CProgressDlg& dlg) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(dlg.GetSafeHwnd(), CProgressDlg::kBarId), &r);
        return r;
    }
    // Every pixel of the bar's inside that differs from `filled` colour up to `position`
    // of `range` and white after it, and every pixel of the frame that is not black.
    int WrongPixels(CProgressDlg& dlg, int position, int range, COLORREF filled) {
        const RECT r = ScreenBar(dlg);
        const std::vector<COLORREF> px = desktop.ScreenPixels(r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int inner = w - 2;
        const int fillTo = 1 + int(int64_t(position) * inner / range);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const COLORREF want = edge ? kBlack : (position > 0 && x < fillTo) ? filled : kWhite;
                wrong += c != want;
            }
        return wrong;
    }
    std::string Percent(CProgressDlg& dlg) {
        return GetDlgItemTextOf(dlg.GetSafeHwnd(), CProgressDlg::kPercentId);
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    HINSTANCE texts = nullptr;
    CRecordingFrame* frame = nullptr;
};

TEST_F(ProgressDlgTest, TheBarAtEachPositionAndColour) {
    struct Case {
        int position, range;
        uint16_t colour;
        COLORREF filled;
        int shownPosition; // after clamping to the range
        const char* percent;
    };
    const Case cases[] = {
        {0, 100, CProgressDlg::kBlue, kBlueBar, 0, "0%"},
        {1, 100, CProgressDlg::kBlue, kBlueBar, 1, "1%"},
        {50, 100, CProgressDlg::kBlue, kBlueBar, 50, "50%"},
        {100, 100, CProgressDlg::kBlue, kBlueBar, 100, "100%"},
        {33, 100, CProgressDlg::kGreen, kGreenBar, 33, "33%"},
        {75, 100, CProgressDlg::kRed, kRedBar, 75, "75%"},
        // Outside the range: held at its ends.
        {250, 100, CProgressDlg::kRed, kRedBar, 100, "100%"},
        {-20, 100, CProgressDlg::kGreen, kGreenBar, 0, "0%"},
        // Another range: the percentage is the position the callers pass.
        {3, 12, CProgressDlg::kBlue, kBlueBar, 3, "3%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.range) + " colour " +
                     std::to_string(c.colour));
        CProgressDlg dlg;
        Open(dlg);
        dlg.SetBarColour(c.colour);
        frame->notes.clear();
        dlg.SetProgress(c.position, c.range);
        driver.RunUntilIdle();
        EXPECT_EQ(dlg.GetPosition(), c.shownPosition);
        EXPECT_EQ(WrongPixels(dlg, c.shownPosition, c.range, c.filled), 0);
        EXPECT_EQ(Percent(dlg), c.percent);
        ASSERT_EQ(frame->notes.size(), 1u);
        EXPECT_EQ(frame->notes[0].first, CProgressDlg::kNotifyProgress);
        EXPECT_EQ(LOWORD(frame->notes[0].second), c.shownPosition);
        EXPECT_EQ(HIWORD(frame->notes[0].second), c.range);
        if (c.position == 50)
            desktop.WriteWindowPng(dlg.GetSafeHwnd(), test::ArtifactPath("progress-dialog.png"));
    }
}

TEST_F(ProgressDlgTest, TheBarLiesInItsFrameInClientCoordinates) {
    CProgressDlg dlg;
    Open(dlg);
    dlg.SetProgress(40, 100);
    driver.RunUntilIdle();
    // The dialog has a caption and a border: the bar's frame in client coordinates is below
    // and right of the window's own origin by them.
    RECT window{};
    dlg.GetWindowRect(&window);
    POINT origin{0, 0};
    ::ClientToScreen(dlg.GetSafeHwnd(), &origin);
    ASSERT_GT(origin.y - window.top, GetSystemMetrics(SM_CYDLGFRAME)) << "no caption to leave out";
    const RECT bar = dlg.BarRect();
    const RECT screen = ScreenBar(dlg);
    EXPECT_EQ(bar.left + origin.x, screen.left);
    EXPECT_EQ(bar.top + origin.y, screen.top);
    EXPECT_EQ(bar.right - bar.left, screen.right - screen.left);
    // Drawn there, and nothing drawn above it where the window origin would have put it.
    EXPECT_EQ(WrongPixels(dlg, 40, 100, kBlueBar), 0);
    const COLORREF face = desktop.ScreenPixel(screen.left + 5, screen.top - 3) & 0xFFFFFF;
    EXPECT_NE(face, kBlack);
    EXPECT_NE(face, kBlueBar);
}

TEST_F(ProgressDlgTest, AFallingPositionClearsWhatItLeaves) {
    CProgressDlg dlg;
    Open(dlg);
    dlg.SetProgress(80, 100);
    driver.RunUntilIdle();
    ASSERT_EQ(WrongPixels(dlg, 80, 100, kBlueBar), 0);
    dlg.SetProgress(30, 100);
    driver.RunUntilIdle();
    EXPECT_EQ(WrongPixels(dlg, 30, 100, kBlueBar), 0);
    EXPECT_EQ(Percent(dlg), "30%");
    // Back to nothing: the whole bar is empty.
    dlg.SetProgress(0, 100);
    driver.RunUntilIdle();
    EXPECT_EQ(WrongPixels(dlg, 0, 100, kBlueBar), 0);
    EXPECT_EQ(Percent(dlg), "0%");
}

TEST_F(ProgressDlgTest, ANewColourIsDrawnAtOnce) {
    CProgressDlg dlg;
    Open(dlg);
    dlg.SetProgress(60, 100);
    driver.RunUntilIdle();
    ASSERT_EQ(WrongPixels(dlg, 60, 100, kBlueBar), 0);
    // Nothing else happens: the colour alone must bring the bar up to date.
    dlg.SetBarColour(CProgressDlg::kGreen);
    EXPECT_EQ(WrongPixels(dlg, 60, 100, kGreenBar), 0) << "not drawn before the call returned";
    dlg.SetBarColour(CProgressDlg::kRed);
    driver.RunUntilIdle();
    EXPECT_EQ(WrongPixels(dlg, 60, 100, kRedBar), 0);
    EXPECT_EQ(dlg.GetBarColour(), CProgressDlg::kRed);
}

TEST_F(ProgressDlgTest, ARangeOfZeroPaintsNothing) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(frame));
    dlg.SetProgress(5, 0);
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    driver.RunUntilIdle();
    const RECT r = ScreenBar(dlg);
    const COLORREF face = desktop.ScreenPixel(r.left - 3, r.top + 3) & 0xFFFFFF;
    int drawn = 0;
    for (COLORREF c : desktop.ScreenPixels(r))
        drawn += (c & 0xFFFFFF) != face;
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(dlg.GetPosition(), 0);
    EXPECT_EQ(Percent(dlg), "");
}

TEST_F(ProgressDlgTest, HiddenProgressIsNeitherShownNorPainted) {
    CProgressDlg dlg;
    Open(dlg);
    dlg.SetProgress(50, 100);
    driver.RunUntilIdle();
    const RECT r = ScreenBar(dlg);
    const COLORREF face = desktop.ScreenPixel(r.left - 3, r.top + 3) & 0xFFFFFF;
    dlg.ShowProgress(FALSE);
    driver.RunUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), CProgressDlg::kBarId)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), CProgressDlg::kPercentId)));
    int drawn = 0;
    for (COLORREF c : desktop.ScreenPixels(r))
        drawn += (c & 0xFFFFFF) != face;
    EXPECT_EQ(drawn, 0) << "the bar is still on the screen";
    dlg.SetProgress(70, 100); // stored, not painted
    driver.RunUntilIdle();
    drawn = 0;
    for (COLORREF c : desktop.ScreenPixels(r))
        drawn += (c & 0xFFFFFF) != face;
    EXPECT_EQ(drawn, 0);
    dlg.ShowProgress(TRUE);
    driver.RunUntilIdle();
    EXPECT_EQ(WrongPixels(dlg, 70, 100, kBlueBar), 0);
    EXPECT_EQ(Percent(dlg), "70%");
}

TEST_F(ProgressDlgTest, MessagesCentringAndCancel) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(frame));
    EXPECT_FALSE(dlg.IsWindowVisible()) << "shown by its owner when the work starts";
    RECT f{}, d{};
    frame->GetWindowRect(&f);
    dlg.GetWindowRect(&d);
    EXPECT_EQ(d.left, f.left + ((f.right - f.left) - (d.right - d.left)) / 2);
    EXPECT_EQ(d.top, f.top + ((f.bottom - f.top) - (d.bottom - d.top)) / 2);
    dlg.ShowWindow(SW_SHOWNOACTIVATE);

    frame->notes.clear();
    dlg.SetMessageId(21053);
    std::string text;
    ASSERT_TRUE(LoadString(texts, 21053, text));
    EXPECT_EQ(GetDlgItemTextOf(dlg.GetSafeHwnd(), CProgressDlg::kMessageId), text);
    ASSERT_EQ(frame->notes.size(), 1u);
    EXPECT_EQ(frame->notes[0], std::make_pair(CProgressDlg::kNotifyMessageId, LPARAM(21053)));
    dlg.SetMessage("IM000001.JPG");
    EXPECT_EQ(GetDlgItemTextOf(dlg.GetSafeHwnd(), CProgressDlg::kMessageId), "IM000001.JPG");

    // A text in place of the percentage, until the next paint puts the percentage back.
    dlg.ShowProgress(FALSE);
    dlg.SetPercentText(21011);
    ASSERT_TRUE(LoadString(texts, 21011, text));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), CProgressDlg::kPercentId)));
    EXPECT_EQ(Percent(dlg), text);
    dlg.ShowProgress(TRUE);
    dlg.SetProgress(20, 100);
    driver.RunUntilIdle();
    EXPECT_EQ(Percent(dlg), "20%");

    EXPECT_FALSE(dlg.IsCancelled());
    HWND cancel = ::GetDlgItem(dlg.GetSafeHwnd(), CProgressDlg::kCancelId);
    ASSERT_NE(cancel, nullptr);
    RECT c{};
    ::GetClientRect(cancel, &c);
    driver.ClickIn(cancel, c.right / 2, c.bottom / 2);
    EXPECT_TRUE(dlg.IsCancelled());
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd())) << "its owner closes it";
}

TEST_F(ProgressDlgTest, TheSlideShowsDialogShowsAShareAndTellsNobody) {
    CProgressDlg dlg(CProgressDlg::Variant::SlideShow);
    Open(dlg);
    frame->notes.clear();
    dlg.SetProgress(3, 12);
    dlg.SetMessageId(21053);
    driver.RunUntilIdle();
    EXPECT_EQ(Percent(dlg), "25%");
    EXPECT_EQ(WrongPixels(dlg, 3, 12, kBlueBar), 0);
    EXPECT_TRUE(frame->notes.empty());
}

} // namespace
