// The play-time, show-settings, import and card-choice dialogs on the headless desktop,
// driven as a user drives them: clicks on the controls, keys into the edit.
#include "show/card/DriveChoiceDlg.h"
#include "show/card/ImportChoiceDlg.h"
#include "show/card/PlayTimeDlg.h"
#include "show/card/SlideSettingsDlg.h"
#include "show/card/tests/TestSlideList.h"

#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/controls/ButtonControl.h"
#include "platform/ui/controls/ComboBoxControl.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ShowDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        texts = LoadResourceLibrary("Ostrafen.dll");
        ASSERT_NE(texts, nullptr) << LastResourceLibraryError();
        program = LoadResourceLibrary("Ravendel");
        ASSERT_NE(program, nullptr) << LastResourceLibraryError();
        AfxSetResourceHandle(program);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Ravendel", WS_POPUP | WS_VISIBLE, CRect(100, 100, 509, 306)));
        list.view = list.frame = frame;
        driver.RunUntilIdle();
    }
    void TearDown() override {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        AfxSetResourceHandle(nullptr);
    }

    // Runs each step when the dialog's loop next waits.
    void Later(std::vector<std::function<void()>> steps) {
        dlg = nullptr;
        auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        RunStep(shared, 0);
    }
    void RunStep(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t i) {
        if (i >= steps->size())
            return;
        desktop.WhenIdle([this, steps, i] {
            driver.SetAutoRun(false);
            if (!dlg)
                dlg = GetActiveWindow();
            (*steps)[i]();
            driver.SetAutoRun(true);
            RunStep(steps, i + 1);
        });
    }
    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    std::string Text(int id) const { return GetDlgItemTextOf(dlg, id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) const { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
    void Click(int id) {
        RECT r{};
        GetClientRect(Item(id), &r);
        driver.ClickIn(Item(id), 5, r.bottom / 2);
    }
    // The upper or the lower arrow of an up-down control.
    void Spin(int id, bool up) {
        RECT r{};
        GetClientRect(Item(id), &r);
        driver.ClickIn(Item(id), r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    }
    std::string StringOf(UINT id) const {
        std::string t;
        LoadString(texts, id, t);
        return t;
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    RecordingMessageBoxSink boxes;
    HINSTANCE texts = nullptr;
    HINSTANCE program = nullptr;
    CFrameWnd* frame = nullptr;
    TestSlideList list;
    HWND dlg = nullptr;
};

TEST_F(ShowDialogs, PlayTimeTakesTwoDigitsAndItsSpinStopsAt0And99) {
    CPlayTimeDlg d(frame);
    d.m_nSeconds = 98;
    std::vector<std::string> seen;
    bool focused = false;
    DWORD selection = 0;
    Later({[&] {
               seen.push_back(Text(CPlayTimeDlg::kSecondsId));
               focused = GetFocus() == Item(CPlayTimeDlg::kSecondsId);
               selection = DWORD(SendMessage(Item(CPlayTimeDlg::kSecondsId), EM_GETSEL, 0, 0));
               Spin(CPlayTimeDlg::kSpinId, true);
           },
           [&] {
               seen.push_back(Text(CPlayTimeDlg::kSecondsId));
               Spin(CPlayTimeDlg::kSpinId, true);
           },
           [&] {
               seen.push_back(Text(CPlayTimeDlg::kSecondsId));
               SetFocus(Item(CPlayTimeDlg::kSecondsId));
               SendMessage(Item(CPlayTimeDlg::kSecondsId), EM_SETSEL, 0, -1);
               driver.Type("123");
           },
           [&] {
               seen.push_back(Text(CPlayTimeDlg::kSecondsId));
               SetDlgItemText(dlg, CPlayTimeDlg::kSecondsId, "1");
               Spin(CPlayTimeDlg::kSpinId, false);
           },
           [&] { Spin(CPlayTimeDlg::kSpinId, false); },
           [&] {
               seen.push_back(Text(CPlayTimeDlg::kSecondsId));
               Click(IDOK);
           }});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"98", "99", "99", "12", "0"}));
    EXPECT_TRUE(focused);
    EXPECT_EQ(selection, DWORD(2) << 16) << "the text is selected";
    EXPECT_EQ(d.m_nSeconds, 0);
    EXPECT_EQ(d.m_bApplyAll, 0);
}

TEST_F(ShowDialogs, PlayTimeAppliesToAllLikeOk) {
    CPlayTimeDlg d(frame);
    d.m_nSeconds = 5;
    Later({[&] {
        SetDlgItemText(dlg, CPlayTimeDlg::kSecondsId, "42");
        Click(CPlayTimeDlg::kApplyAllId);
    }});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.m_nSeconds, 42);
    EXPECT_EQ(d.m_bApplyAll, 1);

    // Cancel keeps what came in.
    CPlayTimeDlg c(frame);
    c.m_nSeconds = 9;
    Later({[&] {
        SetDlgItemText(dlg, CPlayTimeDlg::kSecondsId, "30");
        Click(IDCANCEL);
    }});
    EXPECT_EQ(c.DoModal(), IDCANCEL);
    EXPECT_EQ(c.m_nSeconds, 9);
}

TEST_F(ShowDialogs, SettingsShowTheSmallerSizeAsTheSecondButtonAndStoreMode3) {
    std::string second;
    Later({[&] {
        second = Text(CSlideSettingsDlg::kSmallerSizeId);
        EXPECT_TRUE(Checked(2005)) << "desktop size at first";
        Click(CSlideSettingsDlg::kSmallerSizeId);
        Click(IDOK);
    }});
    CSlideSettingsDlg::EditShowSettings(list, texts);
    EXPECT_EQ(second, StringOf(502));
    EXPECT_EQ(list.settings.sizeMode, 3);

    bool secondChosen = false;
    int colour = -1;
    Later({[&] {
        secondChosen = Checked(CSlideSettingsDlg::kSmallerSizeId);
        colour = int(SendMessage(Item(CSlideSettingsDlg::kColourId), CB_GETCURSEL, 0, 0));
        SendMessage(Item(CSlideSettingsDlg::kColourId), CB_SETCURSEL, 3, 0);
        Click(CSlideSettingsDlg::kSizeFirstId);
        Click(IDOK);
    }});
    CSlideSettingsDlg::EditShowSettings(list, texts);
    EXPECT_TRUE(secondChosen);
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(list.settings.sizeMode, 0);
    EXPECT_EQ(list.settings.background, 3);
}

TEST_F(ShowDialogs, SettingsSwitchBetweenTimerAndClickAndForceRepeatForClicks) {
    list.Add("/", 3); // two slides whose durations the dialog may set
    list.Add("/", 4);
    struct State {
        bool timer, click, repeat, applyAll, seconds;
    };
    std::vector<State> states;
    auto note = [&] {
        states.push_back({Checked(CSlideSettingsDlg::kByTimerId), Checked(CSlideSettingsDlg::kByClickId),
                          Enabled(CSlideSettingsDlg::kRepeatId), Enabled(CSlideSettingsDlg::kApplyAllId),
                          Enabled(CSlideSettingsDlg::kSecondsId)});
    };
    Later({[&] {
               note(); // by timer, apply to all unchecked: seconds disabled
               Click(CSlideSettingsDlg::kApplyAllId);
           },
           [&] {
               note();
               Click(CSlideSettingsDlg::kByTimerId); // unchecking is refused
           },
           [&] {
               note();
               Click(CSlideSettingsDlg::kByClickId);
           },
           [&] {
               note();
               Click(CSlideSettingsDlg::kByClickId); // refused too
           },
           [&] {
               note();
               Click(IDOK);
           }});
    CSlideSettingsDlg::EditShowSettings(list, texts);
    ASSERT_EQ(states.size(), 5u);
    auto same = [](const State& s, State t) {
        return s.timer == t.timer && s.click == t.click && s.repeat == t.repeat && s.applyAll == t.applyAll &&
               s.seconds == t.seconds;
    };
    EXPECT_TRUE(same(states[0], {true, false, true, true, false}));
    EXPECT_TRUE(same(states[1], {true, false, true, true, true}));
    EXPECT_TRUE(same(states[2], {true, false, true, true, true}));
    EXPECT_TRUE(same(states[3], {false, true, false, false, false}));
    EXPECT_TRUE(same(states[4], {false, true, false, false, false}));
    EXPECT_EQ(list.settings.byTimer, 0);
    EXPECT_EQ(list.settings.byClick, 1);
    EXPECT_EQ(list.settings.repeat, 1) << "stepping by hand repeats";
    EXPECT_EQ(list.GetSlide(0).duration, 3) << "apply to all counts only with the timer";

    // Back to the timer: repeat from the dialog, and every slide gets the seconds.
    std::vector<bool> enabled;
    Later({[&] {
               enabled.push_back(Enabled(CSlideSettingsDlg::kSecondsId));
               Click(CSlideSettingsDlg::kByTimerId);
           },
           [&] {
               enabled.push_back(Enabled(CSlideSettingsDlg::kSecondsId));
               enabled.push_back(Enabled(CSlideSettingsDlg::kRepeatId));
               Click(CSlideSettingsDlg::kApplyAllId);
           },
           [&] {
               enabled.push_back(Enabled(CSlideSettingsDlg::kSecondsId));
               EXPECT_EQ(Text(CSlideSettingsDlg::kSecondsId), "5");
               Spin(CSlideSettingsDlg::kSpinId, true);
           },
           [&] {
               Click(CSlideSettingsDlg::kRepeatId);
               Click(IDOK);
           }});
    const int redrawn = list.redrawn;
    CSlideSettingsDlg::EditShowSettings(list, texts);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(list.settings.byTimer, 1);
    EXPECT_EQ(list.settings.byClick, 0);
    EXPECT_EQ(list.settings.repeat, 0) << "the box, which the click mode had left checked, was unchecked";
    EXPECT_EQ(list.GetSlide(0).duration, 6);
    EXPECT_EQ(list.GetSlide(1).duration, 6);
    EXPECT_EQ(list.redrawn, redrawn + 1);
}

TEST_F(ShowDialogs, ImportChoiceKeepsTheStoredChoice) {
    int shown = -1;
    Later({[&] {
        for (int i = 0; i < 4; ++i)
            if (Checked(CImportChoiceDlg::kChoiceFirstId + i))
                shown = i;
        Click(CImportChoiceDlg::kChoiceFirstId + 1);
        Click(IDOK);
    }});
    CImportChoiceDlg::EditImportChoice(list.settings, frame);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(list.settings.importChoice, 1);
}

TEST_F(ShowDialogs, DriveChoiceListsTheCardsAndTellsLoadFromSave) {
    const std::vector<std::string> drives = {"/media/me/CARD", "/media/me/CARD2"};
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        CDriveChoiceDlg d(drives, mode, texts, frame);
        std::string caption, question;
        int count = 0, chosen = -1;
        Later({[&] {
            caption = GetWindowTextOf(dlg);
            question = Text(CDriveChoiceDlg::kQuestionId);
            count = int(SendMessage(Item(CDriveChoiceDlg::kDrivesId), CB_GETCOUNT, 0, 0));
            chosen = int(SendMessage(Item(CDriveChoiceDlg::kDrivesId), CB_GETCURSEL, 0, 0));
            SendMessage(Item(CDriveChoiceDlg::kDrivesId), CB_SETCURSEL, 1, 0);
            Click(IDOK);
        }});
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(chosen, 0);
        EXPECT_EQ(d.GetChosen(), drives[1]);
        if (mode) {
            EXPECT_EQ(caption, "DPOFファイルの読み込み");
            EXPECT_EQ(question, "どのドライブのメモリーカードのＤＰＯＦを読み込みますか？");
        } else {
            EXPECT_EQ(caption, StringOf(260));
            EXPECT_EQ(question, StringOf(261));
        }
    }
}

} // namespace
