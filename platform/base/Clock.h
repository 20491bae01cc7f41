// Time for the system's code: GetTickCount and Sleep go through one installable clock, so
// tests run timed behaviour on virtual time.
#pragma once

#include "platform/base/WinTypes.h"

#include <atomic>

constexpr DWORD INFINITE = 0xFFFFFFFF;

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual uint64_t NowMs() = 0;
    virtual void Sleep(DWORD ms) = 0;
    // True for a clock that moves only when told (tests): a wait for outside input then moves
    // it on while the input keeps silent, instead of waiting in real time.
    virtual bool IsVirtual() const { return false; }
};

// The monotonic system clock; Sleep really sleeps.
class SystemClock final : public Clock {
  public:
    uint64_t NowMs() override;
    void Sleep(DWORD ms) override;
};

// Virtual time for tests: starts at `startMs`, moves only by Advance, Set or Sleep (which
// advances at once instead of waiting). Safe to use from several threads.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(uint64_t startMs = 0) : m_now(startMs) {}
    uint64_t NowMs() override { return m_now.load(); }
    void Sleep(DWORD ms) override {
        m_sleeps.fetch_add(1);
        Advance(ms);
    }
    bool IsVirtual() const override { return true; }
    void Advance(uint64_t ms) { m_now.fetch_add(ms); }
    // Moves to `ms` when that is later than now (time never goes back).
    void Set(uint64_t ms);
    // Number of Sleep calls, for tests that check a loop paused.
    uint64_t SleepCount() const { return m_sleeps.load(); }

  private:
    std::atomic<uint64_t> m_now;
    std::atomic<uint64_t> m_sleeps{0};
};

// The installed clock (the system clock unless one was installed).
Clock& GetClock();
// Installs a clock that outlives its use; none restores the system clock. Returns the one
// installed before (none when it was the system clock).
Clock* SetClock(Clock* clock);

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD ms);
