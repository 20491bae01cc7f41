// The slide-show program's frame with its caption and menu bars, and the commands that
// reach the dialogs and the card through the program, on the headless desktop: the bars in
// place, menu items through the menu bar, the import's progress window, the settings,
// play-time and import-choice dialogs, and a show written to a card presented as a folder
// and read back.
#include "show/tests/ShowFixture.h"

#include "show/SlideWindow.h"
#include "show/card/DpofShow.h"

#include "browser/shell/ProgressDlg.h"
#include "browser/shell/tests/DriveFixtures.h"
#include "browser/skin/HoverButton.h"
#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/controls/ButtonControl.h"
#include "platform/ui/controls/ComboBoxControl.h"
#include "platform/ui/controls/Menus.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using showtest::ShowFixture;

constexpr const char* kHeader = "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"Tovarex (Marlquin)\" -01.00\r\n\r\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Job(int number, int duration, const std::string& source) {
    char head[80];
    std::snprintf(head, sizeof head, "[JOB]\r\nPLY PID = %03d\r\nPLY DUR = %03d\r\n", number, duration);
    return std::string(head) + "IMG FMT = \r\nIMG SRC = \"" + source + "\"\r\n\r\n";
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// Answers every message box with a function of the test's (what it saw, what it did).
class ActingSink : public MessageBoxSink {
  public:
    explicit ActingSink(std::function<int(const MessageBoxRequest&)> act)
        : m_act(std::move(act)), m_previous(SetMessageBoxSink(this)) {}
    ~ActingSink() override { SetMessageBoxSink(m_previous); }
    int Show(const MessageBoxRequest& request) override {
        texts.push_back(request.text);
        return m_act(request);
    }
    std::vector<std::string> texts;

  private:
    std::function<int(const MessageBoxRequest&)> m_act;
    MessageBoxSink* m_previous;
};

class SlideShowCommands : public ShowFixture {
  protected:
    std::string StringOf(UINT id) const {
        std::string t;
        LoadString(app_->m_hResourceLibrary, id, t);
        return t;
    }
    // Runs `step` when the next modal loop (a dialog, a menu) waits; the dialog is then the
    // active window.
    void WhenShown(std::function<void(HWND)> step) {
        desktop_.WhenIdle([this, step] {
            driver_.SetAutoRun(false);
            step(::GetActiveWindow());
            driver_.SetAutoRun(true);
        });
    }
    void Click(HWND control) {
        RECT r{};
        ::GetClientRect(control, &r);
        driver_.ClickIn(control, r.right / 2, r.bottom / 2);
    }
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id, 0); }
    // A JPEG picture at `path` (folders made).
    static std::string PutJpeg(const std::string& path, int width = 48, int height = 32) {
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(width, height)));
        return path;
    }
    // A memory card with the folders a camera writes.
    std::string MakeCard(const std::string& name) {
        return volumes_.Add("removable", name, {"TITLE", "MISC/", "DCIM/100ABCDE/"});
    }
    static std::vector<std::pair<std::string, int>> Listed(const CRavendelView& view) {
        std::vector<std::pair<std::string, int>> out;
        for (int i = 0; i < view.GetSlideCount(); ++i)
            out.emplace_back(view.GetSlide(i)->path, view.GetSlide(i)->duration);
        return out;
    }

    static std::vector<std::string> Names(const CRavendelView& view) {
        std::vector<std::string> out;
        for (const std::string& p : Paths(view))
            out.push_back(fs::path(p).stem().string());
        return out;
    }

    drive_test::Volumes volumes_;
};

TEST_F(SlideShowCommands, TheBarsStandInTheFrameWithTheirIdsAndSizes) {
    CRavendelView* view = StartAndSettle({"/mqn", "/h1"});
    ASSERT_NE(view, nullptr);
    ravendel::CMainFrame* frame = Frame();
    CSlideCaptionBar& caption = frame->CaptionBar();
    CSlideMenuBar& menu = frame->MenuBar();
    EXPECT_EQ(caption.GetDlgCtrlID(), 1000);
    EXPECT_EQ(menu.GetDlgCtrlID(), 1100);
    EXPECT_TRUE(caption.IsWindowVisible());
    EXPECT_TRUE(menu.IsWindowVisible());
    // Docked on top in the order they are made: the caption, the menu, then the list.
    RECT client{};
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    const RECT c = WindowRect(caption.GetSafeHwnd()), m = WindowRect(menu.GetSafeHwnd()),
               v = WindowRect(view->GetSafeHwnd());
    EXPECT_EQ(c.top, client.top);
    EXPECT_EQ(c.bottom - c.top, 29);
    EXPECT_LE(c.left, client.left);
    EXPECT_GE(c.right, client.right);
    EXPECT_EQ(m.top, c.bottom);
    EXPECT_EQ(m.bottom - m.top, 26);
    EXPECT_EQ(v.top, m.bottom);
    EXPECT_EQ(v.bottom, client.bottom);
    EXPECT_EQ(caption.CalcFixedLayout(TRUE, FALSE), CSize(397, 32767));
    EXPECT_EQ(menu.CalcFixedLayout(TRUE, FALSE), CSize(399, 32767));
    // The caption's two buttons at layout records 1 and 2, two pixels down; the menu's
    // four buttons at the menu table's records, moved by (3, 2).
    for (int i = 0; i < 2; ++i) {
        CHoverButton* b = caption.GetButton(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetDlgCtrlID(), i == 0 ? 1007 : 1008);
        RECT r = WindowRect(b->GetSafeHwnd());
        caption.ScreenToClient(&r);
        RECT expected = ravendel::CMainFrame::GetLayoutRecord(1000, 1 + i);
        ::OffsetRect(&expected, 0, 2);
        EXPECT_EQ(CRect(r), CRect(expected)) << i;
    }
    ASSERT_EQ(menu.GetButtonCount(), 4);
    for (int i = 0; i < 4; ++i) {
        RECT expected = ravendel::CMainFrame::GetLayoutRecord(1100, i);
        ::OffsetRect(&expected, 3, 2);
        EXPECT_EQ(menu.GetButtonRect(i), CRect(expected)) << i;
        EXPECT_EQ(menu.GetButtonState(i), CMenuBar::kNormal);
    }
}

TEST_F(SlideShowCommands, TheCaptionBarMovesMinimisesAndClosesTheFrame) {
    ASSERT_NE(StartAndSettle(), nullptr);
    ravendel::CMainFrame* frame = Frame();
    // A drag on the title moves the frame with the pointer, keeping its size.
    const RECT before = WindowRect(frame->GetSafeHwnd());
    CRect area = frame->CaptionBar().DragArea();
    frame->CaptionBar().ClientToScreen(&area);
    const POINT from = area.CenterPoint();
    driver_.Drag(from, POINT{from.x + 30, from.y + 20});
    const RECT after = WindowRect(frame->GetSafeHwnd());
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
    EXPECT_EQ(after.right - after.left, ravendel::CMainFrame::kWidth);
    EXPECT_FALSE(frame->CaptionBar().IsDragging());
    Click(frame->CaptionBar().GetButton(0)->GetSafeHwnd());
    EXPECT_TRUE(frame->IsIconic());
    EXPECT_TRUE(frame->IsMinimised());
    frame->ShowWindow(SW_RESTORE);
    driver_.RunUntilIdle();
    EXPECT_FALSE(frame->IsMinimised());
    const HWND hwnd = frame->GetSafeHwnd();
    Click(frame->CaptionBar().GetButton(1)->GetSafeHwnd());
    driver_.RunUntilIdle();
    EXPECT_FALSE(::IsWindow(hwnd)) << "closed";
    app_->m_pMainWnd = nullptr;
}

TEST_F(SlideShowCommands, MenuItemsReachTheirCommandsThroughTheMenuBar) {
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        ASSERT_TRUE(view->AddSlide(Bmp(name), -1));
    view->SetSelection(1);
    // Alt+E is the accelerator 1118: the Edit menu opens under its button; its cut item
    // (mnemonic T) reaches the view.
    std::string itemText;
    WhenShown([&](HWND) {
        if (CurrentMenuPopup())
            itemText = "open";
        driver_.Type("t");
    });
    driver_.KeyDown(VK_MENU);
    driver_.PressKey('E');
    driver_.KeyUp(VK_MENU);
    driver_.RunUntilIdle();
    EXPECT_EQ(itemText, "open") << "the Edit menu opened";
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(view->HasCutSlide());

    // A click on the Edit button, then Undo (mnemonic U) puts it back.
    WhenShown([&](HWND) { driver_.Type("u"); });
    CRect edit = Frame()->MenuBar().GetButtonRect(1);
    driver_.ClickIn(Frame()->MenuBar().GetSafeHwnd(), edit.CenterPoint().x, edit.CenterPoint().y);
    driver_.RunUntilIdle();
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(boxes.Count(), 0u);

    // While a show plays the bar's buttons are disabled and no menu opens.
    view->Play();
    driver_.RunUntilIdle();
    ASSERT_TRUE(view->IsShowRunning());
    EXPECT_EQ(Frame()->MenuBar().GetButtonState(0), CMenuBar::kDisabled);
    auto opened = std::make_shared<bool>(false);
    desktop_.WhenIdle([opened] { *opened = true; });
    Command(ravendel::CMainFrame::kCmdMenuFile);
    driver_.RunUntilIdle();
    EXPECT_FALSE(*opened) << "no loop of a menu ran";
    EXPECT_EQ(CurrentMenuPopup(), nullptr);
    view->GetShowWindow()->SendMessage(WM_CLOSE);
    driver_.RunUntilIdle();
    EXPECT_EQ(Frame()->MenuBar().GetButtonState(0), CMenuBar::kNormal);
}

TEST_F(SlideShowCommands, TheFileAndHelpItemsReachTheCardTheAboutBoxAndTheEnd) {
    RecordingMessageBoxSink boxes;
    ASSERT_NE(StartAndSettle({"/mqn", "/h1"}), nullptr);
    // File, "DPOFの読み込み(&O)": no card in the machine.
    WhenShown([&](HWND) { driver_.Type("o"); });
    Command(ravendel::CMainFrame::kCmdMenuFile);
    driver_.RunUntilIdle();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "メモリカードがありません。");
    EXPECT_EQ(boxes.Shown()[0].caption, "DPOFの読み込みエラー");
    // Help: the about box of the program's own bundle.
    std::string about;
    WhenShown([&](HWND) {
        WhenShown([&](HWND dlg) {
            about = GetWindowTextOf(dlg);
            driver_.PressKey(VK_RETURN);
        });
        driver_.Type("a");
    });
    Command(ravendel::CMainFrame::kCmdMenuHelp);
    driver_.RunUntilIdle();
    EXPECT_EQ(about, "バージョン情報");
    // File, "終了(&X)" ends the program.
    const HWND hwnd = Frame()->GetSafeHwnd();
    WhenShown([&](HWND) { driver_.Type("x"); });
    Command(ravendel::CMainFrame::kCmdMenuFile);
    driver_.RunUntilIdle();
    EXPECT_FALSE(::IsWindow(hwnd));
    app_->m_pMainWnd = nullptr;
}

TEST_F(SlideShowCommands, TheImportShowsItsProgressAndEndsIt) {
    const std::vector<std::string> files{Bmp("a.bmp"), pictures_ / "notes.txt", Bmp("b.bmp"), Jpeg("c.jpg")};
    fixtures::WriteFile(files[1], {'x'});
    PutFilesOnClipboard(files);
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSlideCount(), 3);
    // The finished window stays a moment over the frame, then goes.
    CProgressDlg* progress = view->GetImportProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->IsWindowVisible());
    EXPECT_EQ(progress->GetRange(), 3);
    EXPECT_EQ(progress->GetPosition(), 3);
    EXPECT_EQ(GetDlgItemTextOf(progress->GetSafeHwnd(), CProgressDlg::kMessageId), StringOf(250));
    EXPECT_EQ(::GetWindow(progress->GetSafeHwnd(), GW_OWNER), Frame()->GetSafeHwnd());
    const HWND window = progress->GetSafeHwnd();
    driver_.Advance(CRavendelView::kProgressLingerMs);
    driver_.RunUntilIdle();
    EXPECT_EQ(view->GetImportProgress(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(SlideShowCommands, TheImportsCancelButtonStopsItAfterThePictureInHand) {
    const std::string missing = pictures_ / "gone.bmp";
    const std::vector<std::string> files{Bmp("a.bmp"), missing, Bmp("b.bmp"), Bmp("c.bmp")};
    PutFilesOnClipboard(files);
    int seenPosition = -1;
    bool seenVisible = false;
    // The missing picture is reported while the import runs: the window shows one picture
    // done; the user presses its cancel button.
    ActingSink sink([&](const MessageBoxRequest&) {
        CRavendelView* view = View();
        CProgressDlg* progress = nullptr;
        for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::GetWindow(h, GW_OWNER) == Frame()->GetSafeHwnd() &&
                ::GetDlgItem(h, CProgressDlg::kCancelId))
                progress = dynamic_cast<CProgressDlg*>(CWnd::FromHandlePermanent(h));
        if (progress && view) {
            seenPosition = progress->GetPosition();
            seenVisible = progress->IsWindowVisible() != FALSE;
            driver_.SetAutoRun(false);
            Click(::GetDlgItem(progress->GetSafeHwnd(), CProgressDlg::kCancelId));
            driver_.SetAutoRun(true);
        }
        return IDOK;
    });
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sink.texts.size(), 1u);
    EXPECT_TRUE(seenVisible);
    EXPECT_EQ(seenPosition, 1);
    EXPECT_EQ(Paths(*view), (std::vector<std::string>{files[0]})) << "nothing after the cancel";
    EXPECT_EQ(::CountClipboardFormats(), 0) << "the list is read once";
    driver_.Advance(CRavendelView::kProgressLingerMs);
    driver_.RunUntilIdle();
    EXPECT_EQ(view->GetImportProgress(), nullptr);
}

TEST_F(SlideShowCommands, TheSettingsButtonAndCommandOpenTheSettingsDialog) {
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->AddSlide(Bmp("a.bmp"), -1));
    ASSERT_TRUE(view->AddSlide(Bmp("b.bmp"), 9));
    struct Case {
        const char* how;
        std::function<void()> open;
    } cases[] = {
        {"settings button", [&] { Click(view->GetButton(2)->GetSafeHwnd()); }},
        {"menu command", [&] { Command(ravendel::CMainFrame::kCmdSettings); }},
    };
    for (const Case& c : cases) {
        view->ShowSettingsBlock() = ShowSettings{};
        std::string caption;
        WhenShown([&](HWND dlg) {
            caption = GetWindowTextOf(dlg);
            // The smaller size, the seconds for every slide.
            Click(::GetDlgItem(dlg, 1010));
            Click(::GetDlgItem(dlg, 1009));
            ::SetDlgItemText(dlg, 1003, "7");
            Click(::GetDlgItem(dlg, IDOK));
        });
        c.open();
        driver_.RunUntilIdle();
        EXPECT_EQ(caption, "ｽﾗｲﾄﾞｼｮｰ設定") << c.how;
        EXPECT_EQ(view->ShowSettingsBlock().sizeMode, 3) << c.how;
        EXPECT_EQ(view->GetSlide(0)->duration, 7) << c.how;
        EXPECT_EQ(view->GetSlide(1)->duration, 7) << c.how;
        view->GetSlideRecord(1)->duration = 9;
    }
}

TEST_F(SlideShowCommands, AClickOnADurationOpensThePlayTimeDialog) {
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        ASSERT_TRUE(view->AddSlide(Bmp(name), -1));
    driver_.RunUntilIdle();
    auto clickDuration = [&](int slot) {
        const RECT r = CRavendelView::DurationClickRect(slot);
        driver_.ClickIn(view->GetSafeHwnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        driver_.RunUntilIdle();
    };
    // OK sets the clicked slide's duration only.
    std::string caption, shown;
    WhenShown([&](HWND dlg) {
        caption = GetWindowTextOf(dlg);
        shown = GetDlgItemTextOf(dlg, 1003);
        driver_.Type("12");
        driver_.PressKey(VK_RETURN);
    });
    clickDuration(1);
    EXPECT_EQ(caption, "再生時間設定");
    EXPECT_EQ(shown, "5");
    EXPECT_EQ(Listed(*view)[0].second, 5);
    EXPECT_EQ(Listed(*view)[1].second, 12);
    EXPECT_EQ(Listed(*view)[2].second, 5);
    // "全てに適用" gives every slide the value.
    WhenShown([&](HWND dlg) {
        shown = GetDlgItemTextOf(dlg, 1003);
        driver_.Type("3");
        Click(::GetDlgItem(dlg, 1005));
    });
    clickDuration(2);
    EXPECT_EQ(shown, "5");
    for (const auto& [path, duration] : Listed(*view))
        EXPECT_EQ(duration, 3) << path;
    // Cancel changes nothing; a click beside the box opens nothing.
    WhenShown([&](HWND) {
        driver_.Type("44");
        driver_.PressKey(VK_ESCAPE);
    });
    clickDuration(0);
    EXPECT_EQ(Listed(*view)[0].second, 3);
    auto opened = std::make_shared<bool>(false);
    desktop_.WhenIdle([opened] { *opened = true; });
    const RECT r = CRavendelView::DurationClickRect(0);
    driver_.ClickIn(view->GetSafeHwnd(), r.left - 10, (r.top + r.bottom) / 2);
    driver_.RunUntilIdle();
    EXPECT_FALSE(*opened);
}

TEST_F(SlideShowCommands, TheImportChoiceCommandOpensItsDialog) {
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    int checkedAtOpen = -1;
    std::string caption;
    WhenShown([&](HWND dlg) {
        caption = GetWindowTextOf(dlg);
        for (int i = 0; i < 4; ++i)
            if (::IsDlgButtonChecked(dlg, 2011 + i) == BST_CHECKED)
                checkedAtOpen = i;
        Click(::GetDlgItem(dlg, 2012));
        Click(::GetDlgItem(dlg, IDOK));
    });
    view->SendMessage(WM_COMMAND, CRavendelView::kCmdImportChoice, 0);
    driver_.RunUntilIdle();
    EXPECT_EQ(caption, "読み込み画像設定");
    EXPECT_EQ(checkedAtOpen, 3);
    EXPECT_EQ(view->ShowSettingsBlock().importChoice, 1);
}

TEST_F(SlideShowCommands, AShowWrittenToACardFromTheListIsReadBackIntoTheList) {
    const std::string card = MakeCard("CARD");
    const std::vector<std::string> pictures{PutJpeg(card + "/DCIM/100ABCDE/ABCD0001.JPG"),
                                            PutJpeg(card + "/DCIM/100ABCDE/ABCD0002.JPG"),
                                            PutJpeg(card + "/DCIM/100ABCDE/ABCD0003.JPG")};
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle({"/mqn", "/h1"});
    ASSERT_NE(view, nullptr);
    desktop_.SetAutoAdvance(true); // the save's progress window stays a moment
    const int durations[3] = {5, 12, 0};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view->AddSlide(pictures[size_t(i)], durations[i]));
    view->SetSelection(1);
    // Input made while the order file is being finished is dropped: a click on the close
    // button would end the program in the middle of the save.
    WhenShown([&](HWND) { Click(Frame()->CaptionBar().GetButton(1)->GetSafeHwnd()); });
    // The view's save button sends the save command to the frame.
    Click(view->GetButton(1)->GetSafeHwnd());
    driver_.RunUntilIdle();
    ASSERT_EQ(boxes.Count(), 0u) << boxes.Shown()[0].text;
    ASSERT_NE(Frame(), nullptr);
    ASSERT_TRUE(::IsWindow(Frame()->GetSafeHwnd())) << "the click was dropped";
    const std::string order = ReadAll(card + "/MISC/AUTPLAY0.MRK");
    ASSERT_EQ(order.rfind(kHeader, 0), 0u) << order;
    for (int i = 0; i < 3; ++i) {
        char job[64];
        std::snprintf(job, sizeof job, "PLY PID = %03d\r\nPLY DUR = %03d\r\n", i + 1, durations[i]);
        EXPECT_NE(order.find(job), std::string::npos) << job;
        EXPECT_NE(order.find("IMG SRC = \"../DCIM/100ABCDE/ABCD000" + std::to_string(i + 1) + ".JPG\"\r\n"),
                  std::string::npos);
    }
    EXPECT_EQ(view->ShowSettingsBlock().dpofOnly, 1);

    // The program started afresh reads the card's show into its list through the menu
    // command.
    End();
    desktop_.SetAutoAdvance(false);
    view = StartAndSettle({"/mqn", "/h1"});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->AddSlide(Bmp("other.bmp"), -1));
    Command(ravendel::CMainFrame::kCmdLoadDpof);
    driver_.RunUntilIdle();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(Listed(*view), (std::vector<std::pair<std::string, int>>{
                                 {pictures[0], 5}, {pictures[1], 12}, {pictures[2], 0}}));
    EXPECT_EQ(view->GetFirstVisible(), 0);
    EXPECT_EQ(Frame()->GetWindowText(), "AUTPLAY0.MRK - Ravendel");
    EXPECT_TRUE(view->GetButton(0)->IsWindowEnabled());

    // Saved again from what was read: the same order, the first one kept as the backup.
    desktop_.SetAutoAdvance(true);
    Command(ravendel::CMainFrame::kCmdSaveShow);
    driver_.RunUntilIdle();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(ReadAll(card + "/MISC/AUTPLAY0.MRK"), order);
    EXPECT_EQ(ReadAll(card + "/MISC/AUTPLAY0.bak"), order);
}

TEST_F(SlideShowCommands, WithTwoCardsTheLoadAsksWhichOne) {
    const std::string first = MakeCard("CARD1"), second = MakeCard("CARD2");
    const std::string a = PutJpeg(first + "/DCIM/100ABCDE/ABCD0001.JPG");
    const std::string b = PutJpeg(second + "/DCIM/100ABCDE/ABCD0002.JPG");
    std::ofstream(first + "/MISC/AUTPLAY0.MRK", std::ios::binary)
        << kHeader << Job(1, 4, "../DCIM/100ABCDE/ABCD0001.JPG");
    std::ofstream(second + "/MISC/AUTPLAY0.MRK", std::ios::binary)
        << kHeader << Job(1, 8, "../DCIM/100ABCDE/ABCD0002.JPG");
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle({"/mqn", "/h1"});
    ASSERT_NE(view, nullptr);
    std::string caption;
    std::vector<std::string> offered;
    WhenShown([&](HWND dlg) {
        caption = GetWindowTextOf(dlg);
        HWND combo = ::GetDlgItem(dlg, 1013);
        for (int i = 0; i < int(::SendMessage(combo, CB_GETCOUNT, 0, 0)); ++i) {
            char text[512] = {};
            ::SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            offered.push_back(text);
        }
        ::SendMessage(combo, CB_SETCURSEL, 1, 0);
        Click(::GetDlgItem(dlg, IDOK));
    });
    Command(ravendel::CMainFrame::kCmdLoadDpof);
    driver_.RunUntilIdle();
    EXPECT_EQ(caption, "DPOFファイルの読み込み");
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_EQ(view->GetSlideCount(), 1);
    const std::string chosen = offered[1] == second ? b : a;
    EXPECT_EQ(Listed(*view), (std::vector<std::pair<std::string, int>>{{chosen, chosen == b ? 8 : 4}}));

    // Cancel keeps the list as it is.
    WhenShown([&](HWND dlg) { Click(::GetDlgItem(dlg, IDCANCEL)); });
    Command(ravendel::CMainFrame::kCmdLoadDpof);
    driver_.RunUntilIdle();
    EXPECT_EQ(view->GetSlideCount(), 1);
}

TEST_F(SlideShowCommands, WhileAShowPlaysTheCardAndSettingsCommandsLeaveTheListAlone) {
    const std::string card = MakeCard("CARD");
    const std::string a = PutJpeg(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    std::ofstream(card + "/MISC/AUTPLAY0.MRK", std::ios::binary)
        << kHeader << Job(1, 4, "../DCIM/100ABCDE/ABCD0001.JPG");
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle({"/mqn", "/h1"});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->AddSlide(Bmp("x.bmp"), -1));
    ASSERT_TRUE(view->AddSlide(Bmp("y.bmp"), -1));
    view->Play();
    driver_.RunUntilIdle();
    ASSERT_TRUE(view->IsShowRunning());
    auto opened = std::make_shared<bool>(false);
    desktop_.WhenIdle([opened] { *opened = true; });
    for (UINT id : {ravendel::CMainFrame::kCmdLoadDpof, ravendel::CMainFrame::kCmdSaveShow,
                    ravendel::CMainFrame::kCmdSettings}) {
        Command(id);
        driver_.RunUntilIdle();
    }
    EXPECT_FALSE(*opened) << "no dialog ran";
    EXPECT_EQ(Listed(*view).size(), 2u);
    EXPECT_EQ(view->GetSlide(0)->path, pictures_ / "x.bmp");
    EXPECT_FALSE(fs::exists(card + "/MISC/AUTPLAY0.bak"));
    EXPECT_EQ(boxes.Count(), 0u);
    view->GetShowWindow()->SendMessage(WM_CLOSE);
    driver_.RunUntilIdle();
}

} // namespace
