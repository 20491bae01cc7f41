// The camera link through the real camera-link library against the simulated camcorder on
// pseudo-terminals mapped to ports of the port table.
#include "browser/camera/DvLink.h"

#include "platform/base/Clock.h"
#include "platform/base/Library.h"
#include "platform/base/Settings.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using dvcam::Fault;
using dvcam::FaultTarget;

constexpr int kCameraPort = 5; // "COM4"

struct Camera {
    dvcam::PseudoTerminal pty;
    std::unique_ptr<dvcam::Camcorder> camcorder;
    Camera(const dvcam::Scenario& s, ::Clock& clock) : camcorder(std::make_unique<dvcam::Camcorder>(s)) {
        // The tape and the card move on the test's virtual time, as the link's waits do.
        camcorder->SetTimeSource([&clock] {
            return dvcam::Camcorder::Clock::time_point(std::chrono::milliseconds(clock.NowMs()));
        });
        camcorder->Start(pty.master(), [this] { pty.HangUp(); });
    }
    ~Camera() { camcorder->Stop(); }
};

class RecordingDialog : public IDvConnectDialog {
  public:
    explicit RecordingDialog(std::vector<int>* log) : log_(log) {}
    void Open() override { log_->push_back(-1); }
    void ShowPortName(int index) override { log_->push_back(index); }
    void Close() override { log_->push_back(-2); }

  private:
    std::vector<int>* log_;
};

class FakeSplash : public IDvSplash {
  public:
    bool IsSplashEnabled() override { return enabled; }
    void EnableSplashScreen(int flag) override { enabled = flag != 0; }
    void CloseSplash() override { ++closed; }
    bool enabled = true;
    int closed = 0;
};

// Clicks on `window` once `after` checks have gone by.
class FakeCancel : public IDvCancelSource {
  public:
    bool TakeCancelClick(HWND w) override { return ++checks > after && w == window; }
    HWND window = reinterpret_cast<HWND>(0x1234);
    int after = 1 << 30;
    int checks = 0;
};

const HWND kCancelWindow = reinterpret_cast<HWND>(0x1234);
const HWND kOtherWindow = reinterpret_cast<HWND>(0x5678);

class DvLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousClock_ = SetClock(&clock_);
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "/nonexistent/port" + std::to_string(i));
        link_.SetDialogLog(&dialog_);
    }
    void TearDown() override {
        link_.ClosePort();
        link_.FreeLinkLibrary();
        cameras_.clear();
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "");
        SetLibrarySearchFolder("");
        SetClock(previousClock_);
    }
    Camera& AddCamera(int port, dvcam::Scenario s = {}) {
        cameras_.push_back(std::make_unique<Camera>(s, clock_));
        SetSerialPortDevice(port, cameras_.back()->pty.slavePath());
        return *cameras_.back();
    }
    // Bound, connected to a camera on kCameraPort.
    Camera& Connect(dvcam::Scenario s = {}) {
        Camera& c = AddCamera(kCameraPort, s);
        EXPECT_TRUE(link_.LoadLinkLibrary());
        EXPECT_TRUE(link_.SearchCamera(""));
        return c;
    }
    DvLinkState State() {
        DvLinkState s;
        link_.GetLinkState(s);
        return s;
    }

    HeadlessDesktop desktop_;
    std::vector<int> dialog_; // outlives the link, whose dialog writes into it
    struct Link : CDvLink {
        void SetDialogLog(std::vector<int>* log) { SetConnectDialog(std::make_unique<RecordingDialog>(log)); }
    } link_;
    ManualClock clock_{1000};
    Clock* previousClock_ = nullptr;
    RecordingMessageBoxSink boxes_;
    std::vector<std::unique_ptr<Camera>> cameras_;
};

TEST_F(DvLinkTest, RememberedPortIsTheOnlyPortTried) {
    Camera& camera = AddCamera(kCameraPort);
    ASSERT_TRUE(link_.LoadLinkLibrary());
    ASSERT_TRUE(link_.SearchCamera("COM4"));
    DvLinkState s = State();
    EXPECT_EQ(s.portName, "COM4");
    EXPECT_NE(s.port, nullptr);
    EXPECT_EQ(s.usb, 0);
    EXPECT_EQ(s.linkByte, 0x80);
    EXPECT_EQ(s.modelId, 0x2007);
    EXPECT_EQ(s.ready, 1);
    EXPECT_EQ(s.settings.BaudRate, 9600u);
    EXPECT_EQ(s.settings.fDtrControl, DTR_CONTROL_ENABLE);
    EXPECT_EQ(dialog_, (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, -2}));
    EXPECT_EQ(camera.camcorder->Kinds().front(), 0x10) << "negotiated first";
    EXPECT_EQ(link_.ClosePort(), 1);
    EXPECT_EQ(link_.ClosePort(), 0);

    // A remembered port without the camera: no other port is tried, the name is forgotten.
    Camera& other = AddCamera(7);
    EXPECT_FALSE(link_.SearchCamera("COM1"));
    EXPECT_EQ(State().portName, "");
    EXPECT_TRUE(other.camcorder->Kinds().empty());
}

TEST_F(DvLinkTest, SearchWalksThePortsInTableOrder) {
    dvcam::Scenario silent;
    silent.fault = Fault::Silence;
    Camera& mute = AddCamera(3, silent); // answers nothing: tried and closed again
    Camera& camera = AddCamera(9);
    ASSERT_TRUE(link_.LoadLinkLibrary());
    ASSERT_TRUE(link_.SearchCamera(""));
    EXPECT_EQ(State().portName, "COM8");
    EXPECT_FALSE(mute.camcorder->Kinds().empty());
    EXPECT_FALSE(camera.camcorder->Kinds().empty());
    EXPECT_EQ(dialog_.back(), -2);
    EXPECT_EQ(dialog_[dialog_.size() - 2], 9);
    // The silent port was let go: it opens again.
    HCOMM again = OpenCommPort("COM2");
    EXPECT_NE(again, nullptr);
    CloseCommPort(again);
}

TEST_F(DvLinkTest, NoCameraAnywhere) {
    ASSERT_TRUE(link_.LoadLinkLibrary());
    EXPECT_FALSE(link_.SearchCamera(""));
    EXPECT_EQ(State().portName, "");
    EXPECT_EQ(State().port, nullptr);
    EXPECT_EQ(dialog_.size(), 24u);
}

TEST_F(DvLinkTest, SplashHidesTheDialogAndIsClosedAfterwards) {
    AddCamera(kCameraPort);
    FakeSplash splash;
    link_.SetSplash(&splash);
    ASSERT_TRUE(link_.LoadLinkLibrary());
    ASSERT_TRUE(link_.SearchCamera(""));
    EXPECT_EQ(dialog_, std::vector<int>{-2});
    EXPECT_FALSE(splash.enabled);
    EXPECT_EQ(splash.closed, 1);
}

TEST_F(DvLinkTest, NegotiationGivesTheCamerasIdentity) {
    struct Case {
        uint8_t link;
        uint32_t capability;
        int32_t model;
        WORD modelId;
        BYTE second;
    } cases[] = {
        {0x80, 0x0, 0x2007, 0x2007, 0},     {0x81, 0x1, 0x2008, 0x2008, 0}, {0x90, 0x4, 0x1827, 0x1827, 0xA0},
        {0x80, 0x1C, 0x1765, 0x1765, 0xA0}, {0x80, 0x0, -1, 1, 0}, // no model command: a known camera
    };
    for (const auto& c : cases) {
        dvcam::Scenario s;
        s.linkByte = c.link;
        s.capability = c.capability;
        s.modelId = c.model;
        Connect(s);
        DvLinkState st = State();
        EXPECT_EQ(st.linkByte, c.link);
        EXPECT_EQ(st.capability, c.capability);
        EXPECT_EQ(st.modelId, c.modelId);
        EXPECT_EQ(st.secondLinkByte, c.second);
        link_.ClosePort();
        link_.FreeLinkLibrary();
        cameras_.clear();
    }
}

TEST_F(DvLinkTest, TransportCommandsMoveTheTapeAndReadBack) {
    dvcam::Scenario s;
    s.position = 50000;
    Camera& camera = Connect(s);
    struct Case {
        int row;
        WORD state;
        WORD id;
    } cases[] = {{2, 0xC375, 10010}, {4, 0xC37D, 10014}, {6, 0xC330, 10006}, {5, 0xC340, 10007},
                 {1, 0xC365, 10011}, {8, 0xC475, 10016}, {7, 0xC465, 10017}, {3, 0xC460, 10018}};
    for (const auto& c : cases) {
        ASSERT_EQ(link_.SendCommand(c.row), 0) << c.row;
        EXPECT_EQ(camera.camcorder->Snapshot().state, c.state);
        DvTransportState t;
        EXPECT_EQ(link_.GetTransportState(t), 0);
        EXPECT_EQ(t.validity, 0);
        EXPECT_EQ(t.messageId, c.id);
    }
    // The packets on the wire carry the link byte and the check of length and frame.
    auto packets = camera.camcorder->Packets();
    for (const auto& p : packets) {
        EXPECT_EQ(p[1], 0x80);
        BYTE x = 0;
        for (size_t i = 2; i + 1 < p.size(); ++i)
            x ^= p[i];
        EXPECT_EQ(p.back(), x);
    }
    ASSERT_EQ(link_.SendCommand(2), 0);
    EXPECT_EQ(link_.WaitTransportState(10010, 3000, kCancelWindow), 0);
}

TEST_F(DvLinkTest, WaitsEndByTimeOrByTheCancelClick) {
    Connect();
    FakeCancel cancel;
    link_.SetCancelSource(&cancel);
    uint64_t t0 = GetTickCount64();
    EXPECT_EQ(link_.WaitTransportState(10014, 3000, kCancelWindow), DV_TIMEOUT);
    EXPECT_GE(GetTickCount64() - t0, 3000u);
    EXPECT_LE(GetTickCount64() - t0, 4000u);
    cancel.after = 2;
    cancel.checks = 0;
    EXPECT_EQ(link_.WaitTransportState(10014, 0, kCancelWindow), DV_CANCELLED);
    EXPECT_EQ(cancel.checks, 3);
    // A click on another window does not cancel.
    cancel.checks = 0;
    EXPECT_EQ(link_.WaitTransportState(10014, 2000, kOtherWindow), DV_TIMEOUT);
    EXPECT_EQ(link_.WaitCardStatus(2, 2000, kCancelWindow), DV_CANCELLED);
}

TEST_F(DvLinkTest, LostLineEndsAWait) {
    Camera& camera = Connect();
    camera.camcorder->SetFault(Fault::Lost, FaultTarget::Command);
    EXPECT_EQ(link_.WaitTransportState(10014, 0, kCancelWindow), DV_LINK_LOST);
    EXPECT_EQ(link_.ClosePort(), 1);
    EXPECT_EQ(link_.ClosePort(), 0);
}

// A line that answers nothing but spoiled frames ends every wait as a lost line does, also
// a wait without a time-out.
TEST_F(DvLinkTest, GarbledAnswersEndAWait) {
    Camera& camera = Connect();
    camera.camcorder->SetFault(Fault::Checksum, FaultTarget::Command);
    EXPECT_EQ(link_.WaitTransportState(10014, 0, kCancelWindow), DV_LINK_LOST);
    EXPECT_EQ(link_.WaitCardStatus(2, 0, kCancelWindow), DV_LINK_LOST);
    EXPECT_EQ(link_.WaitCardPicture(1, 0, kCancelWindow), DV_LINK_LOST);
    EXPECT_EQ(link_.ClosePort(), 1);
}

TEST_F(DvLinkTest, RecordingDateTimeAndTrack) {
    dvcam::Scenario s;
    s.position = 600;
    s.recordings.push_back({0, 999, 0x020315, 0x235958});
    Camera& camera = Connect(s);
    DWORD date = 1, time = 1;
    EXPECT_EQ(link_.ReadRecordingDate(date), 0);
    EXPECT_EQ(link_.ReadRecordingTime(time), 0);
    EXPECT_EQ(date, 0x02031500u);
    EXPECT_EQ(time, 0x00001800u); // 600 tracks at 30 per second: 20 s later, past midnight
    BYTE track[4];
    EXPECT_EQ(link_.ReadTrackNumber(track), 0);
    EXPECT_EQ(track[0] | track[1] << 8 | track[2] << 16, 600);
    // Past the recording the camera has no date: the value stays 0.
    EXPECT_EQ(link_.LocateTrackNumber(5000), 0);
    BYTE status = 0;
    for (int i = 0; i < 100 && status != 9; ++i) {
        clock_.Advance(10);
        ASSERT_TRUE(link_.CheckConnect(status));
    }
    EXPECT_EQ(status, 9);
    EXPECT_EQ(camera.camcorder->Snapshot().position, 5000);
    EXPECT_EQ(link_.ReadRecordingDate(date), 0);
    EXPECT_EQ(date, 0u);
    // A failed read gives -1.
    camera.camcorder->SetFault(Fault::Checksum, FaultTarget::Command);
    EXPECT_EQ(link_.ReadRecordingDate(date), CALDROVY_BAD_REPLY);
    EXPECT_EQ(date, 0xFFFFFFFFu);
}

TEST_F(DvLinkTest, PhotoSearchStopsAtEachMarkerThenAtTheEnd) {
    dvcam::Scenario s;
    s.tapeLength = 3000;
    s.windRate = 20000;
    s.markers = {400, 1500};
    Camera& camera = Connect(s);
    auto searchStatus = [&] {
        BYTE status = 0;
        for (int i = 0; i < 200 && (status & 0x0F) == 0; ++i) {
            clock_.Advance(5);
            if (!link_.CheckConnect(status))
                return -1;
        }
        return status & 0x0F;
    };
    struct Step {
        int row;
        int status;
        int position;
    } steps[] = {{10, 9, 400}, {10, 9, 1500}, {10, 10, 3000}, {9, 9, 1500}, {9, 9, 400}, {9, 10, 400}};
    for (const auto& step : steps) {
        ASSERT_EQ(link_.SendCommand(step.row), 0);
        EXPECT_EQ(searchStatus(), step.status);
        EXPECT_EQ(camera.camcorder->Snapshot().position, step.position);
    }
}

TEST_F(DvLinkTest, CameraSwitchesStepThroughItsStates) {
    dvcam::Scenario s;
    s.mode = 2;
    s.cameraState = 0x65;
    s.delayMs = 0;
    Connect(s);
    struct Step {
        int row;
        BYTE state;
    } steps[] = {{32, 0x60}, {32, 0x70}, {32, 0x70}, {31, 0x65}, {31, 0x65}, {32, 0x60}};
    for (const auto& step : steps) {
        ASSERT_EQ(link_.SendCommand(step.row), 0);
        BYTE state = 0;
        EXPECT_EQ(link_.ReadCameraState(state), 0);
        EXPECT_EQ(state, step.state) << step.row;
    }
}

TEST_F(DvLinkTest, CardButtonsMoveThroughThePictures) {
    dvcam::Scenario s;
    s.mode = 4;
    s.delayMs = 0;
    s.card.resize(3);
    s.cardCurrent = 2;
    Connect(s);
    struct Step {
        int row;
        int number;
        BYTE status;
    } steps[] = {{36, 3, 2}, {36, 3, 2}, {37, 2, 2}, {40, 1, 3}, {38, 1, 2}, {39, 2, 3}};
    for (const auto& step : steps) {
        ASSERT_EQ(link_.SendCommand(step.row), 0);
        int number = 0;
        BYTE status = 0;
        EXPECT_EQ(link_.ReadCardPictureNumber(number), 0);
        EXPECT_EQ(link_.ReadCardStatus(status), 0);
        EXPECT_EQ(number, step.number) << step.row;
        EXPECT_EQ(status, step.status) << step.row;
    }
    // Outside card playback the card buttons are refused.
    cameras_.back()->camcorder->SetMode(1);
    EXPECT_EQ(link_.SendCommand(36), DV_END);
}

TEST_F(DvLinkTest, CameraModeStateAndDeckCondition) {
    dvcam::Scenario s;
    s.mode = 2;
    s.cameraState = 0x65;
    s.deckCondition = 0x0703;
    Connect(s);
    WORD mode = 0;
    BYTE state = 0;
    EXPECT_EQ(link_.ReadCameraMode(mode), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(link_.ReadCameraState(state), 0);
    EXPECT_EQ(state, 0x65);
    EXPECT_EQ(link_.ReadDeckCondition(), -106);
    // A camera that records shows it as its transport state.
    DvTransportState t;
    EXPECT_EQ(link_.GetTransportState(t), 0);
    EXPECT_NE(t.messageId, 10005);
    cameras_.back()->camcorder->SetRecording(true);
    EXPECT_EQ(link_.GetTransportState(t), 0);
    EXPECT_EQ(t.messageId, 10005);
}

TEST_F(DvLinkTest, CompanyIdComesFromTheSettings) {
    dvcam::Scenario s;
    s.companyId = 0x123456;
    Camera& camera = AddCamera(kCameraPort, s);
    TempFolder folder;
    SettingsStore settings(folder / "dvlink-settings.ini");
    ASSERT_TRUE(link_.LoadLinkLibrary());
    // The default id is not this camera's maker: it refuses the model command.
    ASSERT_TRUE(link_.SearchCamera(""));
    EXPECT_EQ(State().modelId, 0);
    settings.WriteInt("DvConfigInfo", "CompanyId", 0x123456);
    link_.LoadLinkSettings(settings);
    EXPECT_EQ(link_.ReadModelId(), 0);
    EXPECT_EQ(State().modelId, 0x2007);
    auto p = camera.camcorder->Packets().back();
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 6, p.begin() + 9), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
}

TEST_F(DvLinkTest, CardPicturesByModel) {
    struct Case {
        int32_t model;
        uint32_t capability;
        size_t selectLength; // one-byte and two-byte select packets differ in nothing but row
        int selectRow;
    } cases[] = {{0x2007, 0, 15, 34}, {0x2008, 1, 15, 35}, {0x1827, 0, 15, 35}};
    for (const auto& c : cases) {
        dvcam::Scenario s;
        s.mode = 4;
        s.modelId = c.model;
        s.capability = c.capability;
        s.delayMs = 0;
        for (int i = 0; i < 300; ++i)
            s.card.push_back({0x020316, uint32_t(0x101500 + i % 10), ""});
        Camera& camera = Connect(s);
        int count = 0, number = 0;
        EXPECT_EQ(link_.ReadCardPictureCount(count), 0);
        const bool oneByte = c.selectRow == 34;
        EXPECT_EQ(count, oneByte ? 300 % 256 : 300);
        const int wanted = oneByte ? 200 : 260;
        EXPECT_EQ(link_.SelectCardPicture(wanted), 0);
        EXPECT_EQ(link_.WaitCardPicture(wanted, 180000, kCancelWindow), 0);
        EXPECT_EQ(link_.ReadCardPictureNumber(number), 0);
        EXPECT_EQ(number, wanted);
        EXPECT_EQ(camera.camcorder->Snapshot().cardCurrent, wanted);
        auto last = camera.camcorder->Packets();
        bool sawSelect = false;
        for (const auto& p : last)
            if (p.size() > 10 && p[4] == 0xE0 && p[3] == 0x00)
                sawSelect = p[10] == (oneByte ? 0x80 : 0x89);
        EXPECT_TRUE(sawSelect);
        DWORD date = 0, time = 0;
        EXPECT_EQ(link_.ReadCardDate(date), 0);
        EXPECT_EQ(link_.ReadCardTime(time), 0);
        EXPECT_EQ(date, 0x02031600u);
        EXPECT_EQ(time, DWORD(0x101500 + (wanted - 1) % 10) << 8);
        link_.ClosePort();
        link_.FreeLinkLibrary();
        cameras_.clear();
    }
}

TEST_F(DvLinkTest, CardWaitGivesUpOnTheFifthRefusal) {
    dvcam::Scenario s;
    s.mode = 4;
    s.card.resize(3);
    Camera& camera = Connect(s);
    // A camera that no longer knows our maker refuses every card command.
    link_.SetCompanyId(0x0A1B2D);
    size_t before = camera.camcorder->Packets().size();
    EXPECT_EQ(link_.WaitCardStatus(2, 0, kCancelWindow), DV_END);
    EXPECT_EQ(camera.camcorder->Packets().size() - before, 5u);
    link_.SetCompanyId(0x0A1B2C);
    EXPECT_EQ(link_.WaitCardStatus(3, 0, kCancelWindow), DV_MISMATCH);
    EXPECT_EQ(link_.WaitCardStatus(2, 0, kCancelWindow), 0);
}

int g_lastPercent = -1;
void Progress(int32_t done, int32_t) {
    g_lastPercent = done;
}

TEST_F(DvLinkTest, StillTransferDeliversTheExactBytes) {
    dvcam::Scenario s;
    s.position = 777;
    s.stillSize = 144000;
    Connect(s);
    std::vector<BYTE> buffer(144000);
    CaldrovyStillInfo info;
    DWORD length = 0;
    DvStillRequest request;
    request.info = &info;
    request.buffer = buffer.data();
    request.bufferSize = DWORD(buffer.size());
    request.length = &length;
    request.progress = Progress;
    request.cancelWindow = kCancelWindow;
    EXPECT_EQ(link_.GetStillData(request), 0);
    EXPECT_EQ(length, 144000u);
    EXPECT_EQ(buffer, dvcam::StillPattern(144000, 777));
    EXPECT_EQ(info.position, 777);
    EXPECT_EQ(g_lastPercent, 100);

    FakeCancel cancel;
    cancel.after = 5;
    link_.SetCancelSource(&cancel);
    EXPECT_EQ(link_.GetStillData(request), DV_CANCELLED);
    EXPECT_EQ(length, 0u);
    EXPECT_LT(g_lastPercent, 100);
    DvTransportState t;
    EXPECT_EQ(link_.GetTransportState(t), 0) << "the camera answers again after a cancel";
}

// A camera that sends every block of a still just inside the block time-out is stopped by
// the whole transfer's deadline, long before the blocks' own time-outs would add up.
TEST_F(DvLinkTest, AStillThatDribblesEndsAtTheTransfersDeadline) {
    dvcam::Scenario s;
    s.stillSize = 8 * 512;
    Camera& camera = Connect(s);
    ASSERT_TRUE(link_.ChangeSpeed(115200));
    camera.camcorder->SetFault(Fault::Dribble, FaultTarget::Still);
    std::vector<BYTE> buffer(s.stillSize);
    CaldrovyStillInfo info;
    DWORD length = 0;
    DvStillRequest request;
    request.info = &info;
    request.buffer = buffer.data();
    request.bufferSize = DWORD(buffer.size());
    request.length = &length;
    EXPECT_EQ(link_.GetStillData(request), DV_TIMEOUT);
    EXPECT_EQ(length, 0u);
    // Blocks did come, each in its own time, but fewer than the still has.
    const auto kinds = camera.camcorder->Kinds();
    const auto acknowledged = std::count(kinds.begin(), kinds.end(), uint8_t(0x15));
    EXPECT_GE(acknowledged, 1);
    EXPECT_LT(acknowledged, 8);
}

// On the test's clock: a time-out passes when the clock says so, a spoiled answer comes back
// before any time-out would have passed.
TEST_F(DvLinkTest, EachFaultGivesItsCodeAndTheLinkStillCloses) {
    struct Case {
        Fault fault;
        FaultTarget target;
        bool still;
        SHORT code;
        DWORD waitedMs; // 0: before the answer's time-out
    };
    constexpr DWORD kAnswer = 1000, kStillHeader = 3000;
    const Case cases[] = {
        {Fault::Silence, FaultTarget::Command, false, DV_TIMEOUT, kAnswer},
        {Fault::Garbage, FaultTarget::Command, false, CALDROVY_BAD_REPLY, kAnswer},
        {Fault::Checksum, FaultTarget::Command, false, CALDROVY_BAD_REPLY, 0},
        {Fault::Short, FaultTarget::Command, false, CALDROVY_BAD_REPLY, 0},
        {Fault::Slow, FaultTarget::Command, false, DV_TIMEOUT, kAnswer},
        {Fault::Lost, FaultTarget::Command, false, DV_LINK_LOST, 0},
        {Fault::Lost, FaultTarget::Still, true, DV_LINK_LOST, 0},
        {Fault::Slow, FaultTarget::Still, true, DV_TIMEOUT, kStillHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault) * 10 + int(c.target));
        Camera& camera = Connect();
        camera.camcorder->SetFault(c.fault, c.target, 20);
        std::vector<BYTE> buffer(144000);
        CaldrovyStillInfo info;
        DWORD length = 0;
        DvStillRequest request;
        request.info = &info;
        request.buffer = buffer.data();
        request.bufferSize = DWORD(buffer.size());
        request.length = &length;
        const uint64_t t0 = GetTickCount64();
        DvTransportState t;
        SHORT code = c.still ? link_.GetStillData(request) : link_.GetTransportState(t);
        const uint64_t waited = GetTickCount64() - t0;
        EXPECT_EQ(code, c.code);
        if (c.waitedMs) {
            EXPECT_GE(waited, c.waitedMs);
            EXPECT_LE(waited, c.waitedMs + 200);
        } else {
            EXPECT_LT(waited, kAnswer);
        }
        if (!c.still && c.code == DV_TIMEOUT)
            EXPECT_EQ(t.validity, 1);
        camera.camcorder->SetFault(Fault::None, FaultTarget::Any);
        EXPECT_NE(link_.ClosePort(), 0);
        EXPECT_EQ(link_.ClosePort(), 0);
        link_.FreeLinkLibrary();
        cameras_.clear();
    }
}

TEST_F(DvLinkTest, FailedNegotiationLeavesNothingToCloseTwice) {
    dvcam::Scenario s;
    s.fault = Fault::Silence;
    AddCamera(kCameraPort, s);
    ASSERT_TRUE(link_.LoadLinkLibrary());
    ASSERT_TRUE(link_.OpenPort(kCameraPort));
    EXPECT_FALSE(link_.Negotiate(1));
    EXPECT_EQ(State().port, nullptr);
    EXPECT_EQ(State().linkByte, 0);
    EXPECT_EQ(link_.ClosePort(), 0);
}

TEST_F(DvLinkTest, SpeedChangesAndTheBaudMapping) {
    dvcam::Scenario s;
    s.capability = 4; // a second table
    Camera& camera = Connect(s);
    EXPECT_TRUE(link_.ChangeSpeed(38400));
    EXPECT_EQ(State().settings.BaudRate, 38400u);
    EXPECT_EQ(camera.camcorder->lineRate(), 38400u);
    EXPECT_TRUE(link_.SetBaudRate(57600));
    DvLinkState st = State();
    EXPECT_EQ(st.settings.BaudRate, 56000u);
    DCB dcb;
    GetCommState(st.port, &dcb);
    EXPECT_EQ(dcb.BaudRate, 56000u);
    auto p = camera.camcorder->Packets().back();
    EXPECT_EQ(p, (std::vector<uint8_t>{0x01, 0xA0, 0x02, 0x40, 0x00, 15, 0x02 ^ 0x40 ^ 15}));
    // Closing brings the camera back to 9600.
    EXPECT_EQ(link_.ClosePort(), 1);
    EXPECT_EQ(camera.camcorder->lineRate(), 9600u);
}

TEST_F(DvLinkTest, NegotiateAgainReopensThePort) {
    Camera& camera = Connect();
    size_t hellos = 0;
    EXPECT_TRUE(link_.Negotiate(0));
    for (uint8_t k : camera.camcorder->Kinds())
        hellos += k == 0x10;
    EXPECT_EQ(hellos, 2u);
    EXPECT_NE(State().port, nullptr);
}

TEST_F(DvLinkTest, MissingLibraryIsReportedAndNoPortIsTouched) {
    Camera& camera = AddCamera(kCameraPort);
    TempFolder empty;
    SetLibrarySearchFolder(empty.path());
    EXPECT_FALSE(link_.LoadLinkLibrary());
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "Caldrovy.dllがありません。");
    EXPECT_EQ(boxes_.Shown()[0].caption, "DLL読み込みエラー");
    EXPECT_EQ(boxes_.Shown()[0].type, MB_OK);
    EXPECT_FALSE(link_.SearchCamera(""));
    EXPECT_FALSE(link_.Negotiate(0));
    DvTransportState t;
    EXPECT_EQ(link_.GetTransportState(t), DV_LINK_LOST);
    EXPECT_TRUE(camera.camcorder->Kinds().empty());
}

TEST_F(DvLinkTest, LibraryWithoutEveryEntryIsNotUsed) {
    Camera& camera = AddCamera(kCameraPort);
    SetLibrarySearchFolder(GetLibrarySearchFolder() + "/partial-caldrovy");
    EXPECT_FALSE(link_.LoadLinkLibrary());
    EXPECT_FALSE(link_.IsLibraryBound());
    EXPECT_EQ(boxes_.Count(), 0u); // a missing entry is not reported
    EXPECT_FALSE(link_.SearchCamera(""));
    BYTE status;
    EXPECT_FALSE(link_.CheckConnect(status));
    EXPECT_FALSE(link_.ChangeSpeed(9600));
    EXPECT_EQ(link_.SendCommand(0), DV_LINK_LOST);
    EXPECT_TRUE(camera.camcorder->Kinds().empty());
}

TEST_F(DvLinkTest, CancelClickComesFromTheQueue) {
    Connect();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DvLinkTestButton";
    RegisterClass(&wc);
    HWND cancel =
        CreateWindowEx(0, "DvLinkTestButton", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowEx(0, "DvLinkTestButton", "", WS_POPUP, 20, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(cancel, nullptr);
    struct Case {
        std::vector<std::pair<HWND, UINT>> posted;
        SHORT result;
    } cases[] = {
        {{{cancel, WM_MOUSEMOVE}, {cancel, WM_LBUTTONDOWN}, {cancel, WM_LBUTTONUP}}, DV_CANCELLED},
        {{{other, WM_LBUTTONUP}, {cancel, WM_RBUTTONUP}, {cancel, WM_LBUTTONDOWN}}, DV_TIMEOUT},
        {{{cancel, WM_USER + 1}}, DV_TIMEOUT},
    };
    for (const auto& c : cases) {
        for (const auto& [w, m] : c.posted)
            PostMessage(w, m, 0, 0);
        EXPECT_EQ(link_.WaitTransportState(10014, 1500, cancel), c.result);
        // The mouse messages are gone; others stay for the program's own loop.
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_NOREMOVE));
        bool userLeft = false;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            userLeft = userLeft || msg.message == WM_USER + 1;
        EXPECT_EQ(userLeft, c.posted.front().second == WM_USER + 1);
    }
    DestroyWindow(cancel);
    DestroyWindow(other);
}

} // namespace
