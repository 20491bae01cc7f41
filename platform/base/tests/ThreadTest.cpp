#include "platform/base/Thread.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

namespace {

TEST(Thread, StopsCooperativelyAndJoins) {
    std::atomic<int> rounds{0};
    CWorkerThread t;
    EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(t.Join(0)) << "nothing started";
    ASSERT_TRUE(t.Start([&](std::stop_token st) {
        while (!st.stop_requested()) {
            ++rounds;
            CWorkerThread::WaitForStop(st, 1);
        }
    }));
    EXPECT_FALSE(t.Start([](std::stop_token) {})) << "one body at a time";
    EXPECT_TRUE(t.IsRunning());
    EXPECT_FALSE(t.Join(20)) << "still running: the join times out";
    t.RequestStop();
    EXPECT_TRUE(t.StopRequested());
    EXPECT_TRUE(t.Join(5000));
    EXPECT_FALSE(t.IsRunning());
    EXPECT_GT(rounds.load(), 0);

    // The object can start again after a join.
    std::atomic<bool> ran{false};
    ASSERT_TRUE(t.Start([&](std::stop_token st) { ran = !st.stop_requested(); }));
    EXPECT_TRUE(t.Join());
    EXPECT_TRUE(ran.load()) << "a new start has a fresh stop token";
}

TEST(Thread, BodyThatFinishesOrThrows) {
    struct Case {
        bool throws;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        CWorkerThread t;
        ASSERT_TRUE(t.Start([&](std::stop_token) {
            if (c.throws)
                throw 42;
        }));
        EXPECT_TRUE(t.Join(5000));
        EXPECT_FALSE(t.IsRunning());
    }
    CWorkerThread t;
    EXPECT_FALSE(t.Start(nullptr));
}

TEST(Thread, WaitForStopWakesOnRequestAndTimesOut) {
    std::stop_source src;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(CWorkerThread::WaitForStop(src.get_token(), 20));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(20));

    std::atomic<bool> woke{false};
    CWorkerThread t;
    ASSERT_TRUE(t.Start([&](std::stop_token st) { woke = CWorkerThread::WaitForStop(st, INFINITE); }));
    t.RequestStop();
    EXPECT_TRUE(t.Join(5000));
    EXPECT_TRUE(woke.load());
}

TEST(Thread, DestructorStopsAndWaits) {
    std::atomic<bool> finished{false};
    {
        CWorkerThread t;
        ASSERT_TRUE(t.Start([&](std::stop_token st) {
            CWorkerThread::WaitForStop(st, INFINITE);
            finished = true;
        }));
    }
    EXPECT_TRUE(finished.load());
}

} // namespace
