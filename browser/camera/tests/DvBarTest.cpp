// The DV bar on the headless desktop against the simulated camcorder on a pseudo-terminal,
// through the real camera-link library: connecting at start, the mode groups, commands,
// captures into a folder read back from disk, and cameras that fail.
#include "browser/camera/DvBar.h"
#include "browser/camera/DvInfoFile.h"

#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/skin/PictureModule.h"
#include "browser/shell/SplashWnd.h"
#include "browser/views/ThumbView.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Settings.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/controls/ToolTipControl.h"
#include "platform/ui/system/MessageBox.h"
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <thread>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr int kCom1 = 2; // the port the bar starts with

void WriteText(const std::string& path, const std::string& text) {
    ASSERT_EQ(ReplaceFileAtomically(path, text.data(), text.size()), FileError::None);
}

class FakeThumbs : public IDvThumbHost {
  public:
    std::string CurrentFolder() override { return folder; }
    void ShowFolder(const std::string& f) override { shown = f; }
    std::vector<std::string> SelectedFiles() override { return selected; }
    void AddFile(const std::string& path) override { added.push_back(path); }
    void Refresh() override { ++refreshed; }
    std::string folder, shown;
    std::vector<std::string> selected, added;
    int refreshed = 0;
};

class DvBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("HOME", home_.path().c_str(), 1);
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "/nonexistent/port" + std::to_string(i));
        SetPictureModule(LoadResourceLibrary("Mossgrave.dll"));
        AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
        MakeFrame();
        thumbs_.folder = folder_.path();
    }
    void MakeFrame() {
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 500)));
    }
    // Ends the bar with its frame, as the program does, and makes a new frame.
    void EndBar() {
        frame_->DestroyWindow();
        driver_.RunUntilIdle();
        bar_.reset();
        camera_.reset();
        MakeFrame();
    }
    void TearDown() override {
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        driver_.RunUntilIdle();
        bar_.reset();
        camera_.reset();
        pty_.reset();
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "");
        SetPictureModule(nullptr);
        AfxSetResourceHandle(nullptr);
    }
    dvcam::Camcorder& AddCamera(dvcam::Scenario s, int port = kCom1) {
        pty_ = std::make_unique<dvcam::PseudoTerminal>();
        camera_ = std::make_unique<dvcam::Camcorder>(s);
        camera_->SetTimeSource([] {
            return dvcam::Camcorder::Clock::time_point(std::chrono::milliseconds(GetClock().NowMs()));
        });
        camera_->Start(pty_->master(), [this] { pty_->HangUp(); });
        SetSerialPortDevice(port, pty_->slavePath());
        return *camera_;
    }
    // The bar made and started as the frame makes it, then its start timer and first polls.
    void StartBar() {
        bar_ = std::make_unique<CDvBar>();
        bar_->UseSettings(&store_);
        bar_->Settings().defaultFolder = thumbs_.folder;
        bar_->SetThumbHost(&thumbs_);
        ASSERT_TRUE(bar_->CreateBar(frame_, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 130));
        bar_->MoveWindow(0, 0, 258, 400);
        driver_.Advance(CDvBar::kStartPeriodMs);
        driver_.Advance(1200); // polls: mode, transport
    }
    bool Visible(int i) { return bar_->Button(i).IsWindowVisible(); }
    void UpdateButtonsNow() { bar_->UpdateButtons(); }
    bool Enabled(int i) { return bar_->Button(i).IsWindowEnabled(); }
    void Press(int i) { bar_->SendMessage(WM_COMMAND, CDvBar::kFirstButton + UINT(i), 0); }

    TempFolder home_, folder_, config_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    RecordingMessageBoxSink boxes_;
    SettingsStore store_{config_.path() + "/settings.ini"};
    CFrameWnd* frame_ = nullptr;
    FakeThumbs thumbs_;
    std::unique_ptr<dvcam::PseudoTerminal> pty_;
    std::unique_ptr<dvcam::Camcorder> camera_;
    std::unique_ptr<CDvBar> bar_;
};

TEST_F(DvBarTest, ConnectsAtStartAndShowsTheGroupOfTheCamerasMode) {
    struct Case {
        int mode;
        int first, last;
        UINT status;
    } cases[] = {{1, 0, 9, 0}, {2, 10, 12, 10027}, {4, 13, 17, 10026}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dvcam::Scenario s;
        s.mode = c.mode;
        s.card = {{0x020316, 0x093000, ""}};
        AddCamera(s);
        StartBar();
        EXPECT_TRUE(bar_->IsConnected());
        EXPECT_EQ(bar_->CameraMode(), c.mode);
        if (c.status)
            EXPECT_EQ(bar_->StatusId(), c.status);
        for (int i = 0; i <= 17; ++i) {
            EXPECT_EQ(Visible(i), i >= c.first && i <= c.last) << i;
            EXPECT_EQ(Enabled(i), i >= c.first && i <= c.last) << i;
        }
        EXPECT_TRUE(Visible(18) && Enabled(18));
        EXPECT_TRUE(Enabled(19)) << "automatic capture follows quick capture";
        EXPECT_EQ(Visible(21), c.mode != 2);
        EXPECT_EQ(thumbs_.shown, folder_.path());
        EXPECT_EQ(bar_->Settings().commName, "COM1");
        EXPECT_EQ(boxes_.Count(), 0u);
        EndBar();
    }
}

TEST_F(DvBarTest, NoCameraAnywhereLeavesTheBarNotConnected) {
    StartBar();
    EXPECT_FALSE(bar_->IsConnected());
    EXPECT_EQ(bar_->StatusId(), 10001u);
    EXPECT_EQ(bar_->Settings().commName, "") << "the next search tries every port";
    EXPECT_EQ(boxes_.Count(), 1u) << "one message for the remembered port";
    for (int i = 0; i < CDvBar::kButtonCount; ++i)
        EXPECT_FALSE(Enabled(i));
    // Each button has its tip.
    ASSERT_NE(bar_->ToolTip(), nullptr);
    EXPECT_EQ(::SendMessage(bar_->ToolTip(), TTM_GETTOOLCOUNT, 0, 0), CDvBar::kButtonCount);
}

TEST_F(DvBarTest, AMissingPortIsFoundByTheSearch) {
    AddCamera({}, 9); // COM8
    StartBar();
    EXPECT_TRUE(bar_->IsConnected());
    EXPECT_EQ(bar_->Settings().commName, "COM8");
}

TEST_F(DvBarTest, ModelIdZeroTwiceClosesThePort) {
    dvcam::Scenario s;
    s.modelId = 0;
    AddCamera(s);
    StartBar();
    EXPECT_FALSE(bar_->IsConnected());
    EXPECT_EQ(bar_->StatusId(), 10028u);
    DvLinkState st;
    bar_->Link().GetLinkState(st);
    EXPECT_EQ(st.port, nullptr) << "the port is let go";
    HCOMM again = OpenCommPort("COM1");
    EXPECT_NE(again, nullptr);
    CloseCommPort(again);
}

TEST_F(DvBarTest, TransportCommandsReachTheCamera) {
    dvcam::Camcorder& cam = AddCamera({});
    StartBar();
    ASSERT_TRUE(bar_->IsConnected());
    struct Case {
        int button;
        uint8_t opcode, operand; // the transport command packet's opcode and operand
    } cases[] = {{0, 0xC3, 0x75}, {2, 0xC4, 0x60}, {4, 0xC4, 0x75}, {5, 0xC4, 0x65}, {3, 0xC3, 0x7D}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const size_t before = cam.Packets().size();
        Press(c.button);
        driver_.RunUntilIdle();
        const auto packets = cam.Packets();
        ASSERT_GT(packets.size(), before);
        bool sent = false;
        for (size_t i = before; i < packets.size(); ++i)
            sent = sent || (packets[i].size() > 6 && packets[i][5] == c.opcode && packets[i][6] == c.operand);
        EXPECT_TRUE(sent);
    }
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(DvBarTest, QuickCaptureFromCardWritesTheStillAndItsRecord) {
    dvcam::Scenario s;
    s.mode = 4;
    s.stillSize = 100000;
    s.card = {{0x020316, 0x093000, ""}, {0x020317, 0x101500, ""}};
    s.cardCurrent = 2;
    AddCamera(s);
    StartBar();
    ASSERT_EQ(bar_->CameraMode(), CDvBar::kModeCard);
    Press(18);
    driver_.RunUntilIdle();
    EXPECT_EQ(boxes_.Count(), 0u);
    const std::string path = folder_.path() + "/DV0001.dvf";
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadFileBytes(path, bytes, 1 << 20), FileError::None);
    EXPECT_EQ(bytes, dvcam::StillPattern(100000, 2));
    ASSERT_EQ(bar_->Records().size(), 1u);
    const DvStillRecord& r = bar_->Records()[0];
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(r.name, "DV0001");
    EXPECT_TRUE(r.flags & DV_STILL_CARD);
    EXPECT_EQ(thumbs_.added, std::vector<std::string>{path});
    // The record is in the still-information file at once, and a reload keeps it once.
    std::vector<DvStillRecord> saved;
    ASSERT_EQ(ReadDvInfoFile(folder_.path() + "/DvInfo.dvp", saved), DvInfoRead::Read);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].path, path);
    bar_->LoadDvInfo();
    EXPECT_EQ(bar_->Records().size(), 1u);
    // Only temporary names were used: nothing else is in the folder.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(folder_.path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
    EXPECT_TRUE(Enabled(18)) << "the bar is usable again";
}

TEST_F(DvBarTest, QuickCaptureFromTapePausesAndNamesEachStillAnew) {
    dvcam::Scenario s;
    s.stillSize = 50000;
    s.state = 0xC375; // playing
    s.recordings = {{0, 53999, 0x020315, 0x101500}};
    AddCamera(s);
    StartBar();
    ASSERT_EQ(bar_->CameraMode(), CDvBar::kModeTape);
    Press(18);
    driver_.RunUntilIdle();
    Press(18);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        ADD_FAILURE() << b.text;
    ASSERT_EQ(bar_->Records().size(), 2u);
    EXPECT_EQ(bar_->Records()[0].name, "DV0001");
    EXPECT_EQ(bar_->Records()[1].name, "DV0002");
    for (const DvStillRecord& r : bar_->Records()) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ReadFileBytes(r.path, bytes, 1 << 20), FileError::None);
        EXPECT_EQ(bytes, dvcam::StillPattern(50000, uint32_t(r.position)));
        EXPECT_EQ(r.date, 0x02031500u);
    }
}

TEST_F(DvBarTest, AFailingCameraShowsItsMessageAndWritesNothing) {
    struct Case {
        dvcam::Fault fault;
    } cases[] = {{dvcam::Fault::Garbage},
                 {dvcam::Fault::Silence},
                 {dvcam::Fault::Lost},
                 {dvcam::Fault::Checksum},
                 {dvcam::Fault::Short}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        // Each case captures into a folder of its own.
        thumbs_.folder = folder_.path() + "/case" + std::to_string(int(c.fault));
        std::filesystem::create_directory(thumbs_.folder);
        dvcam::Scenario s;
        s.mode = 4;
        s.card = {{0x020316, 0x093000, ""}};
        dvcam::Camcorder& cam = AddCamera(s);
        StartBar();
        ASSERT_TRUE(bar_->IsConnected());
        boxes_.Clear();
        cam.SetFault(c.fault, dvcam::FaultTarget::Still, 3);
        Press(18);
        driver_.RunUntilIdle();
        EXPECT_GE(boxes_.Count(), 1u);
        if (boxes_.Count())
            EXPECT_NE(boxes_.Shown()[0].text.find("DVカメラ"), std::string::npos) << boxes_.Shown()[0].text;
        EXPECT_TRUE(bar_->Records().empty());
        for (auto& e : std::filesystem::directory_iterator(thumbs_.folder))
            ADD_FAILURE() << "left behind: " << e.path();
        // The bar is usable again: a lost line after reconnecting, anything else at once.
        cam.SetFault(dvcam::Fault::None, dvcam::FaultTarget::Any);
        driver_.Advance(1500);
        EXPECT_TRUE(bar_->IsConnected() || c.fault == dvcam::Fault::Lost);
        if (bar_->IsConnected()) {
            boxes_.Clear();
            Press(18);
            driver_.RunUntilIdle();
            EXPECT_EQ(boxes_.Count(), 0u);
            EXPECT_EQ(bar_->Records().size(), 1u);
        }
        EndBar();
    }
}

TEST_F(DvBarTest, ACaptureThatCannotBeWrittenSaysSo) {
    dvcam::Scenario s;
    s.mode = 4;
    s.card = {{0x020316, 0x093000, ""}};
    AddCamera(s);
    StartBar();
    // The view's folder cannot take files (a file stands where its parent should be).
    WriteText(folder_.path() + "/plain", "x");
    thumbs_.folder = folder_.path() + "/plain/sub";
    Press(18);
    driver_.RunUntilIdle();
    ASSERT_EQ(boxes_.Count(), 1u);
    std::string expected;
    LoadString(20254, expected);
    EXPECT_EQ(boxes_.Shown()[0].text, expected);
    EXPECT_TRUE(bar_->Records().empty());
}

TEST_F(DvBarTest, RecordsMatchByWholePathAndSurviveAReload) {
    dvcam::Scenario s;
    s.mode = 4;
    s.card = {{0x020316, 0x093000, ""}};
    AddCamera(s);
    StartBar();
    // A file of an earlier session: DV1.dvf; this session captures DV0001 (then DV10-like
    // prefixes must not match).
    std::vector<DvStillRecord> earlier(1);
    earlier[0].name = "DV1";
    earlier[0].path = folder_.path() + "/DV1.dvf";
    earlier[0].flags = DV_STILL_CURRENT_FORMAT;
    Press(18);
    driver_.RunUntilIdle();
    ASSERT_EQ(bar_->Records().size(), 1u);
    EXPECT_EQ(bar_->FindRecord(folder_.path() + "/DV0001.dvf"), 0);
    EXPECT_EQ(bar_->FindRecord(folder_.path() + "/V0001.dvf"), -1);
    EXPECT_EQ(bar_->FindRecord("DV0001.dvf"), -1);
    // Another writer replaced the file meanwhile: this session's record stays.
    ASSERT_TRUE(WriteDvInfoFile(folder_.path() + "/DvInfo.dvp", earlier));
    const_cast<DvStillRecord&>(bar_->Records()[0]).state = 1;
    bar_->LoadDvInfo();
    ASSERT_EQ(bar_->Records().size(), 2u);
    EXPECT_EQ(bar_->FindRecord(folder_.path() + "/DV1.dvf"), 0);
    EXPECT_EQ(bar_->FindRecord(folder_.path() + "/DV0001.dvf"), 1);
    EXPECT_EQ(bar_->FindRecord(folder_.path() + "/DV10.dvf"), -1);
}

} // namespace

namespace {

// The bar as the browser's main frame has it: hidden at start, shown and hidden only by its
// command, connecting once the frame is up.
class DvBarInFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        setenv("HOME", home_.path().c_str(), 1);
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "/nonexistent/port" + std::to_string(i));
        dvcam::Scenario s;
        s.mode = 4;
        s.card = {{0x020316, 0x093000, ""}};
        camera_ = std::make_unique<dvcam::Camcorder>(s);
        camera_->SetTimeSource([] {
            return dvcam::Camcorder::Clock::time_point(std::chrono::milliseconds(GetClock().NowMs()));
        });
        camera_->Start(pty_.master(), [this] { pty_.HangUp(); });
        SetSerialPortDevice(kCom1, pty_.slavePath());
    }
    void TearDown() override {
        camera_->Stop();
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "");
    }
    TempFolder config_, runtime_, home_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    RecordingMessageBoxSink boxes_;
    dvcam::PseudoTerminal pty_;
    std::unique_ptr<dvcam::Camcorder> camera_;
};

TEST_F(DvBarInFrameTest, HiddenAtStartShownByItsCommandAndConnected) {
    CMarlquinApp app;
    std::vector<char*> argv{const_cast<char*>("Marlquin")};
    app.SetCommandLine(1, argv.data());
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    driver_.RunUntilIdle();
    CControlBar* bar = frame->GetControlBar(CMainFrame::kDvBarId);
    ASSERT_EQ(bar, &frame->DvBar());
    EXPECT_FALSE(bar->IsWindowVisible());
    driver_.Advance(CDvBar::kStartPeriodMs);
    driver_.Advance(1200);
    EXPECT_TRUE(frame->DvBar().IsConnected());
    EXPECT_EQ(frame->DvBar().CameraMode(), CDvBar::kModeCard);
    // The capture folder is made and named in the title.
    EXPECT_TRUE(IsFolder(home_.path() + "/Documents/ZEMBROOK") || IsFolder(frame->DvBar().CaptureFolder()));
    std::string title(256, '\0');
    title.resize(size_t(::GetWindowText(frame->GetSafeHwnd(), title.data(), int(title.size()))));
    EXPECT_NE(title.find("ZEMBROOK"), std::string::npos) << title;
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdDvBar, 0);
    driver_.RunUntilIdle();
    EXPECT_TRUE(bar->IsWindowVisible());
    RECT r{}, client{};
    bar->GetWindowRect(&r);
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    EXPECT_EQ(r.left, client.left) << "docked at the left";
    EXPECT_EQ(r.right - r.left, 258);
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdDvBar, 0);
    driver_.RunUntilIdle();
    EXPECT_FALSE(bar->IsWindowVisible());
    frame->DestroyWindow();
    driver_.RunUntilIdle();
    app.ExitInstance();
    CSplashWnd::CloseSplash();
    CSplashWnd::EnableSplashScreen(FALSE);
    // The settings went back to the profile with the port that answered.
    EXPECT_EQ(boxes_.Count(), 0u);
}

// The frame hands its own view to the bar: the view keeps the folder the start opened, and a
// still goes into whatever folder the view shows and becomes one of its items at once.
TEST_F(DvBarInFrameTest, AStillGoesIntoTheFolderTheViewShowsAndBecomesItsItem) {
    // No card anywhere: the folder pane's look for one, a moment after the start, finds none.
    TempFolder tables;
    const std::string table = tables.path() + "/volumes.txt";
    WriteText(table, "system\t/\t\n");
    setenv("MQ_VOLUME_TABLE", table.c_str(), 1);
    CMarlquinApp app;
    std::vector<char*> argv{const_cast<char*>("Marlquin")};
    app.SetCommandLine(1, argv.data());
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CThumbView* view = frame->m_pThumbView;
    ASSERT_NE(view, nullptr);
    driver_.RunUntilIdle();
    const std::string start = view->GetCurrentFolder();
    driver_.Advance(CDvBar::kStartPeriodMs);
    driver_.Advance(1200);
    ASSERT_TRUE(frame->DvBar().IsConnected());
    EXPECT_EQ(view->GetCurrentFolder(), start);
    // The pane has looked for the card (and shown its selection again) before the user
    // turns to another folder.
    driver_.Advance(2000);
    driver_.RunUntilIdle();

    TempFolder shown;
    const int scans = view->GetFinishedScans();
    view->OpenFolder(shown.path());
    // The view has read the folder (its worker posts the end) before the still comes.
    while (view->GetFinishedScans() == scans) {
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    driver_.RunUntilIdle();
    frame->DvBar().SendMessage(WM_COMMAND, CDvBar::kFirstButton + 18, 0);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        if (b.text.find("メモリーカード") == std::string::npos) // the pane's word that no card is in
            ADD_FAILURE() << b.text;
    const std::string still = shown.path() + "/DV0001.dvf";
    EXPECT_TRUE(PathExists(still));
    EXPECT_FALSE(PathExists(frame->DvBar().CaptureFolder() + "/DV0001.dvf"));
    EXPECT_GE(view->ShownIndexOf("DV0001.dvf"), 0) << "the view shows the still";

    frame->DestroyWindow();
    driver_.RunUntilIdle();
    app.ExitInstance();
    CSplashWnd::CloseSplash();
    CSplashWnd::EnableSplashScreen(FALSE);
    unsetenv("MQ_VOLUME_TABLE");
}

} // namespace

namespace {

class DvBarCardTest : public DvBarTest {
  protected:
    // Two card pictures captured as ".dcf" stills by the automatic capture from the first.
    void CaptureTwoCardStills() {
        dvcam::Scenario s;
        s.mode = 4;
        s.stillSize = 20000;
        s.card = {{0x020316, 0x093000, ""}, {0x020317, 0x101500, ""}};
        AddCamera(s);
        StartBar();
        ASSERT_EQ(bar_->CameraMode(), CDvBar::kModeCard);
        bar_->Settings().captureType = 1;
        bar_->Settings().autoCapForm = 2;
        desktop_.WhenIdle([] { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDOK, 0); });
        Press(19);
        driver_.RunUntilIdle();
        for (auto& b : boxes_.Shown())
            ADD_FAILURE() << b.text;
        ASSERT_EQ(bar_->Records().size(), 2u);
    }
};

TEST_F(DvBarCardTest, AutomaticCaptureTakesEveryPictureOfTheCard) {
    CaptureTwoCardStills();
    for (int i = 0; i < 2; ++i) {
        const DvStillRecord& r = bar_->Records()[size_t(i)];
        EXPECT_EQ(r.position, i + 1);
        EXPECT_EQ(r.kind, DV_KIND_DCF);
        EXPECT_EQ(r.path, folder_.path() + "/DV000" + std::to_string(i + 1) + ".dcf");
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ReadFileBytes(r.path, bytes, 1 << 20), FileError::None);
        EXPECT_EQ(bytes, dvcam::StillPattern(20000, uint32_t(i + 1)));
    }
    EXPECT_EQ(bar_->HasDcfStill(), 1);
}

TEST_F(DvBarCardTest, ARefetchReplacesTheStillOnlyWhenTheNewOneIsComplete) {
    CaptureTwoCardStills();
    thumbs_.selected = {"DV0001.dcf"};
    Press(20);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        ADD_FAILURE() << b.text;
    const DvStillRecord& r = bar_->Records()[0];
    EXPECT_EQ(r.path, folder_.path() + "/DV0001.dvf");
    EXPECT_EQ(r.kind, DV_KIND_DVF);
    EXPECT_FALSE(PathExists(folder_.path() + "/DV0001.dcf"))
        << "the old still went once the new one was there";
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadFileBytes(r.path, bytes, 1 << 20), FileError::None);
    EXPECT_EQ(bytes, dvcam::StillPattern(20000, 1));

    // A transfer that breaks off leaves the old still as it was.
    boxes_.Clear();
    thumbs_.selected = {"DV0002.dcf"};
    camera_->SetFault(dvcam::Fault::Garbage, dvcam::FaultTarget::Still, 3);
    Press(20);
    driver_.RunUntilIdle();
    EXPECT_GE(boxes_.Count(), 1u);
    ASSERT_EQ(ReadFileBytes(folder_.path() + "/DV0002.dcf", bytes, 1 << 20), FileError::None);
    EXPECT_EQ(bytes, dvcam::StillPattern(20000, 2));
    EXPECT_FALSE(PathExists(folder_.path() + "/DV0002.dvf"));
}

TEST_F(DvBarCardTest, ARecordNamingAFileOutsideTheFolderIsRefused) {
    CaptureTwoCardStills();
    ASSERT_TRUE(bar_->SaveDvInfo());
    // The still-information file is edited to name a file elsewhere.
    std::vector<DvStillRecord> records;
    ASSERT_EQ(ReadDvInfoFile(folder_.path() + "/DvInfo.dvp", records), DvInfoRead::Read);
    records[1].name = "../victim";
    ASSERT_TRUE(WriteDvInfoFile(folder_.path() + "/DvInfo.dvp", records));
    bar_->FreeDvInfo();
    bar_->LoadDvInfo();
    boxes_.Clear();
    thumbs_.selected = {"DV0002.dcf"};
    Press(20);
    driver_.RunUntilIdle();
    ASSERT_GE(boxes_.Count(), 1u);
    std::string expected;
    LoadString(20014, expected);
    EXPECT_EQ(boxes_.Shown()[0].text, expected);
    EXPECT_TRUE(PathExists(folder_.path() + "/DV0002.dcf"));
    EXPECT_FALSE(PathExists(ParentFolder(folder_.path()) + "/victim.dvf"));
}

TEST_F(DvBarTest, CaptureButtonsFollowEachOtherOnADeckWithoutStills) {
    dvcam::Scenario s;
    s.capability = 0x8; // a deck without the restricted command set
    AddCamera(s);
    StartBar();
    ASSERT_TRUE(bar_->IsConnected());
    EXPECT_TRUE(bar_->IsDeck());
    EXPECT_FALSE(Enabled(18));
    EXPECT_FALSE(Enabled(19));
    EXPECT_EQ(bar_->Settings().captureType, 2) << "a deck's still kind";
}

} // namespace

namespace {

TEST_F(DvBarCardTest, OpenSelectedStartsThePreviewWithOneArgumentEach) {
    CaptureTwoCardStills();
    // A preview program that writes the arguments it got, one a line.
    const std::string log = folder_.path() + "/args.txt";
    const std::string program = config_.path() + "/preview";
    WriteText(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    store_.WriteString(CDvBar::kAssociationSection, ".dvf", program);
    const std::string odd = "a b\" ; touch x.dvf";
    WriteText(folder_.path() + "/" + odd, "not a still");
    thumbs_.selected = {odd, "DV0001.dcf"};
    Press(20);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        ADD_FAILURE() << b.text;
    // The preview programs run on their own: their lines are waited for.
    const std::string want = folder_.path() + "/" + odd + "\n" + folder_.path() +
                             "/DV0001.dvf\n/f:0\n/c:00000000\n/d:0\n/a:1\n";
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < want.size() && std::chrono::steady_clock::now() < until) {
        std::vector<uint8_t> bytes;
        if (ReadFileBytes(log, bytes, 1 << 16) == FileError::None)
            got.assign(bytes.begin(), bytes.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, want);
    EXPECT_FALSE(PathExists(folder_.path() + "/x.dvf")) << "nothing ran through a shell command line";
}

} // namespace

namespace {

TEST_F(DvBarTest, QuickCaptureFromTheCameraTakesAStillAndGoesBackToTheLivePicture) {
    dvcam::Scenario s;
    s.mode = 2;
    s.cameraState = 0x65; // the live picture
    s.stillSize = 30000;
    dvcam::Camcorder& cam = AddCamera(s);
    StartBar();
    ASSERT_EQ(bar_->CameraMode(), CDvBar::kModeCamera);
    Press(18);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        ADD_FAILURE() << b.text;
    ASSERT_EQ(bar_->Records().size(), 1u);
    EXPECT_TRUE(bar_->Records()[0].flags & DV_STILL_CAMERA);
    driver_.Advance(1000);
    EXPECT_EQ(cam.Snapshot().cameraState, 0x65) << "back to the live picture";
    // A camera that records takes no still.
    cam.SetRecording(true);
    boxes_.Clear();
    Press(18);
    driver_.RunUntilIdle();
    ASSERT_EQ(boxes_.Count(), 1u);
    std::string expected;
    LoadString(20258, expected);
    EXPECT_EQ(boxes_.Shown()[0].text, expected);
    EXPECT_EQ(bar_->Records().size(), 1u);
}

} // namespace

namespace {

TEST_F(DvBarTest, AutomaticCaptureFromTapeTakesTheStillOfEachPhotoMark) {
    dvcam::Scenario s;
    s.stillSize = 10000;
    s.tapeLength = 20000;
    s.markers = {1500, 6000};
    s.recordings = {{0, 19999, 0x020315, 0x101500}};
    AddCamera(s);
    StartBar();
    ASSERT_EQ(bar_->CameraMode(), CDvBar::kModeTape);
    bar_->Settings().autoCapForm = 0; // photo search from where the tape stands
    desktop_.WhenIdle([] { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDOK, 0); });
    Press(19);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        ADD_FAILURE() << b.text;
    ASSERT_EQ(bar_->Records().size(), 2u) << "one still per mark, then the end of the tape";
    EXPECT_NEAR(bar_->Records()[0].position, 1500, 30);
    EXPECT_NEAR(bar_->Records()[1].position, 6000, 30);
    for (const DvStillRecord& r : bar_->Records()) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ReadFileBytes(r.path, bytes, 1 << 20), FileError::None);
        EXPECT_EQ(bytes, dvcam::StillPattern(10000, uint32_t(r.position)));
    }
    EXPECT_TRUE(Enabled(19)) << "usable again";
}

} // namespace

namespace {

TEST_F(DvBarTest, ATapeStillIsFoundAgainAndFetchedAgain) {
    dvcam::Scenario s;
    s.stillSize = 10000;
    s.tapeLength = 20000;
    s.markers = {1500};
    s.recordings = {{0, 19999, 0x020315, 0x101500}};
    dvcam::Camcorder& cam = AddCamera(s);
    StartBar();
    bar_->Settings().autoCapForm = 0;
    bar_->Settings().captureType = 1; // ".dcf"
    desktop_.WhenIdle([] { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDOK, 0); });
    Press(19);
    driver_.RunUntilIdle();
    ASSERT_EQ(bar_->Records().size(), 1u);
    const DvStillRecord taken = bar_->Records()[0];
    ASSERT_EQ(taken.kind, DV_KIND_DCF);

    // The search winds back to the still and plays.
    thumbs_.selected = {"DV0001.dcf"};
    driver_.Advance(1000);
    UpdateButtonsNow();
    ASSERT_TRUE(Enabled(21));
    Press(21);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        ADD_FAILURE() << b.text;
    EXPECT_NEAR(cam.Snapshot().position, taken.position, 60);

    // Fetched again as the whole still, in place of the small one.
    cam.SetFault(dvcam::Fault::None, dvcam::FaultTarget::Any);
    Press(20);
    driver_.RunUntilIdle();
    for (auto& b : boxes_.Shown())
        ADD_FAILURE() << b.text;
    EXPECT_EQ(bar_->Records()[0].path, folder_.path() + "/DV0001.dvf");
    EXPECT_FALSE(PathExists(folder_.path() + "/DV0001.dcf"));
    EXPECT_TRUE(PathExists(folder_.path() + "/DV0001.dvf"));
}

} // namespace

namespace {

// Tells the test of each file a capture adds.
class CancellingThumbs : public FakeThumbs {
  public:
    std::function<void()> onAdd;
    void AddFile(const std::string& path) override {
        FakeThumbs::AddFile(path);
        if (onAdd)
            onAdd();
    }
};

TEST_F(DvBarTest, AutomaticCaptureFromTheCameraTakesAStillEachIntervalUntilCancelled) {
    dvcam::Scenario s;
    s.mode = 2;
    s.cameraState = 0x65;
    s.stillSize = 8000;
    AddCamera(s);
    CancellingThumbs thumbs;
    thumbs.folder = folder_.path();
    StartBar();
    bar_->SetThumbHost(&thumbs);
    ASSERT_EQ(bar_->CameraMode(), CDvBar::kModeCamera);
    const uint64_t t0 = GetTickCount64();
    uint64_t second = 0;
    thumbs.onAdd = [&] {
        if (thumbs.added.size() < 2)
            return;
        second = GetTickCount64();
        // The user clicks cancel on the progress dialog while the bar waits.
        HWND dialog = ::FindWindow(nullptr, "処理中");
        ASSERT_NE(dialog, nullptr);
        ::PostMessage(::GetDlgItem(dialog, 1023), WM_LBUTTONUP, 0, 0);
    };
    desktop_.WhenIdle([] { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDOK, 0); });
    Press(19); // intervals of 60 s by default
    driver_.RunUntilIdle();
    ASSERT_EQ(thumbs.added.size(), 2u);
    EXPECT_GE(second - t0, 59000u) << "the second still one interval after the first";
    EXPECT_LT(second - t0, 70000u);
    // The camera's answer -130 (a cassette) is the only message.
    EXPECT_LE(boxes_.Count(), 1u);
}

} // namespace
