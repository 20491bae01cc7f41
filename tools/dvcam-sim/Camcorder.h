// The simulated DV camcorder: answers the camera-link wire protocol on a terminal file
// descriptor as the scenario says, moves its tape in real time, and shows the fault it is
// told to show. Serve() runs the loop on the calling thread; Start() on a thread of its own.
#pragma once

#include "outside/include/CaldrovyWire.h"
#include "tools/dvcam-sim/Scenario.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dvcam {

class Camcorder {
  public:
    using Clock = std::chrono::steady_clock;
    // Where the camera's mechanical time comes from (tape motion, delayed card and camera
    // changes, and the dribble fault's pace, as the link's time-outs run on the test's clock
    // too): the steady clock unless a test drives it. The slow fault's wait runs on real time.
    // Set it before Start.
    using TimeSource = std::function<Clock::time_point()>;

    // How late the slow fault answers: well past the link's time-outs (1 s for an answer,
    // 3 s for a still's header), so a busy machine cannot turn it into a timely answer.
    static constexpr int kSlowReplyMs = 2500;
    static constexpr int kSlowStillReplyMs = 5000;
    // Dribble: each still block comes this long after the last, just inside the block time-out.
    static constexpr int kDribbleBlockMs = 1500;

    explicit Camcorder(Scenario scenario);
    ~Camcorder();
    Camcorder(const Camcorder&) = delete;
    Camcorder& operator=(const Camcorder&) = delete;

    // Serves fd until Stop() or until the line is dropped by a fault; hangUp is called to
    // drop it (closing the terminal) and the loop ends.
    void Serve(int fd, std::function<void()> hangUp);
    void Start(int fd, std::function<void()> hangUp);
    void Stop();
    void SetTimeSource(TimeSource now);

    // What the camera holds now (tape position moved up to this moment).
    Scenario Snapshot();
    void SetFault(Fault fault, FaultTarget target, int afterBlocks = 8);
    void SetMode(int mode);
    void SetRecording(bool recording);
    // Every command packet received, in order; every wire message kind received.
    std::vector<std::vector<uint8_t>> Packets();
    std::vector<uint8_t> Kinds();
    uint32_t lineRate();

  private:
    enum class Search { None, Locating, Found, End };

    bool Handle(uint8_t kind, const std::vector<uint8_t>& payload);
    bool Reply(FaultTarget target, uint8_t kind, std::vector<uint8_t> payload);
    bool Write(const std::vector<uint8_t>& bytes);
    bool Wait(int ms);
    // Waits `ms` on the time source (the test's clock when one is set); false when stopped.
    bool WaitOnTimeSource(int ms);
    bool ReadFrame(uint8_t& kind, std::vector<uint8_t>& payload, int timeoutMs);
    std::vector<uint8_t> Command(const std::vector<uint8_t>& packet);
    bool SendStill(uint32_t flags);
    void Advance();
    void Settle(int delayMs);
    bool FaultFor(FaultTarget target) const;
    Clock::time_point Now() const;
    uint32_t DateAt(int32_t track, uint32_t& time) const;

    std::mutex mutex_;
    TimeSource now_;
    Scenario s_;
    double position_ = 0;
    Clock::time_point last_;
    Search search_ = Search::None;
    int32_t target_ = 0;
    Clock::time_point readyAt_;
    // A change that takes effect after the scenario's delay (card status, camera state).
    Clock::time_point pendingAt_;
    int pendingCardStatus_ = -1;
    int pendingCamera_ = -1;
    uint32_t rate_ = 9600;
    std::vector<std::vector<uint8_t>> packets_;
    std::vector<uint8_t> kinds_;

    int fd_ = -1;
    int wake_[2] = {-1, -1};
    std::function<void()> hangUp_;
    std::atomic<bool> stop_{false};
    std::vector<uint8_t> pending_; // bytes read past the last frame
    caldrovy_wire::FrameReader reader_;
    std::thread thread_;
};

} // namespace dvcam
