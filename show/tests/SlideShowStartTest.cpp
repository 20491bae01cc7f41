// The slide-show program's start-up and the hand-over from the browser on the headless
// desktop: bundles, a single instance per user, the switches, and the file list the
// browser leaves on the clipboard.
#include "show/tests/ShowFixture.h"

#include "platform/resources/Resources.h"
#include "platform/ui/system/ProcessWindows.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using showtest::ShowFixture;

std::string BinFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

// Starts the program itself; `done` is asked while our queue is served (the other
// process talks to our windows). Returns the exit code, or -1 (crash or 30 s).
int RunProgram(const std::vector<std::string>& args, const std::function<bool()>& done = {},
               const std::function<void()>& whenDone = {}) {
    const std::string program = BinFolder() + "/Ravendel";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool finished = !done;
    int status = 0;
    for (;;) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        if (!finished && done()) {
            finished = true;
            if (whenDone)
                whenDone();
        }
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // What the other process asked for before it ended.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ClipboardEmpty() {
    if (!::OpenClipboard(nullptr))
        return false;
    const bool empty = ::CountClipboardFormats() == 0;
    ::CloseClipboard();
    return empty;
}

class SlideShowStart : public ShowFixture {};

TEST_F(SlideShowStart, StartsWithItsFrameBarsAndViewAndMarksTheWindow) {
    RecordingMessageBoxSink boxes;
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    ravendel::CMainFrame* frame = Frame();
    RECT r{};
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, ravendel::CMainFrame::kWidth);
    EXPECT_EQ(r.bottom - r.top, ravendel::CMainFrame::kHeight);
    EXPECT_FALSE(frame->GetStyle() & WS_CAPTION & ~WS_DLGFRAME) << "no system caption";
    EXPECT_TRUE(frame->GetStyle() & WS_POPUP);
    // The caption bar and the menu bar on top of the view, in that order.
    RECT caption{}, menu{}, client{};
    frame->CaptionBar().GetWindowRect(&caption);
    frame->MenuBar().GetWindowRect(&menu);
    view->GetWindowRect(&client);
    EXPECT_EQ(caption.bottom - caption.top, ravendel::CMainFrame::kCaptionBarHeight);
    EXPECT_EQ(menu.top, caption.bottom);
    EXPECT_EQ(client.top, menu.bottom);
    // The window property a second start and the browser look for, in any case.
    EXPECT_EQ(FindWindowWithProperty("RAVENDEL"), frame->GetSafeHwnd());
    EXPECT_EQ(boxes.Count(), 0u);
    // Without the browser's switches: no save button, and the play button in its place.
    EXPECT_FALSE(frame->IsStartedByBrowser());
    EXPECT_FALSE(view->GetButton(1)->IsWindowVisible());
    RECT play{};
    view->GetButton(0)->GetWindowRect(&play);
    view->ScreenToClient(&play);
    const RECT save = ravendel::CMainFrame::GetLayoutRecord(1200, 1);
    EXPECT_EQ(play.left, save.left);
    EXPECT_FALSE(view->GetButton(0)->IsWindowEnabled()) << "nothing to play yet";
    EXPECT_TRUE(view->GetButton(2)->IsWindowEnabled());
    const HWND hwnd = frame->GetSafeHwnd();
    End();
    EXPECT_EQ(::GetProp(hwnd, "Ravendel"), nullptr);
    EXPECT_EQ(FindWindowWithProperty("RAVENDEL"), nullptr);
}

TEST_F(SlideShowStart, TheSwitchesAreReadArgumentByArgument) {
    struct Case {
        std::vector<std::string> args;
        bool byBrowser;
        intptr_t caller;
    } cases[] = {
        {{"/mqn", "/h1234"}, true, 1234},
        {{}, false, 0},
        {{"/h"}, false, 0},                   // no digits: no handle
        {{"/h 77x"}, false, 77},              // blanks, then digits up to the first other
        {{"/home/user/pictures"}, false, 0},  // a path is no switch
        {{"/mqn", "/h12", "/h99"}, true, 12}, // the first /h counts
        {{"x/mqn"}, false, 0},
    };
    for (const Case& c : cases) {
        ravendel::CMainFrame frame;
        std::vector<std::string> args{"/usr/bin/Ravendel"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        frame.ReadCommandLine(args);
        EXPECT_EQ(bool(frame.IsStartedByBrowser()), c.byBrowser) << c.args.size();
        EXPECT_EQ(reinterpret_cast<intptr_t>(frame.GetCallerWindow()), c.caller);
    }
}

TEST_F(SlideShowStart, StartedByTheBrowserItOffersTheSaveButton) {
    CRavendelView* view = StartAndSettle({"/mqn", "/h4321"});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Frame()->IsStartedByBrowser());
    EXPECT_EQ(reinterpret_cast<intptr_t>(Frame()->GetCallerWindow()), 4321);
    EXPECT_TRUE(view->GetButton(1)->IsWindowVisible());
}

TEST_F(SlideShowStart, AMissingResourceLibraryIsReportedAndEndsTheProgram) {
    TempFolder empty;
    SetResourceLibraryFolder(empty.path());
    RecordingMessageBoxSink boxes;
    EXPECT_FALSE(Start());
    SetResourceLibraryFolder("");
    auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Not Found Ostrafen.dll");
    EXPECT_EQ(shown[0].type, UINT(MB_ICONHAND));
    EXPECT_EQ(app_->m_pMainWnd, nullptr);
}

TEST_F(SlideShowStart, TheEmbeddingSwitchesEndTheProgramQuietly) {
    for (const char* sw : {"/Embedding", "/Automation"}) {
        RecordingMessageBoxSink boxes;
        EXPECT_FALSE(Start({sw}));
        EXPECT_EQ(app_->m_pMainWnd, nullptr);
        EXPECT_EQ(boxes.Count(), 0u);
        End();
    }
}

TEST_F(SlideShowStart, ASecondStartBringsTheFirstToTheFrontAndEnds) {
    ASSERT_NE(StartAndSettle(), nullptr);
    const HWND first = Frame()->GetSafeHwnd();
    ::ShowWindow(first, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(first));
    // The real program, as a second process of the same user.
    EXPECT_EQ(RunProgram({}), 0);
    EXPECT_FALSE(::IsIconic(first)) << "restored";
    EXPECT_EQ(::GetActiveWindow(), first);
    EXPECT_EQ(FindWindowWithProperty("Ravendel"), first) << "the second made no window of its own";
}

TEST_F(SlideShowStart, TheBrowsersFilesAreImportedAfterTheFirstUpdateAndTheClipboardEmptied) {
    // A window standing for the browser's main window.
    const std::string dvf = pictures_ / "DV000001.DVF";
    ASSERT_TRUE(fixtures::WriteFile(
        dvf, dvfixtures::MakeDvf(dvfixtures::EncodeDvFrame(dvfixtures::TestPicture::ColourBars,
                                                           dvfixtures::DvSystem::Ntsc525),
                                 dvfixtures::DvSystem::Ntsc525)));
    const std::vector<std::string> files{Bmp("a.bmp"), pictures_ / "notes.txt", Jpeg("B.JPG"), dvf,
                                         Bmp("c.BMP"), pictures_ / "clip.asf"};
    fixtures::WriteFile(files[1], {'h', 'i'});
    fixtures::WriteFile(files[5], {0, 0});
    PutFilesOnClipboard(files);
    RecordingMessageBoxSink boxes;
    ASSERT_TRUE(Start({"/mqn", "/h1"}));
    driver_.RunUntilIdle();
    CRavendelView* view = View();
    ASSERT_NE(view, nullptr);
    driver_.Advance(CRavendelView::kImportDelayMs - 1);
    EXPECT_EQ(view->GetSlideCount(), 0) << "not before 500 ms";
    EXPECT_FALSE(ClipboardEmpty());
    driver_.Advance(1);
    driver_.RunUntilIdle();
    EXPECT_EQ(Paths(*view), (std::vector<std::string>{files[0], files[2], files[3], files[4]}));
    EXPECT_TRUE(ClipboardEmpty());
    EXPECT_EQ(boxes.Count(), 0u);
    for (int i = 0; i < view->GetSlideCount(); ++i) {
        EXPECT_EQ(view->GetSlide(i)->duration, 5);
        EXPECT_TRUE(DibValidateHandle(view->GetSlide(i)->thumbnail));
    }
    EXPECT_GT(view->GetSlide(2)->width, 0) << "the DV still";
    EXPECT_TRUE(view->GetButton(0)->IsWindowEnabled());
}

TEST_F(SlideShowStart, StartingEmptiesTheClipboardEvenWithNothingToImport) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, GlobalOfBytes(std::string("text", 5)));
    ::CloseClipboard();
    CRavendelView* view = StartAndSettle();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSlideCount(), 0);
    EXPECT_TRUE(ClipboardEmpty());
}

TEST_F(SlideShowStart, TheHandOverBetweenTwoProcesses) {
    // This process plays the browser: its window, its files on the clipboard, and the
    // program started with the browser's switches.
    CFrameWnd* browser = new CFrameWnd;
    ASSERT_TRUE(browser->Create(nullptr, "Marlquin", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100)));
    ASSERT_TRUE(::SetProp(browser->GetSafeHwnd(), "Tovarex Marlquin1 Application Mutex", HANDLE(1)));
    PutFilesOnClipboard({Bmp("one.bmp"), Jpeg("two.jpg")});
    const std::string handle = "/h" + std::to_string(reinterpret_cast<uintptr_t>(browser->GetSafeHwnd()));
    bool sawWindow = false;
    const int code = RunProgram(
        {"/mqn", handle},
        [&] {
            // The program has read the list once the clipboard is empty.
            return FindWindowWithProperty("RAVENDEL") && ClipboardEmpty();
        },
        [&] {
            HWND show = FindWindowWithProperty("RAVENDEL");
            sawWindow = show && IsWindowOfOtherProcess(show);
            ::PostMessage(show, WM_CLOSE, 0, 0);
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(ClipboardEmpty());
    browser->DestroyWindow();
}

} // namespace
