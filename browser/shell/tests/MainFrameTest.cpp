// The browser's start-up and main frame on the headless desktop: the order of start-up,
// missing bundles, the bars where the frame docks them, and the settings.
#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/shell/SplashWnd.h"

#include "browser/views/ThumbView.h"
#include "platform/base/Paths.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/dialogs/PrintDialog.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

class MainFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    // Starts the browser as its entry does, up to the message loop.
    BOOL Start(CMarlquinApp& app, std::vector<std::string> args = {}) {
        std::vector<char*> argv{const_cast<char*>("Marlquin")};
        for (std::string& a : args)
            argv.push_back(a.data());
        app.SetCommandLine(int(argv.size()), argv.data());
        return app.InitInstance();
    }
    void End(CMarlquinApp& app) {
        if (app.m_pMainWnd && ::IsWindow(app.m_pMainWnd->GetSafeHwnd()))
            app.m_pMainWnd->DestroyWindow();
        driver_.RunUntilIdle();
        app.ExitInstance();
        CSplashWnd::CloseSplash();
        CSplashWnd::EnableSplashScreen(FALSE);
    }

    TempFolder config_;
    TempFolder runtime_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
};

TEST_F(MainFrameTest, StartsWithItsBarsDockedAndTheWindowCentred) {
    CMarlquinApp app;
    ASSERT_TRUE(Start(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    driver_.RunUntilIdle();
    // Centred at 780 x 550 when nothing is stored.
    RECT r{}, work{};
    frame->GetWindowRect(&r);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(r.right - r.left, CMainFrame::kWidth);
    EXPECT_EQ(r.bottom - r.top, CMainFrame::kHeight);
    EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
    // The splash shows over the new window; the instance property marks the window.
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_NE(::GetProp(frame->GetSafeHwnd(), CMarlquinApp::kInstanceName), nullptr);
    // Where each bar is docked: caption, menu and print bar in rows at the top, the help,
    // size and action bar in the print bar's row, the launch bar at its right end; mode and
    // status bar at the bottom; the folder pane at the left, the DV bar hidden.
    auto place = [&](UINT id) {
        RECT b{};
        CControlBar* bar = frame->GetControlBar(id);
        if (bar)
            bar->GetWindowRect(&b);
        return b;
    };
    RECT client{};
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    const RECT caption = place(CMainFrame::kCaptionBarId), menu = place(CMainFrame::kMenuBarId),
               print = place(CMainFrame::kPrintBarId), help = place(CMainFrame::kHelpBarId),
               size = place(CMainFrame::kThumbSizeBarId), action = place(CMainFrame::kActionBarId),
               launch = place(CMainFrame::kLaunchBarId), mode = place(CMainFrame::kModeBarId),
               status = place(CMainFrame::kStatusBarId), pane = place(CMainFrame::kFolderPaneId);
    EXPECT_EQ(caption.top, client.top);
    EXPECT_EQ(menu.top, caption.bottom);
    EXPECT_EQ(print.top, menu.bottom);
    for (const RECT& b : {help, size, action}) {
        EXPECT_EQ(b.top, print.top);
    }
    EXPECT_EQ(help.left, print.right);
    EXPECT_EQ(size.left, help.right);
    EXPECT_EQ(action.left, size.right);
    EXPECT_EQ(launch.right, client.right);
    EXPECT_EQ(launch.top, print.top);
    // Docked in that order, the status bar is the lowest row, as a dock bar lays its rows.
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(mode.bottom, status.top);
    EXPECT_GE(mode.top, pane.bottom);
    EXPECT_EQ(pane.left, client.left);
    EXPECT_TRUE(frame->FolderPane().IsWindowVisible());
    EXPECT_FALSE(frame->DvBar().IsWindowVisible());
    End(app);
}

TEST_F(MainFrameTest, SettingsAreClampedTheDvFilterIsClearedAndAllIsWrittenBack) {
    struct Case {
        int viewType, viewSize, viewOrder, viewForm, dvFilter;
        int wantType, wantSize, wantOrder, wantForm;
    } cases[] = {
        {2, 3, 4, 8, 1, 2, 3, 4, 8},
        {0, 6, -1, 9, 5, 1, 1, 1, 1}, // out of range: the defaults
        {3, 5, 1, 1, 0, 3, 5, 1, 1},
    };
    for (const Case& c : cases) {
        {
            CMarlquinApp writer;
            writer.SetRegistryKey(CMarlquinApp::kRegistryKey);
            writer.WriteProfileInt("MainConfigInfo", "ViewType", c.viewType);
            writer.WriteProfileInt("MainConfigInfo", "ViewSize", c.viewSize);
            writer.WriteProfileInt("MainConfigInfo", "ViewOrder", c.viewOrder);
            writer.WriteProfileInt("MainConfigInfo", "ViewForm", c.viewForm);
            writer.WriteProfileInt("MainConfigInfo", "ToolDvFilterMode", c.dvFilter);
            writer.WriteProfileInt("WindowInfo", "WindowPos.Left", 40);
            writer.WriteProfileInt("WindowInfo", "WindowPos.Top", 30);
            writer.WriteProfileInt("WindowInfo", "WindowPos.Right", 840);
            writer.WriteProfileInt("WindowInfo", "WindowPos.Bottom", 630);
        }
        CMarlquinApp app;
        ASSERT_TRUE(Start(app));
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        const MainConfigInfo& got = frame->GetConfig();
        EXPECT_EQ(got.viewType, c.wantType);
        EXPECT_EQ(got.viewSize, c.wantSize);
        EXPECT_EQ(got.viewOrder, c.wantOrder);
        EXPECT_EQ(got.viewForm, c.wantForm);
        EXPECT_EQ(got.toolDvFilterMode, 0);
        EXPECT_EQ(got.lanchApp1, GetExecutableFolder() + "/Hollisard");
        RECT r{};
        frame->GetWindowRect(&r);
        EXPECT_EQ(r.left, 40);
        EXPECT_EQ(r.top, 30);
        End(app);
        CMarlquinApp reader;
        reader.SetRegistryKey(CMarlquinApp::kRegistryKey);
        EXPECT_EQ(int(reader.GetProfileInt("MainConfigInfo", "ToolDvFilterMode", 7)), 0);
        EXPECT_EQ(int(reader.GetProfileInt("MainConfigInfo", "ViewForm", 0)), c.wantForm);
        EXPECT_EQ(int(reader.GetProfileInt("WindowInfo", "WindowPos.Left", 0)), 40);
    }
}

TEST_F(MainFrameTest, AMissingLayoutTableGivesEmptyRectangles) {
    CMarlquinApp app;
    ASSERT_TRUE(Start(app));
    const RECT present = CMainFrame::GetLayoutRect(152, 0);
    EXPECT_GT(present.right - present.left, 0);
    for (UINT table : {149u, 161u, 999u}) {
        const RECT none = CMainFrame::GetLayoutRect(table, 0);
        EXPECT_TRUE(none.left == 0 && none.top == 0 && none.right == 0 && none.bottom == 0) << table;
    }
    const RECT past = CMainFrame::GetLayoutRect(152, 10000);
    EXPECT_TRUE(past.left == 0 && past.right == 0);
    End(app);
}

TEST_F(MainFrameTest, TheEmbeddingSwitchesEndTheProgramQuietly) {
    for (const char* sw : {"/Embedding", "/Automation"}) {
        CMarlquinApp app;
        RecordingMessageBoxSink boxes;
        EXPECT_FALSE(Start(app, {sw}));
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
        EXPECT_EQ(boxes.Count(), 0u);
        End(app);
    }
}

// Makes the sample card in `folder` with the card tool beside the test.
bool MakeSampleCard(const std::string& folder) {
    const std::string tool = GetExecutableFolder() + "/sample-card";
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the queue until the view has seen its first scan end; the engine's post wakes it.
void WaitForScan(DesktopDriver& driver, CThumbView& view) {
    while (view.GetFinishedScans() < 1) {
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    driver.RunUntilIdle();
}

TEST_F(MainFrameTest, TheViewOpensTheCardsPictureFolderWithTheStoredViewSettings) {
    TempFolder home;
    const std::string card = home / "card";
    ASSERT_TRUE(MakeSampleCard(card));
    const std::string table = home / "volumes.txt";
    std::ofstream(table) << "system\t/\t\nremovable\t" << card << "\tSAMPLE\n";
    setenv("MQ_VOLUME_TABLE", table.c_str(), 1);
    {
        CMarlquinApp writer;
        writer.SetRegistryKey(CMarlquinApp::kRegistryKey);
        writer.WriteProfileInt("MainConfigInfo", "ViewType", 2);
        writer.WriteProfileInt("MainConfigInfo", "ViewSize", 3);
        writer.WriteProfileInt("MainConfigInfo", "ViewOrder", 4);
        writer.WriteProfileInt("MainConfigInfo", "ViewOrderMode", 1);
        writer.WriteProfileInt("MainConfigInfo", "ViewForm", 4);
    }
    CMarlquinApp app;
    ASSERT_TRUE(Start(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CThumbView* view = frame->m_pThumbView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCurrentFolder(), card + "/DCIM/100MARLQ");
    // 1-based stored values: size 3 is 64 pixels, type 2 the large thumbnails, order 4 the
    // date, the reverse flag, form 4 the .jpg files.
    EXPECT_EQ(view->GetList().GetSizeIndex(), 2);
    EXPECT_EQ(view->GetViewMode(), 1);
    EXPECT_EQ(view->GetSortKey(), kSortByDate);
    EXPECT_EQ(view->GetSortAscending(), 0);
    EXPECT_EQ(view->GetFilter(), kFilterJpg);
    WaitForScan(driver_, *view);
    // The list's own pictures come from the program's bundle: its scroll bar is there.
    ASSERT_NE(view->GetList().GetScrollBar(), nullptr);
    EXPECT_TRUE(view->GetList().GetScrollBar()->IsWindowVisible());
    EXPECT_GT(view->GetList().GetScrollMax(), 0);
    EXPECT_EQ(view->GetList().GetItemCount(), 16);
    int made = 0;
    {
        CItemStore& store = view->GetList().GetStore();
        store.Lock();
        for (auto& [id, record] : store.GetItems())
            made += record->state == kThumbDone && record->thumbnail && record->thumbnail->dib;
        store.Unlock();
    }
    EXPECT_EQ(made, 16);
    ::mkdir("test-artifacts", 0755);
    desktop_.WriteScreenPng("test-artifacts/mainframe-card.png");
    // The slide show takes the whole shown list while nothing is selected, else the
    // selection (the frame's own dialogs, as the program runs them).
    CFrameDialogs dialogs(*frame);
    EXPECT_EQ(dialogs.ChooseSlideShowType(), 2);
    ASSERT_GT(view->SelectAll(), 0);
    EXPECT_EQ(dialogs.ChooseSlideShowType(), 0);
    End(app);
    unsetenv("MQ_VOLUME_TABLE");
}

TEST_F(MainFrameTest, WithoutACardTheViewOpensTheDesktopOrElseHome) {
    TempFolder home;
    const std::string table = home / "volumes.txt";
    std::ofstream(table) << "system\t/\t\n";
    setenv("MQ_VOLUME_TABLE", table.c_str(), 1);
    const char* oldHome = getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    for (bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "with a desktop folder" : "without one");
        if (desktop)
            ::mkdir((home / "Desktop").c_str(), 0700);
        CMarlquinApp app;
        ASSERT_TRUE(Start(app));
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->m_pThumbView, nullptr);
        EXPECT_EQ(frame->m_pThumbView->GetCurrentFolder(), desktop ? GetDesktopFolder() : GetHomeFolder());
        End(app);
    }
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("MQ_VOLUME_TABLE");
}

// The menu bar counts the thumbnail view's records (its update rules enable rename, print
// and the print order for a selection), and the view's print-order and print commands
// reach the print-order dialog and the print dialog, as the program runs them.
TEST_F(MainFrameTest, TheViewsPrintOrderAndPrintCommandsReachTheirDialogs) {
    TempFolder home;
    const std::string card = home / "card";
    ASSERT_TRUE(MakeSampleCard(card));
    const std::string table = home / "volumes.txt";
    std::ofstream(table) << "system\t/\t\nremovable\t" << card << "\tSAMPLE\n";
    setenv("MQ_VOLUME_TABLE", table.c_str(), 1);
    // No print server: the print dialog says so, which shows the command got there.
    const std::string noServer = home / "no-server.sock";
    setenv("CUPS_SERVER", noServer.c_str(), 1);
    CMarlquinApp app;
    ASSERT_TRUE(Start(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CThumbView* view = frame->m_pThumbView;
    ASSERT_NE(view, nullptr);
    WaitForScan(driver_, *view);
    ASSERT_GT(view->SelectAll(), 0);

    IMenuBarView* counted = frame->GetMenuBarView();
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->GetItemStore(), &view->GetList().GetStore());

    bool shown = false;
    desktop_.WhenIdle([&] {
        HWND dialog = ::FindWindow(nullptr, "プリント指定");
        shown = dialog && ::IsWindowVisible(dialog);
        if (dialog)
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, 32772);
    driver_.RunUntilIdle();
    EXPECT_TRUE(shown) << "the print-order command opened no dialog";

    for (UINT command : {32777u, 57607u}) {
        SCOPED_TRACE(command);
        RecordingMessageBoxSink boxes;
        boxes.SetDefaultAnswer(IDOK);
        frame->SendMessage(WM_COMMAND, command);
        driver_.RunUntilIdle();
        ASSERT_EQ(boxes.Count(), 1u) << "the print command showed no print dialog";
        EXPECT_EQ(boxes.Shown()[0].text, CPrintDialog::kNoServerText);
    }
    End(app);
    unsetenv("CUPS_SERVER");
    unsetenv("MQ_VOLUME_TABLE");
}

} // namespace
