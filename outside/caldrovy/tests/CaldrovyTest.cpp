// The camera-link library against the simulated camcorder on a pseudo-terminal.
#include "outside/include/Caldrovy.h"
#include "outside/include/CaldrovyWire.h"
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPort = 2; // "COM1"

std::vector<uint8_t> Packet(std::initializer_list<uint8_t> frame, uint8_t link = 0x80) {
    std::vector<uint8_t> p{0x01, link, uint8_t(frame.size() - 1)};
    p.insert(p.end(), frame);
    uint8_t x = 0;
    for (size_t i = 2; i < p.size(); ++i)
        x ^= p[i];
    p.push_back(x);
    return p;
}

class LinkTest : public ::testing::Test {
  protected:
    void Begin(dvcam::Scenario s = {}) {
        pty_ = std::make_unique<dvcam::PseudoTerminal>();
        ASSERT_TRUE(pty_->ok());
        for (int i = 0; i < SERIAL_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "/nonexistent/port");
        SetSerialPortDevice(kPort, pty_->slavePath());
        camera_ = std::make_unique<dvcam::Camcorder>(s);
        // The tape moves only when the test says so, however the machine schedules us.
        camera_->SetTimeSource([this] {
            return dvcam::Camcorder::Clock::time_point(std::chrono::milliseconds(tapeMs_.load()));
        });
        camera_->Start(pty_->master(), [this] { pty_->HangUp(); });
        port_ = OpenCommPort(SerialPortName(kPort));
        ASSERT_NE(port_, nullptr);
    }
    void TearDown() override {
        if (port_ != nullptr)
            CloseCommPort(port_);
        port_ = nullptr;
        if (camera_)
            camera_->Stop();
        for (int i = 0; i < SERIAL_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "");
    }
    int16_t Send(const std::vector<uint8_t>& p) {
        return DvcCommand(port_, int32_t(p.size()), p.data(), reply_);
    }

    std::unique_ptr<dvcam::PseudoTerminal> pty_;
    std::unique_ptr<dvcam::Camcorder> camera_;
    HCOMM port_ = nullptr;
    uint8_t reply_[CALDROVY_REPLY_SIZE] = {};
    std::atomic<int64_t> tapeMs_{1000000};
};

TEST_F(LinkTest, NegotiationReportsTheCamera) {
    struct Case {
        uint8_t link;
        uint32_t capability;
    } cases[] = {{0x80, 0x0}, {0x81, 0x1}, {0x90, 0x1C}};
    for (const auto& c : cases) {
        dvcam::Scenario s;
        s.linkByte = c.link;
        s.capability = c.capability;
        Begin(s);
        DCB dcb;
        uint8_t link = 0;
        uint32_t caps = 0xDEAD;
        EXPECT_EQ(NegotiateDvcPc(port_, 0, &dcb, &link, &caps), CALDROVY_OK);
        EXPECT_EQ(link, c.link);
        EXPECT_EQ(caps, c.capability);
        TearDown();
        port_ = nullptr;
    }
}

TEST_F(LinkTest, CommandsMoveTheTapeAndReadItBack) {
    dvcam::Scenario s;
    s.position = 50000; // mid-tape: reverse and rewind have somewhere to go
    Begin(s);
    struct Case {
        uint8_t opcode, operand;
    } cases[] = {{0xC3, 0x75}, {0xC3, 0x7D}, {0xC4, 0x75}, {0xC4, 0x60}, {0xC3, 0x65}, {0xC4, 0x65}};
    for (const auto& c : cases) {
        EXPECT_EQ(Send(Packet({0x00, 0x20, c.opcode, c.operand})), CALDROVY_OK);
        EXPECT_EQ(camera_->Snapshot().state, uint16_t(c.opcode << 8 | c.operand));
        EXPECT_EQ(Send(Packet({0x01, 0x20, 0xD0, 0x7F})), CALDROVY_OK);
        EXPECT_EQ(reply_[5], c.opcode);
        EXPECT_EQ(reply_[6], c.operand);
        EXPECT_EQ(reply_[3], 0x0C);
        for (int i = 8; i < CALDROVY_REPLY_SIZE; ++i)
            ASSERT_EQ(reply_[i], 0) << "reply bytes past the answer are cleared";
    }
}

TEST_F(LinkTest, CameraAnswersAsItKnowsTheCommand) {
    dvcam::Scenario s;
    s.modelId = 0x1827;
    Begin(s);
    auto model = Packet({0x01, 0xFF, 0x00, 0x0A, 0x1B, 0x2C, 0x00, 0x48, 0xFF, 0xFF});
    EXPECT_EQ(Send(model), CALDROVY_OK);
    EXPECT_EQ(reply_[11], 0x18);
    EXPECT_EQ(reply_[12], 0x27);
    // Another maker's company id is refused; an unknown opcode is not implemented.
    EXPECT_EQ(Send(Packet({0x01, 0xFF, 0x00, 0x0A, 0x1B, 0x2D, 0x00, 0x48, 0xFF, 0xFF})), CALDROVY_REJECTED);
    EXPECT_EQ(Send(Packet({0x01, 0x20, 0x77, 0x7F})), CALDROVY_UNKNOWN);
    // A packet with a wrong check byte or a wrong address is refused by the camera.
    auto bad = Packet({0x01, 0x20, 0xD0, 0x7F});
    bad.back() ^= 1;
    EXPECT_EQ(Send(bad), CALDROVY_REJECTED);
    EXPECT_EQ(Send(Packet({0x01, 0x20, 0xD0, 0x7F}, 0x81)), CALDROVY_REJECTED);
}

TEST_F(LinkTest, ModelCommandUnknownToTheCamera) {
    dvcam::Scenario s;
    s.modelId = -1;
    Begin(s);
    EXPECT_EQ(Send(Packet({0x01, 0xFF, 0x00, 0x0A, 0x1B, 0x2C, 0x00, 0x48, 0xFF, 0xFF})), CALDROVY_UNKNOWN);
}

TEST_F(LinkTest, BadArgumentsNeverReachTheLine) {
    Begin();
    auto ok = Packet({0x01, 0x20, 0xD0, 0x7F});
    uint8_t big[20] = {0x01, 0x80, 15};
    struct Case {
        int32_t length;
        const uint8_t* packet;
        uint8_t* reply;
    } cases[] = {{int32_t(ok.size()) - 1, ok.data(), reply_},
                 {4, ok.data(), reply_},
                 {20, big, reply_},
                 {int32_t(ok.size()), nullptr, reply_},
                 {int32_t(ok.size()), ok.data(), nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(DvcCommand(port_, c.length, c.packet, c.reply), CALDROVY_BAD_ARGUMENT);
    EXPECT_EQ(DvcCommand(nullptr, int32_t(ok.size()), ok.data(), reply_), CALDROVY_LINK_LOST); // no port
    EXPECT_TRUE(camera_->Packets().empty());
    uint8_t link;
    uint32_t caps;
    EXPECT_EQ(NegotiateDvcPc(port_, 0, nullptr, nullptr, &caps), CALDROVY_BAD_ARGUMENT);
    EXPECT_EQ(NegotiateDvcPc(port_, 0, nullptr, &link, nullptr), CALDROVY_BAD_ARGUMENT);
    EXPECT_EQ(CheckConnect(port_, 0x80, nullptr), CALDROVY_BAD_ARGUMENT);
    EXPECT_EQ(ChangeSpeed(port_, 0x80, nullptr, 19200, 0), CALDROVY_BAD_ARGUMENT);
}

TEST_F(LinkTest, SpeedChangeSwitchesBothEnds) {
    Begin();
    DCB dcb;
    ASSERT_TRUE(GetCommState(port_, &dcb));
    EXPECT_EQ(ChangeSpeed(port_, 0x80, &dcb, 38400, 0), CALDROVY_OK);
    EXPECT_EQ(dcb.BaudRate, 38400u);
    EXPECT_EQ(camera_->lineRate(), 38400u);
    DCB now;
    GetCommState(port_, &now);
    EXPECT_EQ(now.BaudRate, 38400u);
    EXPECT_EQ(ChangeSpeed(port_, 0x80, &dcb, 12345, 0), CALDROVY_REJECTED);
    EXPECT_EQ(dcb.BaudRate, 38400u);
}

TEST_F(LinkTest, LocateReportsProgressThroughTheStatus) {
    dvcam::Scenario s;
    s.tapeLength = 20000;
    s.windRate = 10000;
    Begin(s);
    // Locate track 5000: searching (0), then found (9) with the tape there.
    EXPECT_EQ(Send(Packet({0x00, 0x20, 0x52, 0x20, 0x88, 0x13, 0x00, 0x00})), CALDROVY_OK);
    EXPECT_EQ(CheckConnect(port_, 0x80, reply_), CALDROVY_OK);
    EXPECT_EQ(reply_[3] & 0x0F, 0);
    int status = 0;
    for (int i = 0; i < 40 && status != 9; ++i) {
        tapeMs_ += 50;
        ASSERT_EQ(CheckConnect(port_, 0x80, reply_), CALDROVY_OK);
        status = reply_[3] & 0x0F;
    }
    EXPECT_EQ(status, 9);
    EXPECT_EQ(camera_->Snapshot().position, 5000);
    EXPECT_EQ(Send(Packet({0x01, 0x20, 0x52, 0x71, 0xFF, 0xFF, 0xFF, 0xFF})), CALDROVY_OK);
    EXPECT_EQ(reply_[7] | reply_[8] << 8 | reply_[9] << 16 | reply_[10] << 24, 5000);
}

struct StillRun {
    std::vector<int32_t> progress;
    int cancelAfter = -1; // blocks
    int checks = 0;
};
StillRun* g_run = nullptr;
void Progress(int32_t done, int32_t total) {
    EXPECT_EQ(total, 100);
    g_run->progress.push_back(done);
}
int32_t Cancel(void* context) {
    auto* run = static_cast<StillRun*>(context);
    return run->cancelAfter >= 0 && ++run->checks > run->cancelAfter ? 1 : 0;
}

TEST_F(LinkTest, StillArrivesWhole) {
    dvcam::Scenario s;
    s.position = 4321;
    s.stillSize = 120000;
    s.recordings.push_back({0, 10000, 0x020315, 0x123000});
    Begin(s);
    StillRun run;
    g_run = &run;
    std::vector<uint8_t> buffer(CALDROVY_MAX_STILL + 16, 0xEE);
    uint32_t length = 0;
    CaldrovyStillInfo info;
    EXPECT_EQ(GetDVCData(port_, 0x80, 0, 0, Cancel, &run, &info, buffer.data(), CALDROVY_MAX_STILL, &length,
                         Progress),
              CALDROVY_OK);
    ASSERT_EQ(length, 120000u);
    auto expected = dvcam::StillPattern(120000, 4321);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
    EXPECT_EQ(buffer[120000], 0xEE);
    EXPECT_EQ(info.position, 4321);
    EXPECT_EQ(info.date, 0x02031500u);
    EXPECT_EQ(info.time, 0x12322400u); // 4321 tracks at 30 per second: 2 min 24 s later
    ASSERT_FALSE(run.progress.empty());
    EXPECT_EQ(run.progress.front(), 0);
    EXPECT_EQ(run.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
}

TEST_F(LinkTest, StillLargerThanTheBufferIsRefused) {
    dvcam::Scenario s;
    s.stillSize = 144001;
    Begin(s);
    std::vector<uint8_t> buffer(CALDROVY_MAX_STILL + 100, 0xEE);
    uint32_t length = 7;
    CaldrovyStillInfo info;
    // Too big for the caller's buffer, and too big for any buffer.
    EXPECT_EQ(GetDVCData(port_, 0x80, 0, 0, nullptr, nullptr, &info, buffer.data(), uint32_t(buffer.size()),
                         &length, nullptr),
              CALDROVY_CAPTURE_FAILED);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xEE; }));
    camera_->Stop();
    TearDown();
    s.stillSize = 1000;
    Begin(s);
    EXPECT_EQ(GetDVCData(port_, 0x80, 0, 0, nullptr, nullptr, &info, buffer.data(), 999, &length, nullptr),
              CALDROVY_CAPTURE_FAILED);
    EXPECT_EQ(Send(Packet({0x01, 0x20, 0xD0, 0x7F})), CALDROVY_OK) << "the link is usable afterwards";
}

TEST_F(LinkTest, StillCanBeCancelled) {
    Begin();
    StillRun run;
    run.cancelAfter = 3;
    g_run = &run;
    std::vector<uint8_t> buffer(CALDROVY_MAX_STILL);
    uint32_t length = 0;
    CaldrovyStillInfo info;
    EXPECT_EQ(GetDVCData(port_, 0x80, 0, 0, Cancel, &run, &info, buffer.data(), uint32_t(buffer.size()),
                         &length, Progress),
              CALDROVY_CANCELLED);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(run.checks, 4);
    EXPECT_EQ(Send(Packet({0x01, 0x20, 0xD0, 0x7F})), CALDROVY_OK) << "the camera listens again";
}

// The library's own time-outs: an answer, and the header of a still.
constexpr int kAnswerMs = 1000;
constexpr int kStillHeaderMs = 3000;
// What a loaded machine may add to a wait; an answer that is spoiled (not missing) must still
// come back before the answer time-out would have fired.
constexpr int kSlackMs = 2000;

TEST_F(LinkTest, EachFaultGivesItsCodeInTime) {
    using F = dvcam::Fault;
    using T = dvcam::FaultTarget;
    enum Op { Hello, Command, Status, Still, Speed };
    constexpr int kPrompt = kAnswerMs; // no waiting for a time-out
    constexpr int kAnswerLimit = kAnswerMs + kSlackMs;
    constexpr int kStillLimit = kStillHeaderMs + kSlackMs;
    struct Case {
        F fault;
        T target;
        Op op;
        int16_t code;
        int maxMs;
    } cases[] = {
        {F::Silence, T::Any, Hello, CALDROVY_TIMEOUT, kAnswerLimit},
        {F::Silence, T::Command, Command, CALDROVY_TIMEOUT, kAnswerLimit},
        {F::Garbage, T::Command, Command, CALDROVY_BAD_REPLY, kAnswerLimit},
        {F::Checksum, T::Command, Command, CALDROVY_BAD_REPLY, kPrompt},
        {F::Short, T::Command, Command, CALDROVY_BAD_REPLY, kPrompt},
        {F::Short, T::Hello, Hello, CALDROVY_BAD_REPLY, kPrompt},
        {F::Short, T::Status, Status, CALDROVY_BAD_REPLY, kPrompt},
        {F::Slow, T::Command, Command, CALDROVY_TIMEOUT, kAnswerLimit},
        {F::Slow, T::Still, Still, CALDROVY_TIMEOUT, kStillLimit},
        {F::Checksum, T::Speed, Speed, CALDROVY_BAD_REPLY, kPrompt},
        {F::Lost, T::Command, Command, CALDROVY_LINK_LOST, kPrompt},
        {F::Lost, T::Still, Still, CALDROVY_LINK_LOST, kPrompt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault) * 100 + int(c.op));
        Begin();
        camera_->SetFault(c.fault, c.target, 10);
        std::vector<uint8_t> buffer(CALDROVY_MAX_STILL);
        uint32_t length = 0;
        CaldrovyStillInfo info;
        DCB dcb;
        uint8_t link;
        uint32_t caps;
        auto t0 = std::chrono::steady_clock::now();
        int16_t code = 0;
        switch (c.op) {
        case Hello:
            code = NegotiateDvcPc(port_, 0, &dcb, &link, &caps);
            break;
        case Command:
            code = Send(Packet({0x01, 0x20, 0xD0, 0x7F}));
            break;
        case Status:
            code = CheckConnect(port_, 0x80, reply_);
            break;
        case Still:
            code = GetDVCData(port_, 0x80, 0, 0, nullptr, nullptr, &info, buffer.data(),
                              uint32_t(buffer.size()), &length, nullptr);
            break;
        case Speed:
            code = ChangeSpeed(port_, 0x80, &dcb, 19200, 0);
            break;
        }
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                      .count();
        EXPECT_EQ(code, c.code);
        EXPECT_LE(ms, c.maxMs);
        if (c.fault != F::Lost) {
            camera_->SetFault(F::None, T::Any);
            if (c.fault == F::Slow) {
                // Let the late answer go out first, so the next exchange meets a camera
                // that listens again rather than one still holding its answer back.
                int late =
                    c.op == Still ? dvcam::Camcorder::kSlowStillReplyMs : dvcam::Camcorder::kSlowReplyMs;
                std::this_thread::sleep_until(t0 + std::chrono::milliseconds(late + 1000));
            }
            EXPECT_EQ(Send(Packet({0x01, 0x20, 0xD0, 0x7F})), CALDROVY_OK) << "the next exchange works";
        }
        EXPECT_TRUE(CloseCommPort(port_));
        port_ = nullptr;
        TearDown();
    }
}

TEST(LinkLine, ABabblingLineCannotHoldTheCaller) {
    dvcam::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    SetSerialPortDevice(kPort, pty.slavePath());
    HCOMM port = OpenCommPort(SerialPortName(kPort));
    ASSERT_NE(port, nullptr);
    std::atomic<bool> stop{false};
    // Never blocked by a full line: the thread must notice the stop whenever it comes.
    fcntl(pty.master(), F_SETFL, fcntl(pty.master(), F_GETFL) | O_NONBLOCK);
    std::thread babble([&] {
        const uint8_t noise[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                   0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00};
        while (!stop) {
            (void)!write(pty.master(), noise, sizeof noise);
            usleep(1000);
        }
    });
    auto p = Packet({0x01, 0x20, 0xD0, 0x7F});
    uint8_t reply[CALDROVY_REPLY_SIZE];
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(DvcCommand(port, int32_t(p.size()), p.data(), reply), CALDROVY_BAD_REPLY);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LE(ms, kAnswerMs + kSlackMs);
    stop = true;
    babble.join();
    CloseCommPort(port);
    SetSerialPortDevice(kPort, "");
}

TEST(LinkLine, LateFramesOfAnotherKindAreNoAnswer) {
    dvcam::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    SetSerialPortDevice(kPort, pty.slavePath());
    HCOMM port = OpenCommPort(SerialPortName(kPort));
    ASSERT_NE(port, nullptr);
    auto p = Packet({0x01, 0x20, 0xD0, 0x7F});
    auto answer = p;
    answer[3] = caldrovy_wire::kStable;
    answer.back() = 0;
    for (size_t i = 2; i + 1 < answer.size(); ++i)
        answer.back() ^= answer[i];
    struct Case {
        bool lateFrame, answered;
        int16_t code;
    } cases[] = {{true, true, CALDROVY_OK}, {true, false, CALDROVY_BAD_REPLY}, {false, true, CALDROVY_OK}};
    for (const auto& c : cases) {
        // The camera's side: reads the request, then sends what the case says.
        std::thread camera([&] {
            caldrovy_wire::FrameReader reader;
            uint8_t byte;
            while (read(pty.master(), &byte, 1) == 1 &&
                   reader.Push(byte) != caldrovy_wire::FrameReader::kFrame) {
            }
            std::vector<uint8_t> out;
            if (c.lateFrame) {
                const uint8_t block[8] = {0, 0, 0, 0, 1, 2, 3, 4};
                out = caldrovy_wire::Frame(caldrovy_wire::kStillData, block, sizeof block);
            }
            if (c.answered) {
                auto a = caldrovy_wire::Frame(caldrovy_wire::kCommandReply, answer.data(), answer.size());
                out.insert(out.end(), a.begin(), a.end());
            }
            (void)!write(pty.master(), out.data(), out.size());
        });
        uint8_t reply[CALDROVY_REPLY_SIZE];
        EXPECT_EQ(DvcCommand(port, int32_t(p.size()), p.data(), reply), c.code);
        camera.join();
        if (c.code == CALDROVY_OK)
            EXPECT_EQ(reply[3], caldrovy_wire::kStable);
    }
    CloseCommPort(port);
    SetSerialPortDevice(kPort, "");
}

} // namespace
