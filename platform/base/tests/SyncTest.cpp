#include "platform/base/Sync.h"
#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(Sync, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
    CCriticalSection cs;
    cs.Lock();
    {
        CCriticalSectionLock again(cs); // same thread: no deadlock
        std::atomic<bool> got{true};
        std::thread other([&] { got = cs.TryLock(); });
        other.join();
        EXPECT_FALSE(got.load());
    }
    cs.Unlock();
    std::atomic<bool> got{false};
    std::thread other([&] {
        got = cs.TryLock();
        if (got)
            cs.Unlock();
    });
    other.join();
    EXPECT_TRUE(got.load());

    int counter = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 10000; ++k) {
                CCriticalSectionLock g(cs);
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
}

TEST(Sync, SingleLockReleasesWhatItHolds) {
    CCriticalSection cs;
    auto freeFromOtherThread = [&] {
        std::atomic<bool> got{false};
        std::thread t([&] {
            got = cs.TryLock();
            if (got)
                cs.Unlock();
        });
        t.join();
        return got.load();
    };
    {
        CSingleLock lock(&cs, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        lock.Lock(); // nested
        EXPECT_FALSE(freeFromOtherThread());
        lock.Unlock();
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(freeFromOtherThread());
        lock.Lock();
    } // released at the end of the scope
    EXPECT_TRUE(freeFromOtherThread());
    CSingleLock none(nullptr, TRUE);
    EXPECT_FALSE(none.IsLocked());
}

TEST(Sync, EventsManualAndAutoReset) {
    struct Case {
        bool manual;
        bool initial;
        bool firstWait;
        bool secondWait;
    } cases[] = {
        {true, false, false, false},
        {true, true, true, true}, // manual stays set
        {false, false, false, false},
        {false, true, true, false}, // auto clears on the wait that sees it
    };
    for (const auto& c : cases) {
        Event e(c.manual, c.initial);
        EXPECT_EQ(e.Wait(0), c.firstWait) << c.manual << c.initial;
        EXPECT_EQ(e.Wait(0), c.secondWait) << c.manual << c.initial;
        e.Set();
        EXPECT_TRUE(e.IsSet());
        EXPECT_TRUE(e.Wait(0));
        EXPECT_EQ(e.IsSet(), c.manual);
        e.Reset();
        EXPECT_FALSE(e.Wait(0));
    }
}

TEST(Sync, EventWakesWaitersAcrossThreads) {
    Event manual(true);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (manual.Wait(INFINITE))
                ++woken;
        });
    manual.Set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken.load(), 3);

    Event autoEvent(false);
    std::atomic<int> got{0};
    std::thread a([&] { got += autoEvent.Wait(5000) ? 1 : 0; });
    std::thread b([&] { got += autoEvent.Wait(300) ? 1 : 0; });
    autoEvent.Set();
    a.join();
    b.join();
    EXPECT_EQ(got.load(), 1) << "an auto-reset event releases one waiter per Set";

    Event never(true);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(never.Wait(30));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
}

TEST(Clock, InstalledClockDrivesTickCountAndSleep) {
    ManualClock manual(1000);
    EXPECT_EQ(SetClock(&manual), nullptr);
    EXPECT_EQ(GetTickCount(), 1000u);
    Sleep(500);
    EXPECT_EQ(GetTickCount(), 1500u);
    EXPECT_EQ(manual.SleepCount(), 1u);
    manual.Advance(250);
    EXPECT_EQ(GetTickCount64(), 1750u);
    manual.Set(100); // never backwards
    EXPECT_EQ(GetTickCount64(), 1750u);
    manual.Set(0x100000005ULL);
    EXPECT_EQ(GetTickCount(), 5u) << "the 32-bit count wraps";
    EXPECT_EQ(GetTickCount64(), 0x100000005ULL);
    EXPECT_EQ(SetClock(nullptr), &manual);

    const uint64_t a = GetTickCount64();
    Sleep(20);
    EXPECT_GE(GetTickCount64() - a, 19u);
}

} // namespace
