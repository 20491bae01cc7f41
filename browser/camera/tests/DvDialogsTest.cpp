// The DV dialogs through the headless desktop: what each offers, what OK keeps, and the
// progress dialog's drawing and notifications.
#include "browser/camera/ConnectDlg.h"
#include "browser/camera/DvChoiceDlg.h"
#include "browser/camera/DvLevelsDlg.h"
#include "browser/camera/DvOptionDlg.h"
#include "browser/camera/DvProgressDlg.h"
#include "browser/camera/DvTransferDlg.h"

#include "browser/skin/PictureModule.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/system/Beep.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class DvDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 500)));
    }
    void TearDown() override {
        if (::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        driver_.RunUntilIdle();
        AfxSetResourceHandle(nullptr);
    }
    // Runs `look` inside the dialog's loop, then presses `button`.
    INT_PTR Run(CDialog& dlg, std::function<void(HWND)> look, int button = IDOK) {
        desktop_.WhenIdle([&, look, button] {
            HWND w = dlg.GetSafeHwnd();
            look(w);
            ::SendMessage(w, WM_COMMAND, WPARAM(button), 0);
        });
        return dlg.DoModal();
    }
    static LRESULT Count(HWND w, int id) { return ::SendMessage(::GetDlgItem(w, id), CB_GETCOUNT, 0, 0); }
    static bool On(HWND w, int id) { return ::IsWindowEnabled(::GetDlgItem(w, id)); }

    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    CFrameWnd* frame_ = nullptr;
};

TEST_F(DvDialogsTest, SpeedChoiceOffersOnlyReconnectWhenNotConnected) {
    struct Case {
        bool connected;
        unsigned baud;
        int preset;
        LRESULT entries;
    } cases[] = {{false, 9600, 0, 1}, {true, 9600, 1, 6},   {true, 56000, 4, 6},
                 {true, 57600, 4, 6}, {true, 115200, 5, 6}, {true, 4800, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        CDvChoiceDlg dlg(frame_);
        dlg.m_index = CDvChoiceDlg::PresetFor(c.connected, c.baud);
        EXPECT_EQ(dlg.m_index, c.preset);
        LRESULT entries = 0;
        EXPECT_EQ(Run(dlg, [&](HWND w) { entries = Count(w, CDvChoiceDlg::kCombo); }), IDOK);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(dlg.m_index, c.preset);
    }
    EXPECT_EQ(CDvChoiceDlg::RateOf(4), 57600u);
    EXPECT_EQ(CDvChoiceDlg::RateOf(0), 0u);
    EXPECT_EQ(CDvChoiceDlg::RateOf(6), 0u);
}

TEST_F(DvDialogsTest, TransferSettingsByModeAndANoChoiceKeepsTheInterval) {
    // Tape: strings 11000-11006, the chosen interval comes back in ms.
    CDvTransferDlg tape(frame_);
    tape.m_mode = 1;
    tape.m_atIntervals = 1;
    tape.SetInterval(30000);
    std::string title;
    LRESULT entries = 0;
    ASSERT_EQ(Run(tape,
                  [&](HWND w) {
                      title = GetWindowTextOf(w);
                      entries = Count(w, 1206);
                      ::SendMessage(::GetDlgItem(w, 1206), CB_SETCURSEL, 4, 0);
                  }),
              IDOK);
    std::string expected;
    LoadString(1600, expected);
    EXPECT_EQ(title, expected);
    EXPECT_EQ(entries, 7);
    EXPECT_EQ(tape.IntervalMs(), 120000);
    EXPECT_EQ(tape.m_atIntervals, 1);

    // No entry chosen: the caller keeps its interval.
    CDvTransferDlg none(frame_);
    none.m_mode = 1;
    none.m_atIntervals = 1;
    none.SetInterval(60000);
    ASSERT_EQ(Run(none, [&](HWND w) { ::SendMessage(::GetDlgItem(w, 1206), CB_SETCURSEL, WPARAM(-1), 0); }),
              IDOK);
    EXPECT_EQ(none.IntervalMs(), 0);

    // Camera: at intervals only, from the beginning, the first kind; 11003-11007.
    CDvTransferDlg camera(frame_);
    camera.m_mode = 2;
    camera.SetInterval(600000);
    bool kind2 = true, where2 = true, once = true;
    ASSERT_EQ(Run(camera,
                  [&](HWND w) {
                      kind2 = On(w, 1201), where2 = On(w, 1203), once = On(w, 1204);
                      entries = Count(w, 1206);
                  }),
              IDOK);
    EXPECT_FALSE(kind2 || where2 || once);
    EXPECT_EQ(entries, 5);
    EXPECT_EQ(camera.IntervalMs(), 600000);
    EXPECT_EQ(camera.m_atIntervals, 1);

    // Card: no interval at all.
    CDvTransferDlg card(frame_);
    card.m_mode = 4;
    bool combo = true;
    ASSERT_EQ(Run(card, [&](HWND w) { combo = On(w, 1206) || On(w, 1204) || On(w, 1205); }), IDOK);
    EXPECT_FALSE(combo);
}

TEST_F(DvDialogsTest, OptionDialogOffersWhatTheCountsAllow) {
    struct Case {
        int first, second;
        bool selectedOn, newOn;
        int choice;
    } cases[] = {{0, 5, false, false, 2}, {3, 0, false, true, 1}, {3, 2, true, true, 0}};
    for (const Case& c : cases) {
        CDvOptionDlg dlg(frame_);
        dlg.m_firstCount = c.first;
        dlg.m_secondCount = c.second;
        dlg.m_choice = 0;
        bool a = false, b = false;
        ASSERT_EQ(Run(dlg, [&](HWND w) { a = On(w, 1211), b = On(w, 1212); }), IDOK);
        EXPECT_EQ(a, c.selectedOn);
        EXPECT_EQ(b, c.newOn);
        EXPECT_EQ(dlg.m_choice, c.choice);
    }
}

TEST_F(DvDialogsTest, LevelsAreKeptBetween0And50) {
    CDvLevelsDlg dlg(frame_);
    dlg.m_mode = 0;
    dlg.m_levels[0] = 10;
    const int beeps = BeepCount();
    std::string first, second;
    ASSERT_EQ(Run(dlg,
                  [&](HWND w) {
                      ::SetFocus(::GetDlgItem(w, 1050));
                      ::SetDlgItemText(w, 1050, "");
                      driver_.Type("99");
                      first = GetDlgItemTextOf(w, 1050);
                      ::SetFocus(::GetDlgItem(w, 1052));
                      ::SetDlgItemText(w, 1052, "");
                      driver_.Type("-3");
                      second = GetDlgItemTextOf(w, 1052);
                  }),
              IDOK);
    EXPECT_EQ(first, "50");
    EXPECT_EQ(second, "0");
    EXPECT_GE(BeepCount() - beeps, 2);
    EXPECT_EQ(dlg.m_levels[0], 50);
    EXPECT_EQ(dlg.m_levels[1], 0);
}

// Records what the progress dialog tells its parent.
class NotifiedFrame : public CFrameWnd {
  public:
    std::vector<std::pair<UINT, LPARAM>> notes;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_PARENTNOTIFY)
            notes.emplace_back(UINT(wParam), lParam);
        return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

TEST_F(DvDialogsTest, ProgressDrawsItsBarAndTellsItsParent) {
    auto* parent = new NotifiedFrame;
    ASSERT_TRUE(parent->Create(nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 500)));
    CDvProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(parent));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_NE(dlg.CancelWindow(), nullptr) << "the template has its cancel button";
    RECT bar{};
    ::GetWindowRect(::GetDlgItem(dlg.GetSafeHwnd(), CDvProgressDlg::kBar), &bar);
    const int y = (bar.top + bar.bottom) / 2;
    auto pixel = [&](int x) { return desktop_.ScreenPixel(x, y) & 0xFFFFFF; };
    dlg.SetProgress(0, 100);
    driver_.RunUntilIdle();
    EXPECT_EQ(pixel(bar.left + 3), RGB(255, 255, 255)) << "nothing done: all white";
    EXPECT_EQ(pixel(bar.right - 3), RGB(255, 255, 255));
    EXPECT_EQ(pixel(bar.left), RGB(0, 0, 0)) << "the black frame";
    dlg.SetProgress(50, 100);
    driver_.RunUntilIdle();
    EXPECT_EQ(pixel(bar.left + 3), RGB(0, 0, 255));
    EXPECT_EQ(pixel(bar.right - 3), RGB(255, 255, 255));
    EXPECT_EQ(GetDlgItemTextOf(dlg.GetSafeHwnd(), CDvProgressDlg::kPercent), "50%");
    dlg.SetMessage(20001);
    ASSERT_GE(parent->notes.size(), 3u);
    EXPECT_EQ(parent->notes[1], std::make_pair(CDvProgressDlg::kNotifyProgress, LPARAM(100 << 16 | 50)));
    EXPECT_EQ(parent->notes.back(), std::make_pair(CDvProgressDlg::kNotifyMessage, LPARAM(20001)));
    // A total of 0 draws nothing over what was there.
    dlg.SetProgress(0, 0);
    driver_.RunUntilIdle();
    EXPECT_EQ(pixel(bar.left + 3), RGB(0, 0, 255));
    dlg.DestroyWindow();
    parent->DestroyWindow();
}

TEST_F(DvDialogsTest, ConnectionDialogNamesThePorts) {
    EXPECT_EQ(CConnectDlg::PortName(0), "USB1");
    EXPECT_EQ(CConnectDlg::PortName(1), "USB2");
    EXPECT_EQ(CConnectDlg::PortName(2), "COM1");
    EXPECT_EQ(CConnectDlg::PortName(21), "COM20");
    EXPECT_EQ(CConnectDlg::PortName(22), "");
    CConnectDlg dlg;
    dlg.Open();
    ASSERT_NE(dlg.GetSafeHwnd(), nullptr);
    dlg.ShowPortName(5);
    EXPECT_EQ(GetDlgItemTextOf(dlg.GetSafeHwnd(), CConnectDlg::kPort), "COM4");
    std::string connecting;
    LoadString(20300, connecting);
    EXPECT_EQ(GetDlgItemTextOf(dlg.GetSafeHwnd(), CConnectDlg::kDoing), connecting);
    dlg.Close();
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

} // namespace
